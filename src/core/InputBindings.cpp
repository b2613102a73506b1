#include "core/InputBindings.h"

#include <nlohmann/json.hpp>

#include "core/KeyValueStore.h"
#include "core/Log.h"
#include "core/Services.h"

namespace vd {
namespace {

struct ActionInfo {
    const char* name;
    std::vector<std::string> keys;
};

const std::array<ActionInfo, InputBindings::kActionCount>& Table() {
    static const std::array<ActionInfo, InputBindings::kActionCount> table{{
        {"move_up", {"W", "Up"}},
        {"move_down", {"S", "Down"}},
        {"move_left", {"A", "Left"}},
        {"move_right", {"D", "Right"}},
        {"attack", {"Space", "J"}},
        {"ability_1", {"1", "K"}},
        {"ability_2", {"2", "L"}},
        {"ability_3", {"3", ";"}},
        {"back", {"Escape", "AC Back"}},  // AC Back: a phone's or remote's back key
    }};
    return table;
}

}  // namespace

InputBindings::InputBindings() {
    for (int i = 0; i < kActionCount; ++i) keys_[static_cast<std::size_t>(i)] = Table()[static_cast<std::size_t>(i)].keys;
    if (auto stored = Services::Store().GetString(kStoreKey)) FromJson(*stored);
}

const std::vector<std::string>& InputBindings::DefaultKeys(Action action) { return Table()[Index(action)].keys; }
std::string_view InputBindings::Name(Action action) { return Table()[Index(action)].name; }

bool InputBindings::Set(Action action, std::vector<std::string> keys) {
    keys_[Index(action)] = std::move(keys);
    return Save();
}

bool InputBindings::ResetToDefaults() {
    for (int i = 0; i < kActionCount; ++i) keys_[static_cast<std::size_t>(i)] = Table()[static_cast<std::size_t>(i)].keys;
    return Save();
}

std::string InputBindings::ToJson() const {
    nlohmann::json j = nlohmann::json::object();
    for (int i = 0; i < kActionCount; ++i) j[Table()[static_cast<std::size_t>(i)].name] = keys_[static_cast<std::size_t>(i)];
    return j.dump();
}

void InputBindings::FromJson(std::string_view json) {
    const nlohmann::json j = nlohmann::json::parse(json, nullptr, false);
    if (!j.is_object()) {
        Log::Warn("input", std::string("the stored key bindings (\"") + kStoreKey + "\") are not a JSON object; the defaults serve");
        return;
    }
    for (int i = 0; i < kActionCount; ++i) {
        const auto it = j.find(Table()[static_cast<std::size_t>(i)].name);
        if (it == j.end() || !it->is_array()) continue;
        std::vector<std::string> keys;
        for (const auto& k : *it) {
            if (k.is_string()) keys.push_back(k.get<std::string>());
        }
        keys_[static_cast<std::size_t>(i)] = std::move(keys);
    }
}

bool InputBindings::Save() const { return Services::Store().SetString(kStoreKey, ToJson()); }

}  // namespace vd
