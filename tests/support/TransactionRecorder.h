#pragma once
// A store for tests that keeps values in memory and records, for every key written, whether it
// was written inside a transaction, and how many outermost transactions were committed.

#include <map>
#include <string>

#include "core/KeyValueStore.h"
#include "core/MemoryStore.h"

namespace vd::test {

class TransactionRecorder final : public KeyValueStore {
public:
    bool HasKey(std::string_view key) const override { return values.HasKey(key); }
    std::optional<std::int32_t> GetInt(std::string_view key) const override { return values.GetInt(key); }
    std::optional<std::string> GetString(std::string_view key) const override { return values.GetString(key); }
    std::optional<std::vector<std::string>> GetStringArray(std::string_view key) const override {
        return values.GetStringArray(key);
    }
    bool SetInt(std::string_view key, std::int32_t value) override { return Note(key) && values.SetInt(key, value); }
    bool SetString(std::string_view key, std::string_view value) override { return Note(key) && values.SetString(key, value); }
    bool SetStringArray(std::string_view key, const std::vector<std::string>& value) override {
        return Note(key) && values.SetStringArray(key, value);
    }
    void BeginTransaction() override {
        if (depth++ == 0) ++transactions;
    }
    bool CommitTransaction() override {
        --depth;
        return true;
    }

    using KeyValueStore::GetInt;
    using KeyValueStore::GetString;

    MemoryStore values;
    int depth = 0;
    int transactions = 0;                    // outermost transactions begun
    std::map<std::string, int> writtenIn;    // key -> the transaction (1, 2, ...) it was last written in; 0: none

private:
    bool Note(std::string_view key) {
        writtenIn[std::string(key)] = depth > 0 ? transactions : 0;
        return true;
    }
};

}  // namespace vd::test
