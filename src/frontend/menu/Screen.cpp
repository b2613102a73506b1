/*
 * Switches a screen's object and its IsActive flag together.
 */
#include "frontend/menu/Screen.h"

#include "engine/GameObject.h"

namespace vd {

void Screen::Activate(bool shown) {
    gameObject().SetActive(shown);
    IsActive = shown;
}

}  // namespace vd
