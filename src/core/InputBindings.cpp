/*
 * Keeps an ordered list of keys for each action, starting from built-in defaults that the stored
 * JSON then overrides. Set, ResetToDefaults and SetKey change the lists in memory and write the
 * whole set back at once. SetKey also settles conflicts by swapping keys between actions, while
 * Set stores its list as given. The constructor reads from Services::Store, so the store must be
 * in place first.
 */
#include "core/InputBindings.h"

#include <algorithm>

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

// Rows are found by the action's index, so their order must follow the Action values. The names
// double as the keys of the stored JSON: after a rename, bindings saved under the old name are no
// longer found and the defaults apply.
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
    // Defaults go in first because FromJson replaces only the actions it finds.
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

std::string InputBindings::KeyAt(Action action, int slot) const {
    const auto& keys = keys_[Index(action)];
    return slot >= 0 && static_cast<std::size_t>(slot) < keys.size() ? keys[static_cast<std::size_t>(slot)] : std::string();
}

// Searches in action order, so the first action wins if two lists hold the same key. `slot` may be
// null and is written only on a match.
std::optional<InputBindings::Action> InputBindings::ActionOf(const std::string& key, int* slot) const {
    for (int a = 0; a < kActionCount; ++a) {
        const auto& keys = keys_[static_cast<std::size_t>(a)];
        const auto it = std::find(keys.begin(), keys.end(), key);
        if (it == keys.end()) continue;
        if (slot) *slot = static_cast<int>(it - keys.begin());
        return static_cast<Action>(a);
    }
    return std::nullopt;
}

bool InputBindings::IsReserved(const std::string& key, Action forAction) {
    // Escape always goes back in the menus, so only the back action may have it; F11 is the
    // window's fullscreen key.
    if (key == kEscapeKey) return forAction != Action::Back;
    return key == kFullscreenKey;
}

// Gives `key` to a slot and hands the displaced key to the former owner. With the defaults,
// putting "J" in slot 0 of ability_1 leaves ability_1 with "J", "K" and attack with "Space", "1",
// and givenBack is "1". The refusals all return before a list is changed.
InputBindings::Rebind InputBindings::SetKey(Action action, int slot, const std::string& key) {
    Rebind r;
    if (slot < 0 || slot >= kSlots || key.empty()) {
        r.outcome = Rebind::Outcome::Refused;
        r.refusal = Rebind::Refusal::BadSlot;
        return r;
    }
    if (IsReserved(key, action)) {
        r.outcome = Rebind::Outcome::Refused;
        r.refusal = Rebind::Refusal::Reserved;
        return r;
    }
    auto& keys = keys_[Index(action)];
    // The clamp keeps lists without gaps: for an action with no keys, slot 1 becomes place 0.
    const std::size_t at = std::min(static_cast<std::size_t>(slot), keys.size());  // an empty slot fills the next free place
    // A copy, because the slot it comes from is overwritten below while the result still needs the
    // old key.
    const std::string mine = at < keys.size() ? keys[at] : std::string();
    if (mine == key) return r;  // Unchanged
    int otherSlot = 0;
    const std::optional<Action> owner = ActionOf(key, &otherSlot);
    if (owner == action && mine.empty()) return r;  // already this action's, in its other slot
    if (owner) {
        auto& theirs = keys_[Index(*owner)];
        if (mine.empty()) {
            // An empty slot has nothing to give in return, so taking the owner's only key would
            // leave that action without one.
            if (*owner != action && theirs.size() == 1) {
                r.outcome = Rebind::Outcome::Refused;
                r.refusal = Rebind::Refusal::OnlyKey;
                r.other = *owner;
                return r;
            }
            theirs.erase(theirs.begin() + otherSlot);
        } else {
            // If the owner is this same action, this line and the assignment below exchange its
            // two slots: "W", "Up" becomes "Up", "W".
            theirs[static_cast<std::size_t>(otherSlot)] = mine;
        }
        r.outcome = Rebind::Outcome::Swapped;
        r.other = *owner;
        r.givenBack = mine;
    } else {
        r.outcome = Rebind::Outcome::Bound;
    }
    // `at` still fits here: the erase above only shortens another action's list, since a key this
    // action already holds returned earlier when the slot was empty.
    if (at < keys.size()) {
        keys[at] = key;
    } else {
        keys.push_back(key);
    }
    // The new binding applies in memory even when saving fails; `saved` tells the caller which it
    // was.
    r.saved = Save();
    return r;
}

std::string InputBindings::ToJson() const {
    nlohmann::json j = nlohmann::json::object();
    for (int i = 0; i < kActionCount; ++i) j[Table()[static_cast<std::size_t>(i)].name] = keys_[static_cast<std::size_t>(i)];
    return j.dump();
}

void InputBindings::FromJson(std::string_view json) {
    // With exceptions turned off, malformed text yields a discarded value, which is not an object
    // and so takes the warning path below.
    const nlohmann::json j = nlohmann::json::parse(json, nullptr, false);
    if (!j.is_object()) {
        Log::Warn("input", std::string("the stored key bindings (\"") + kStoreKey + "\") are not a JSON object; the defaults serve");
        return;
    }
    for (int i = 0; i < kActionCount; ++i) {
        const auto it = j.find(Table()[static_cast<std::size_t>(i)].name);
        // A missing or wrongly typed entry leaves the action's current keys in place.
        if (it == j.end() || !it->is_array()) continue;
        std::vector<std::string> keys;
        for (const auto& k : *it) {
            if (k.is_string()) keys.push_back(k.get<std::string>());
        }
        // An empty array also replaces the list, so an action can be stored with no keys at all.
        keys_[static_cast<std::size_t>(i)] = std::move(keys);
    }
}

bool InputBindings::Save() const { return Services::Store().SetString(kStoreKey, ToJson()); }

}  // namespace vd
