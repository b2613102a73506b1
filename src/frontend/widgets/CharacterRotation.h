#pragma once
// Turns the showcase model about its own vertical axis while the player drags across this
// element: one degree per pixel, against the drag (dragging right turns it by minus the pixels).

#include <glm/vec2.hpp>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/UiEventHandler.h"

namespace vd {

class CharacterRotation : public Component, public UiEventHandler {
public:
    static constexpr float kDegreesPerPixel = 1.0f;

    Ref<GameObject> target;
    glm::vec2 lastMousePosition{0.0f};

    UiEventMask UiEvents() const override;
    void OnBeginDrag(UiPointerData& e) override;
    void OnDrag(UiPointerData& e) override;
};

}  // namespace vd
