#pragma once
// The persistent key/value store: 32-bit integers, texts and text arrays under text keys.
// A key holds one value at a time; writing another kind replaces it. Reading a key of another
// kind reads as absent.
//
// Saving. Every set outside a transaction is one committed write. A set that cannot be saved
// (a full disk, another program holding the file) is not dropped: the store keeps it, reads
// give it back, and it is written again later together with everything kept since, in one
// commit. Such a set returns false, and Status() says why until the kept writes are saved.
// Writes between BeginTransaction and CommitTransaction (see Transaction) are committed
// together or, when that fails, kept together.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/EnumHelper.h"

namespace vd {

// How saving goes; what a store reports until its kept writes are on disk.
enum class SaveStatus : std::int32_t {
    Saved = 0,     // every write is on disk
    DiskFull = 1,  // the disk (or the file's allowed size) is full
    InUse = 2,     // another program holds the save file's write lock
    Failed = 3,    // the file cannot be written (read-only, input/output error)
};

template <>
struct EnumTable<SaveStatus> {
    static constexpr EnumEntry<SaveStatus> entries[] = {{SaveStatus::Saved, "Saved", "saved"},
                                                        {SaveStatus::DiskFull, "DiskFull", "disk_full"},
                                                        {SaveStatus::InUse, "InUse", "in_use"},
                                                        {SaveStatus::Failed, "Failed", "failed"}};
};

class KeyValueStore {
public:
    virtual ~KeyValueStore() = default;

    virtual bool HasKey(std::string_view key) const = 0;
    virtual std::optional<std::int32_t> GetInt(std::string_view key) const = 0;
    virtual std::optional<std::string> GetString(std::string_view key) const = 0;
    virtual std::optional<std::vector<std::string>> GetStringArray(std::string_view key) const = 0;

    // True when the value is saved; false when it is kept for a later attempt (or refused).
    virtual bool SetInt(std::string_view key, std::int32_t value) = 0;
    virtual bool SetString(std::string_view key, std::string_view value) = 0;
    virtual bool SetStringArray(std::string_view key, const std::vector<std::string>& value) = 0;

    // Transactions nest; the outermost commit writes. Commit returns false when the writes were
    // kept instead of saved.
    virtual void BeginTransaction() {}
    virtual bool CommitTransaction() { return true; }

    // Saved, or why kept writes are still waiting.
    virtual SaveStatus Status() const { return SaveStatus::Saved; }
    // Tries to save the kept writes now (a store may skip tries closer together than it allows
    // unless `wait`, which also waits a while for another program's lock). True when all saved.
    virtual bool RetryKept(bool wait = false) {
        (void)wait;
        return true;
    }

    // Convenience getters with a default for an absent key.
    std::int32_t GetInt(std::string_view key, std::int32_t fallback) const { return GetInt(key).value_or(fallback); }
    std::string GetString(std::string_view key, std::string_view fallback) const {
        auto v = GetString(key);
        return v ? *v : std::string(fallback);
    }

    // Writes what belongs together: begun on construction, committed when it goes.
    class Transaction {
    public:
        explicit Transaction(KeyValueStore& store) : store_(store) { store_.BeginTransaction(); }
        ~Transaction() { store_.CommitTransaction(); }
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;

    private:
        KeyValueStore& store_;
    };
};

}  // namespace vd
