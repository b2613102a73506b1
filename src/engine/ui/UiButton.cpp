/*
 * Funnels clicks and submits into one press path and swaps the target image's sprite as the look
 * changes. Awake has to run first, because it records the sprite that the other looks return to.
 */
#include "engine/ui/UiButton.h"

#include "engine/ui/UiImage.h"

namespace vd {

void UiButton::Awake() {
    UiSelectable::Awake();
    if (auto* image = dynamic_cast<UiImage*>(targetGraphic.get())) normalSprite_ = image->sprite;
}

UiEventMask UiButton::UiEvents() const { return UiSelectable::UiEvents() | UiEvent::PointerClick | UiEvent::Submit; }

void UiButton::OnPointerClick(UiPointerData&) { Press(); }

void UiButton::OnSubmit() { Press(); }

void UiButton::Press() {
    if (!interactable || !isActiveAndEnabled()) return;
    // Counted before the callbacks run, so they see this press included.
    ++pressCount_;
    onClick.Invoke();
}

void UiButton::ShowLook(Look look) {
    UiSelectable::ShowLook(look);
    auto* image = dynamic_cast<UiImage*>(targetGraphic.get());
    // Without alternative sprites the image is left alone, which preserves a sprite set after
    // Awake.
    if (!image || (pressedSprite.empty() && disabledSprite.empty())) return;
    if (look == Look::Pressed && !pressedSprite.empty()) {
        image->sprite = pressedSprite;
    } else if (look == Look::Disabled && !disabledSprite.empty()) {
        image->sprite = disabledSprite;
    } else {
        image->sprite = normalSprite_;
    }
}

}  // namespace vd
