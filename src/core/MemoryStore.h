#pragma once
// A key/value store held in memory: for tests and for `--memory` runs.

#include <map>
#include <variant>

#include "core/KeyValueStore.h"

namespace vd {

class MemoryStore final : public KeyValueStore {
public:
    using Value = std::variant<std::int32_t, std::string, std::vector<std::string>>;

    bool HasKey(std::string_view key) const override;
    std::optional<std::int32_t> GetInt(std::string_view key) const override;
    std::optional<std::string> GetString(std::string_view key) const override;
    std::optional<std::vector<std::string>> GetStringArray(std::string_view key) const override;
    bool SetInt(std::string_view key, std::int32_t value) override;
    bool SetString(std::string_view key, std::string_view value) override;
    bool SetStringArray(std::string_view key, const std::vector<std::string>& value) override;

    using KeyValueStore::GetInt;
    using KeyValueStore::GetString;

    size_t Size() const { return values_.size(); }
    void Clear() { values_.clear(); }
    // Test hook: every later set fails and is dropped (as on a full disk) until switched back;
    // meanwhile Status() reads `why`.
    void SetFailWrites(bool fail, SaveStatus why = SaveStatus::DiskFull) {
        failWrites_ = fail;
        failStatus_ = why;
    }
    SaveStatus Status() const override { return failWrites_ ? failStatus_ : SaveStatus::Saved; }

private:
    bool Put(std::string_view key, Value value);
    std::map<std::string, Value, std::less<>> values_;
    bool failWrites_ = false;
    SaveStatus failStatus_ = SaveStatus::DiskFull;
};

}  // namespace vd
