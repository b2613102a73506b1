#pragma once
// Which keys do what: each action of the arena (move, attack, the three abilities, back) is
// bound to one or more keys, named as the keyboard's physical keys (scancode names: "W",
// "Up", "Space", "Keypad 8"), so a binding means the same place on every layout (AZERTY's
// Z sits where QWERTY's W does). Kept in the save store under "key_bindings" as a JSON object
// of action -> list of key names; actions missing there keep their default keys.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/Managers.h"

namespace vd {

class InputBindings {
public:
    static constexpr const char* kStoreKey = "key_bindings";

    enum class Action : int { MoveUp, MoveDown, MoveLeft, MoveRight, Attack, Ability1, Ability2, Ability3, Back };
    static constexpr int kActionCount = 9;

    // Reads the store's bindings (defaults for what it lacks).
    InputBindings();
    static InputBindings& Instance() { return Manager<InputBindings>::Instance(); }

    const std::vector<std::string>& Keys(Action action) const { return keys_[Index(action)]; }
    // Rebinds an action and saves every binding; false when the store refused the write.
    bool Set(Action action, std::vector<std::string> keys);
    // Back to the default keys for every action (saved).
    bool ResetToDefaults();

    static const std::vector<std::string>& DefaultKeys(Action action);
    static std::string_view Name(Action action);  // "move_up", "attack"...

    // The stored form, and reading it back (unknown actions and malformed text are ignored).
    std::string ToJson() const;
    void FromJson(std::string_view json);

private:
    static std::size_t Index(Action a) { return static_cast<std::size_t>(a); }
    bool Save() const;

    std::array<std::vector<std::string>, kActionCount> keys_;
};

}  // namespace vd
