/*
 * Turns the target model by the horizontal distance between successive drag events; OnBeginDrag
 * sets the starting point, so the first step does not jump.
 */
#include "frontend/widgets/CharacterRotation.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/GameObject.h"

namespace vd {

UiEventMask CharacterRotation::UiEvents() const { return UiEvent::BeginDrag | UiEvent::Drag | UiEvent::EndDrag; }

void CharacterRotation::OnBeginDrag(UiPointerData& e) { lastMousePosition = e.position; }

void CharacterRotation::OnDrag(UiPointerData& e) {
    const float dx = e.position.x - lastMousePosition.x;
    lastMousePosition = e.position;
    GameObject* model = target.get();
    if (!model || dx == 0.0f) return;
    Transform& t = model->transform();
    // Multiplying on the right turns about the model's own axis: 30 pixels to the right give -30
    // degrees.
    t.SetLocalRotation(t.localRotation() * glm::angleAxis(glm::radians(-dx * kDegreesPerPixel), glm::vec3(0, 1, 0)));
}

}  // namespace vd
