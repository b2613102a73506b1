/*
 * Answers typed lookups by dotted path from a JSON tree that the first lookup loads and later ones
 * share until Reload. A missing key or a value of the wrong kind gives the caller's fallback.
 */
#include "core/Settings.h"

#include <nlohmann/json.hpp>

#include "core/JsonNumber.h"
#include "core/Resources.h"

namespace vd {
namespace {

struct SettingsCache {
    bool loaded = false;
    nlohmann::json root = nlohmann::json::object();
};

SettingsCache& Cache() {
    static SettingsCache cache;
    return cache;
}

const nlohmann::json* Find(std::string_view path) {
    SettingsCache& c = Cache();
    if (!c.loaded) {
        // Set before loading, so a missing or malformed file is tried once and then reads as an
        // empty object.
        c.loaded = true;
        if (auto j = Resources::LoadJson("settings"); j && j->is_object()) c.root = std::move(*j);
    }
    const nlohmann::json* node = &c.root;
    while (!path.empty()) {
        const size_t dot = path.find('.');
        const std::string key(path.substr(0, dot));
        if (!node->is_object()) return nullptr;
        auto it = node->find(key);
        if (it == node->end()) return nullptr;
        node = &*it;
        // "ads.sdkKey" steps into "ads", leaving "sdkKey"; without a dot the rest becomes empty
        // and ends the loop.
        path = dot == std::string_view::npos ? std::string_view{} : path.substr(dot + 1);
    }
    return node;
}

}  // namespace

std::string Settings::GetString(std::string_view path, std::string_view fallback) {
    const auto* n = Find(path);
    return n && n->is_string() ? n->get<std::string>() : std::string(fallback);
}

int Settings::GetInt(std::string_view path, int fallback) {
    const auto* n = Find(path);
    const auto v = n ? JsonInt32(*n) : std::nullopt;
    return v.value_or(fallback);
}

float Settings::GetFloat(std::string_view path, float fallback) {
    const auto* n = Find(path);
    const auto v = n ? JsonFloat(*n) : std::nullopt;
    return v.value_or(fallback);
}

void Settings::Reload() { Cache() = SettingsCache{}; }

}  // namespace vd
