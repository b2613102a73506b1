#pragma once
// The save store on disk: one SQLite file ("save.db") in the data folder, in WAL mode. Every
// set is one committed write made through prepared statements. Integers, texts and text arrays
// (kept as a JSON array text) sit in one table with a kind column, so a set of another kind
// replaces the value and a read of another kind reads as absent.
//
// Opening holds an exclusive lock on "save.db.lock" for the life of the store, so a second
// running copy of the game is told so instead of sharing (or moving aside) the file. Opening
// also makes one committed test write. A file that is not a readable, writable store (bad
// bytes, a damaged header) is renamed to "save.db.corrupt-YYYYMMDD-HHMMSS" with one warning
// naming both paths; every key that can still be read from it (its header mended on a scratch
// copy) goes into the fresh store that replaces it. A file the system refuses to write
// (permissions) is an error instead: it is not damaged.
//
// A write that fails is kept and retried (see KeyValueStore): on the next write once
// kRetryInterval has passed, on RetryKept, and when the store closes. While writes are kept,
// Status() says why; the first failure and the recovery are logged once each.

#include <filesystem>
#include <memory>
#include <string>

#include "core/KeyValueStore.h"

namespace vd {

class SqliteStore final : public KeyValueStore {
public:
    static constexpr const char* kFileName = "save.db";
    static constexpr const char* kLockSuffix = ".lock";
    static constexpr const char* kCorruptSuffix = ".corrupt-";

    enum class OpenStatus {
        Opened,  // ready (possibly fresh after moving an unreadable file aside)
        Locked,  // another running copy holds the store; nothing was touched
        Failed,  // the folder or file cannot be used; `message` names the path
    };
    struct OpenResult {
        OpenStatus status = OpenStatus::Failed;
        std::unique_ptr<SqliteStore> store;   // set when Opened
        std::string message;                  // the error for Locked and Failed
        std::filesystem::path movedAsideTo;   // where an unreadable file went, if one did
        int recoveredKeys = 0;                // keys copied from it into the fresh store
    };
    // Kept writes are tried again at most this often (a retry waits for no lock).
    static constexpr int kRetryIntervalMs = 2000;
    // How long a write waits for another program's lock; RetryKept(true) waits kFinalWaitMs.
    static constexpr int kBusyTimeoutMs = 1000;
    static constexpr int kFinalWaitMs = 5000;

    // Opens (or creates) "save.db" in `folder`, which must exist.
    static OpenResult Open(const std::filesystem::path& folder);

    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    bool HasKey(std::string_view key) const override;
    std::optional<std::int32_t> GetInt(std::string_view key) const override;
    std::optional<std::string> GetString(std::string_view key) const override;
    std::optional<std::vector<std::string>> GetStringArray(std::string_view key) const override;
    bool SetInt(std::string_view key, std::int32_t value) override;
    bool SetString(std::string_view key, std::string_view value) override;
    bool SetStringArray(std::string_view key, const std::vector<std::string>& value) override;
    void BeginTransaction() override;
    bool CommitTransaction() override;
    SaveStatus Status() const override;
    bool RetryKept(bool wait = false) override;

    using KeyValueStore::GetInt;
    using KeyValueStore::GetString;

    const std::filesystem::path& path() const;
    // Test hook: the file may not grow past its present size, as on a full disk (or, with
    // false, grows freely again).
    void LimitGrowthForTests(bool limited = true);
    // How many writes are kept for a later attempt.
    size_t KeptCount() const;

private:
    struct Impl;
    explicit SqliteStore(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace vd
