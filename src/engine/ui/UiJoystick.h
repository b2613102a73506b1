#pragma once
// The on-screen stick: a touch zone (this element, an invisible image that takes the pointer)
// with a base and a thumb. Where a finger lands the base appears (a floating origin); moving
// the finger moves the thumb up to `radius` away and gives two axes, -1..1 (x right, y up),
// zero inside the dead zone and rising from its edge to 1 at the rim. Releasing centres it.
// The axes go to the game's input (Input::SetAxes) whenever they change, like every other
// source of the stick, so the match's JoystickInput reads them.

#include <glm/vec2.hpp>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEventHandler.h"

namespace vd {

class UiJoystick : public Component, public UiEventHandler {
public:
    static constexpr float kDefaultRadius = 110.0f;  // canvas units
    static constexpr float kDefaultDeadZone = 0.15f;

    Ref<RectTransform> base;   // shown under the finger; the thumb is its child
    Ref<RectTransform> thumb;
    float radius = kDefaultRadius;
    float deadZone = kDefaultDeadZone;  // fraction of the radius
    bool floating = true;      // false: the base stays where the scene put it
    bool feedInput = true;     // write the axes to Input

    glm::vec2 axes() const { return axes_; }
    bool held() const { return pointer_ != kNoPointer; }

    void Start() override;
    UiEventMask UiEvents() const override;
    void OnPointerDown(UiPointerData& e) override;
    void OnPointerMove(UiPointerData& e) override;
    void OnPointerUp(UiPointerData& e) override;
    const char* UiKind() const override { return "joystick"; }

    // The axes for a thumb `offset` canvas units from the origin (dead zone and rim applied).
    glm::vec2 AxesFor(glm::vec2 offset) const;

private:
    static constexpr int kNoPointer = -1000;
    void SetAxes(glm::vec2 a);
    // A window point in this element's frame (canvas units from its bottom-left corner).
    glm::vec2 ToLocal(glm::vec2 window) const;
    int pointer_ = kNoPointer;
    glm::vec2 origin_{0.0f};       // local
    glm::vec2 restPosition_{0.0f};  // the base's anchored position as the scene set it
    glm::vec2 axes_{0.0f};
};

}  // namespace vd
