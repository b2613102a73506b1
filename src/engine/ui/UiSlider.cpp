/*
 * Keeps a number within a range and shows it by moving the anchors of a fill and a handle. Presses
 * and drags become a fraction of the slider's rectangle, arrow moves become steps, and both end in
 * SetValue, which limits the value, updates the visuals and then reports a change.
 */
#include "engine/ui/UiSlider.h"

#include <algorithm>
#include <cmath>

namespace vd {

void UiSlider::Awake() {
    UiSelectable::Awake();
    UpdateVisuals();
}

float UiSlider::normalizedValue() const {
    // An empty or reversed range reads as 0, which also avoids dividing by zero.
    if (maxValue <= minValue) return 0.0f;
    return (value_ - minValue) / (maxValue - minValue);
}

void UiSlider::SetNormalizedValue(float t) { SetValue(minValue + std::clamp(t, 0.0f, 1.0f) * (maxValue - minValue)); }

void UiSlider::SetValue(float v) {
    // The bounds are sorted first because std::clamp needs low <= high, which a reversed range
    // would break.
    v = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
    if (wholeNumbers) v = std::round(v);
    const bool changed = v != value_;
    value_ = v;
    UpdateVisuals();
    // Called last, so a handler that reads value() or the anchors finds the new state.
    if (changed) onValueChanged.Invoke(value_);
}

void UiSlider::UpdateVisuals() {
    const float t = normalizedValue();
    if (RectTransform* fill = fillRect.get()) {
        fill->anchorMin = {0.0f, 0.0f};
        fill->anchorMax = vertical ? glm::vec2(1.0f, t) : glm::vec2(t, 1.0f);
    }
    if (RectTransform* handle = handleRect.get()) {
        handle->anchorMin = vertical ? glm::vec2(0.0f, t) : glm::vec2(t, 0.0f);
        handle->anchorMax = vertical ? glm::vec2(1.0f, t) : glm::vec2(t, 1.0f);
    }
}

UiEventMask UiSlider::UiEvents() const {
    return UiSelectable::UiEvents() | UiEvent::BeginDrag | UiEvent::Drag | UiEvent::EndDrag | UiEvent::Move;
}

void UiSlider::SetFromPointer(const UiPointerData& e) {
    if (!interactable) return;
    const auto* rt = GetComponent<RectTransform>();
    if (!rt) return;
    const UiPixelRect r = rt->screenRect();
    // Window y runs down, so a vertical slider measures from its bottom: in a rectangle of y
    // 100..300 a pointer at 250 gives 50 / 200 = 0.25. Positions outside are limited by
    // SetNormalizedValue.
    const float t = vertical ? (r.max.y - e.position.y) / std::max(r.height(), 1.0f)
                             : (e.position.x - r.min.x) / std::max(r.width(), 1.0f);
    SetNormalizedValue(t);
}

void UiSlider::OnPointerDown(UiPointerData& e) {
    // The base class counts the press for the pressed look.
    UiSelectable::OnPointerDown(e);
    SetFromPointer(e);
}

void UiSlider::OnBeginDrag(UiPointerData& e) { SetFromPointer(e); }
void UiSlider::OnDrag(UiPointerData& e) { SetFromPointer(e); }

// True tells UiSystem the move was used, so the focus stays here even when the value is already at
// its end. Moves across the slider's axis return false and let the focus go on.
bool UiSlider::OnMove(UiNavigation direction) {
    if (!interactable) return false;
    const float step = wholeNumbers ? 1.0f : keyStep * (maxValue - minValue);
    const UiNavigation less = vertical ? UiNavigation::Down : UiNavigation::Left;
    const UiNavigation more = vertical ? UiNavigation::Up : UiNavigation::Right;
    if (direction == less) {
        SetValue(value_ - step);
        return true;
    }
    if (direction == more) {
        SetValue(value_ + step);
        return true;
    }
    return false;
}

}  // namespace vd
