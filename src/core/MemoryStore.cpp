/*
 * Keeps each value in a map of variants, where the type held is the value's kind. The three
 * setters go through Put, which replaces whatever the key had, while the getters give a copy or
 * nothing.
 */
#include "core/MemoryStore.h"

#include "core/Log.h"

namespace vd {

bool MemoryStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

std::optional<std::int32_t> MemoryStore::GetInt(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    // get_if gives null when the key holds another kind, so a text under this key reads as absent
    // instead of throwing.
    if (auto* v = std::get_if<std::int32_t>(&it->second)) return *v;
    return std::nullopt;
}

std::optional<std::string> MemoryStore::GetString(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    if (auto* v = std::get_if<std::string>(&it->second)) return *v;
    return std::nullopt;
}

std::optional<std::vector<std::string>> MemoryStore::GetStringArray(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    if (auto* v = std::get_if<std::vector<std::string>>(&it->second)) return *v;
    return std::nullopt;
}

bool MemoryStore::Put(std::string_view key, Value value) {
    // Tested before the map is touched, so a failed set leaves the old value readable and the new
    // one is not kept for a retry.
    if (failWrites_) {
        Log::Warn("store", "write of \"" + std::string(key) + "\" failed; the previous value is kept");
        return false;
    }
    auto it = values_.find(key);
    if (it == values_.end()) {
        values_.emplace(std::string(key), std::move(value));
    } else {
        // Assigning the whole variant lets the kind change too, such as from integer to text.
        it->second = std::move(value);
    }
    return true;
}

bool MemoryStore::SetInt(std::string_view key, std::int32_t value) { return Put(key, value); }
bool MemoryStore::SetString(std::string_view key, std::string_view value) { return Put(key, std::string(value)); }
bool MemoryStore::SetStringArray(std::string_view key, const std::vector<std::string>& value) { return Put(key, value); }

}  // namespace vd
