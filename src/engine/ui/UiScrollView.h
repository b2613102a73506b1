#pragma once
// A scroll view: its `content` (a child of its `viewport`, which a UiMask clips) moves with a
// drag, keeps moving after a release with inertia (its speed falls to decelerationRate of
// itself per second), and moves with the wheel. The normalised position runs 0..1 across what
// can be scrolled: x 0 shows the left end, y 1 the top (Clamped keeps it there; Unrestricted
// lets it run past both ends, for endless lists). onValueChanged gets the position after every
// move.

#include <glm/vec2.hpp>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiCallbacks.h"
#include "engine/ui/UiEventHandler.h"

namespace vd {

class UiScrollView : public Component, public UiEventHandler {
public:
    enum class Movement { Clamped = 0, Unrestricted = 1 };
    static constexpr float kDefaultDeceleration = 0.135f;
    static constexpr float kDefaultWheelStep = 60.0f;  // canvas units per wheel notch
    static constexpr float kStopSpeed = 1.0f;          // canvas units per second

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // unset: this object's own rectangle
    bool horizontal = true;
    bool vertical = true;
    Movement movement = Movement::Clamped;
    bool inertia = true;
    float decelerationRate = kDefaultDeceleration;
    float wheelStep = kDefaultWheelStep;
    UiCallbacks<glm::vec2> onValueChanged;

    glm::vec2 normalizedPosition() const;
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void SetNormalizedPosition(glm::vec2 p);
    void SetHorizontalNormalizedPosition(float x);
    void SetVerticalNormalizedPosition(float y);
    glm::vec2 velocity() const { return velocity_; }
    void StopMovement() { velocity_ = glm::vec2(0.0f); }
    // Moves the content the least that brings `r` (window pixels, from the last layout) inside
    // the view, as the focus moving onto a hidden row does.
    void Reveal(const UiPixelRect& r);
    bool dragging() const { return dragging_; }

    void Update() override;
    UiEventMask UiEvents() const override;
    void OnBeginDrag(UiPointerData& e) override;
    void OnDrag(UiPointerData& e) override;
    void OnEndDrag(UiPointerData& e) override;
    void OnScroll(UiPointerData& e) override;
    const char* UiKind() const override { return "scroll"; }

private:
    RectTransform* View() const;
    // The content's rectangle and the view's, in the view's frame (from their current values).
    UiRect ContentRect() const;
    UiRect ViewRect() const;
    void MoveContent(glm::vec2 delta);
    void Clamp();
    bool dragging_ = false;
    glm::vec2 velocity_{0.0f};
    glm::vec2 dragDistance_{0.0f};  // since the last frame, for the release speed
};

}  // namespace vd
