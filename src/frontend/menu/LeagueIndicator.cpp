/*
 * Scales and tints one league marker; passed and locked leagues look the same, and an empty icon
 * skips the tint.
 */
#include "frontend/menu/LeagueIndicator.h"

#include "engine/GameObject.h"
#include "engine/ui/UiImage.h"

namespace vd {

void LeagueIndicator::UpdateState(State state) {
    const bool active = state == State::Active;
    transform().SetLocalScale(active ? glm::vec3(kActiveScale, kActiveScale, 1.0f) : glm::vec3(1.0f));
    if (UiImage* image = icon.get()) image->color = active ? glm::vec4(1.0f) : glm::vec4(0.5f, 0.5f, 0.5f, 1.0f);
}

}  // namespace vd
