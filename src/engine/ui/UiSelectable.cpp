/*
 * Turns pointer and focus events into one look and writes it as a tint on the target graphic. The
 * event handlers keep two pointer counts and a focus flag, look() picks the look from them, and
 * ShowLook applies it. Awake registers the element with UiSystem for navigation and OnDestroy
 * takes it off again.
 */
#include "engine/ui/UiSelectable.h"

#include <algorithm>

#include "engine/World.h"
#include "engine/ui/UiSystem.h"

namespace vd {

void UiSelectable::Awake() {
    ui_ = &world().System<UiSystem>();
    ui_->AddSelectable(this);
    if (!targetGraphic) targetGraphic = GetComponent<UiGraphic>();
}

void UiSelectable::OnDestroy() {
    if (ui_) ui_->RemoveSelectable(this);
}

// interactable and the tints are public fields that can change without an event, so the look is
// written again each frame. Hover changes also wait for this.
void UiSelectable::LateUpdate() { ApplyLook(); }

UiEventMask UiSelectable::UiEvents() const {
    return UiEvent::PointerEnter | UiEvent::PointerExit | UiEvent::PointerDown | UiEvent::PointerUp |
           UiEvent::Select | UiEvent::Deselect;
}

void UiSelectable::OnPointerEnter(UiPointerData&) { ++hovered_; }
// Counted because several fingers can be over it at once; the floor keeps an unmatched exit from
// spoiling later counts.
void UiSelectable::OnPointerExit(UiPointerData&) { hovered_ = std::max(0, hovered_ - 1); }
void UiSelectable::OnPointerDown(UiPointerData&) {
    ++pressed_;
    ApplyLook();
}
void UiSelectable::OnPointerUp(UiPointerData&) {
    pressed_ = std::max(0, pressed_ - 1);
    ApplyLook();
}
void UiSelectable::OnSelect() {
    selected_ = true;
    ApplyLook();
}
void UiSelectable::OnDeselect() {
    selected_ = false;
    ApplyLook();
}

// The order sets the priority: a focused element held down shows Pressed, and a disabled one shows
// Disabled whatever else holds.
UiSelectable::Look UiSelectable::look() const {
    if (!interactable) return Look::Disabled;
    if (pressed_ > 0) return Look::Pressed;
    if (selected_) return Look::Selected;
    if (hovered_ > 0) return Look::Highlighted;
    return Look::Normal;
}

void UiSelectable::Select() {
    if (ui_) ui_->Select(this);
}

void UiSelectable::ApplyLook() { ShowLook(look()); }

void UiSelectable::ShowLook(Look l) {
    UiGraphic* g = targetGraphic.get();
    if (!g) return;
    switch (l) {
        case Look::Normal:
            g->tint = normalTint;
            break;
        case Look::Highlighted:
            g->tint = highlightedTint;
            break;
        case Look::Pressed:
            g->tint = pressedTint;
            break;
        case Look::Selected:
            g->tint = selectedTint;
            break;
        case Look::Disabled:
            g->tint = disabledTint;
            break;
    }
}

}  // namespace vd
