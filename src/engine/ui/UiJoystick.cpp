/*
 * Turns one pointer's presses and moves on a touch zone into a pair of stick axes. A press claims
 * the stick and fixes the origin, moves are measured from that origin, and the release of the same
 * pointer clears both. Positions go through ToLocal first, so the origin, the radius and the thumb
 * share canvas units.
 */
#include "engine/ui/UiJoystick.h"

#include <algorithm>
#include <cmath>

#include "core/Input.h"

namespace vd {

void UiJoystick::Start() {
    if (RectTransform* b = base.get()) restPosition_ = b->anchoredPosition;
}

UiEventMask UiJoystick::UiEvents() const { return UiEvent::PointerDown | UiEvent::PointerMove | UiEvent::PointerUp; }

glm::vec2 UiJoystick::ToLocal(glm::vec2 window) const {
    const auto* rt = GetComponent<RectTransform>();
    if (!rt) return window;
    const UiPixelRect r = rt->screenRect();
    // The floor avoids a division by zero when the scale is 0.
    const glm::vec2 k = glm::max(rt->pixelScale(), glm::vec2(1e-6f));
    return {(window.x - r.min.x) / k.x, (r.max.y - window.y) / k.y};
}

glm::vec2 UiJoystick::AxesFor(glm::vec2 offset) const {
    if (radius <= 0.0f) return glm::vec2(0.0f);
    glm::vec2 v = offset / radius;
    const float len = glm::length(v);
    if (len <= deadZone || len == 0.0f) return glm::vec2(0.0f);
    const float clamped = std::min(len, 1.0f);
    // Rescaling from the dead zone's edge avoids a jump there: with radius 110 and dead zone 0.15,
    // an offset of 55 is 0.5 of the way and gives 0.35 / 0.85, about 0.41.
    const float scaled = (clamped - deadZone) / (1.0f - deadZone);
    return v / len * scaled;
}

void UiJoystick::SetAxes(glm::vec2 a) {
    if (a == axes_) return;
    axes_ = a;
    if (feedInput) Input::SetAxes(a.x, a.y);
}

void UiJoystick::OnPointerDown(UiPointerData& e) {
    if (pointer_ != kNoPointer) return;  // a second finger on the zone does not take it over
    pointer_ = e.pointerId;
    const auto* rt = GetComponent<RectTransform>();
    RectTransform* b = base.get();
    if (floating && rt && b) {
        origin_ = ToLocal(e.position);
        // The base's anchors are a point of this zone: put its pivot under the finger.
        const glm::vec2 size = rt->localRect().size();
        // In a 600 x 400 zone with the base anchored at its middle, a finger at (100, 80) gives
        // (-200, -120).
        b->anchoredPosition = origin_ - b->anchorMin * size;
    } else if (rt && b) {
        const UiPixelRect br = b->screenRect();
        origin_ = ToLocal((br.min + br.max) * 0.5f);
    } else {
        origin_ = ToLocal(e.position);
    }
    if (RectTransform* t = thumb.get()) t->anchoredPosition = glm::vec2(0.0f);
    SetAxes(glm::vec2(0.0f));
}

void UiJoystick::OnPointerMove(UiPointerData& e) {
    if (e.pointerId != pointer_) return;
    glm::vec2 offset = ToLocal(e.position) - origin_;
    if (glm::length(offset) > radius) offset = glm::normalize(offset) * radius;
    if (RectTransform* t = thumb.get()) t->anchoredPosition = offset;
    SetAxes(AxesFor(offset));
}

void UiJoystick::OnPointerUp(UiPointerData& e) {
    if (e.pointerId != pointer_) return;
    pointer_ = kNoPointer;
    if (RectTransform* t = thumb.get()) t->anchoredPosition = glm::vec2(0.0f);
    if (RectTransform* b = base.get(); b && floating) b->anchoredPosition = restPosition_;
    SetAxes(glm::vec2(0.0f));
}

}  // namespace vd
