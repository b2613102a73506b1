#pragma once
// The key bindings: a row per action of the arena (move up, down, left, right, attack, the
// three abilities, back) with its two keys. Pressing a key's button opens the key prompt, and
// the next key pressed takes that place (InputBindings::SetKey: a key another action has is
// swapped with it, a key the game keeps or another action's only key is refused); the line
// under the rows says what happened. "Defaults" puts every key back. Kept under
// "key_bindings"; the window's keyboard reads the bindings on every key, so a change holds at once.

#include <array>
#include <string>
#include <vector>

#include "core/InputBindings.h"
#include "engine/Ref.h"
#include "frontend/menu/Screen.h"

namespace vd {

class KeyCapturePrompt;
class UIText;

class KeyBindingsScreen : public Screen {
public:
    struct Row {
        InputBindings::Action action = InputBindings::Action::Back;
        std::array<Ref<UIText>, InputBindings::kSlots> keys;  // each slot's button label
    };

    std::vector<Row> rows;
    Ref<UIText> message;  // what the last change did
    Ref<KeyCapturePrompt> prompt;

    void Show() override;
    void Hide() override { Activate(false); }

    // A slot's button: opens the prompt that waits for its key.
    void Choose(InputBindings::Action action, int slot);
    // The key the prompt caught for that slot.
    void Bind(InputBindings::Action action, int slot, const std::string& key);
    void ResetToDefaults();

    // The translated name of an action ("Attack").
    static std::string ActionName(InputBindings::Action action);
    // What a rebinding did, as the message line says it.
    static std::string Describe(InputBindings::Action action, const std::string& key, const InputBindings::Rebind& r);

private:
    void ShowKeys();
    void Say(const std::string& text);
};

}  // namespace vd
