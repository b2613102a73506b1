#pragma once
// The pop-up of the key bindings screen that waits for a key: while it is open the platform
// hands every key pressed to it (Input's key capture) instead of to the menus. Escape, the
// gamepad's B or its cancel button close it unchanged; any other key goes to the screen's slot.

#include "core/InputBindings.h"
#include "engine/Ref.h"
#include "frontend/menu/Screen.h"

namespace vd {

class KeyBindingsScreen;
class UIText;

class KeyCapturePrompt : public Screen {
public:
    Ref<UIText> text;  // "Press a key for Attack"
    Ref<KeyBindingsScreen> owner;

    // Which slot the next key goes to; then the menu opens the prompt over the screen.
    void Open(InputBindings::Action action, int slot);
    void Show() override;
    void Hide() override;
    void Update() override;
    // Closes it without a change.
    void Cancel();

private:
    InputBindings::Action action_ = InputBindings::Action::Attack;
    int slot_ = 0;
};

}  // namespace vd
