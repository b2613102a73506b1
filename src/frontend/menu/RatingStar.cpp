/*
 * Switches the filled look of one star on or off.
 */
#include "frontend/menu/RatingStar.h"

#include "engine/GameObject.h"

namespace vd {

void RatingStar::Activate(bool active) {
    if (GameObject* filled = star.get()) filled->SetActive(active);
}

}  // namespace vd
