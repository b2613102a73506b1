/*
 * Catches one key for a chosen slot and passes it to the key bindings screen. Open stores the
 * target first, because Show names the action in its text; Update then polls for the key until one
 * arrives.
 */
#include "frontend/menu/KeyCapturePrompt.h"

#include <string>

#include "core/Input.h"
#include "engine/GameObject.h"
#include "frontend/menu/KeyBindingsScreen.h"
#include "frontend/menu/MenuController.h"
#include "frontend/menu/MenuText.h"
#include "progression/Localization.h"

namespace vd {

void KeyCapturePrompt::Open(InputBindings::Action action, int slot) {
    action_ = action;
    slot_ = slot;
    if (MenuController* menu = MenuController::Find(gameObject().world())) menu->NavigateOver(this);
}

void KeyCapturePrompt::Show() {
    Activate(true);
    MenuText::Set(text.get(), Localization::Instance().Translate("controls_press", {KeyBindingsScreen::ActionName(action_)}));
    Input::SetKeyCapture(true);
}

void KeyCapturePrompt::Hide() {
    // Capture is switched on in Show and must end here, or keys would keep going to a closed
    // prompt.
    Input::SetKeyCapture(false);
    Activate(false);
}

void KeyCapturePrompt::Cancel() {
    if (!IsActive) return;
    MenuController* menu = MenuController::Find(gameObject().world());
    // Going back is right only while this prompt is on top; otherwise it would close another
    // screen.
    if (menu && menu->Top() == this) {
        menu->NavigateBack();
    } else {
        Hide();
    }
}

void KeyCapturePrompt::Update() {
    const std::string key = Input::TakeCapturedKey();
    if (key.empty()) return;
    if (key != InputBindings::kEscapeKey) {
        if (KeyBindingsScreen* screen = owner.get()) screen->Bind(action_, slot_, key);
    }
    Cancel();
}

}  // namespace vd
