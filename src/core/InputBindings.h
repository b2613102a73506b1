#pragma once
// Which keys do what: each action of the arena (move, attack, the three abilities, back) is
// bound to one or more keys, named as the keyboard's physical keys (scancode names: "W",
// "Up", "Space", "Keypad 8"), so a binding means the same place on every layout (AZERTY's
// Z sits where QWERTY's W does). Kept in the save store under "key_bindings" as a JSON object
// of action -> list of key names; actions missing there keep their default keys.

#include <array>
#include <optional>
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

    // A player's rebinding: `key` into slot `slot` (0 the first key, 1 the second) of `action`.
    // A key that another action (or the action's other slot) has is swapped: that slot takes
    // the key this slot had. Refused: a key the game keeps for itself (Escape for back, F11 for
    // fullscreen), a slot past kSlots, and taking the only key of another action while this
    // slot has none to give back. Saved when something changed.
    static constexpr int kSlots = 2;
    struct Rebind {
        enum class Outcome { Bound, Swapped, Unchanged, Refused };
        enum class Refusal { None, Reserved, OnlyKey, BadSlot };
        Outcome outcome = Outcome::Unchanged;
        Refusal refusal = Refusal::None;
        Action other = Action::Back;  // Swapped / OnlyKey: the action the key came from
        std::string givenBack;        // Swapped: the key the other action took in exchange (empty: none)
        bool saved = true;            // false when the store refused the write
    };
    Rebind SetKey(Action action, int slot, const std::string& key);
    // The key in a slot, or empty.
    std::string KeyAt(Action action, int slot) const;
    // The action that has `key`, if any (its slot in *slot).
    std::optional<Action> ActionOf(const std::string& key, int* slot = nullptr) const;
    // Whether the game keeps `key` from `forAction`: Escape belongs to back, F11 to fullscreen.
    static bool IsReserved(const std::string& key, Action forAction);
    static constexpr const char* kEscapeKey = "Escape";
    static constexpr const char* kFullscreenKey = "F11";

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
