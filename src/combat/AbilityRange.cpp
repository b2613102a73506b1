/*
 * Gives the capsule's end-point offset before the facing is applied, with `sphere` overriding
 * `axis`.
 */
#include "combat/AbilityRange.h"

namespace vd {

glm::vec3 AbilityRange::LocalOffset() const {
    if (sphere) return {0.0f, 0.0f, 1.0f};
    return axis == Direction::X ? glm::vec3(length, 0.0f, 0.0f) : glm::vec3(0.0f, 0.0f, length);
}

}  // namespace vd
