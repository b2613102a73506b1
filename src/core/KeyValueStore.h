#pragma once
// The persistent key/value store: 32-bit integers, texts and text arrays under text keys.
// A key holds one value at a time; writing another kind replaces it. Reading a key of another
// kind reads as absent. Every set is one committed write: a failed set leaves the previous value
// intact, logs one warning and returns false.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vd {

class KeyValueStore {
public:
    virtual ~KeyValueStore() = default;

    virtual bool HasKey(std::string_view key) const = 0;
    virtual std::optional<std::int32_t> GetInt(std::string_view key) const = 0;
    virtual std::optional<std::string> GetString(std::string_view key) const = 0;
    virtual std::optional<std::vector<std::string>> GetStringArray(std::string_view key) const = 0;

    virtual bool SetInt(std::string_view key, std::int32_t value) = 0;
    virtual bool SetString(std::string_view key, std::string_view value) = 0;
    virtual bool SetStringArray(std::string_view key, const std::vector<std::string>& value) = 0;

    // Convenience getters with a default for an absent key.
    std::int32_t GetInt(std::string_view key, std::int32_t fallback) const { return GetInt(key).value_or(fallback); }
    std::string GetString(std::string_view key, std::string_view fallback) const {
        auto v = GetString(key);
        return v ? *v : std::string(fallback);
    }
};

}  // namespace vd
