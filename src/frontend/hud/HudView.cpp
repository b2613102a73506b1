/*
 * Runs the stored bindings every late update, in the order added.
 */
#include "frontend/hud/HudView.h"

namespace vd {

void HudView::LateUpdate() {
    for (const Binding& binding : bindings_) binding();
}

}  // namespace vd
