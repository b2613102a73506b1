/*
 * Enters the canvas in the world's UiSystem on waking; removal tolerates that system being absent.
 */
#include "engine/ui/Canvas.h"

#include "engine/World.h"
#include "engine/ui/UiSystem.h"

namespace vd {

void Canvas::Awake() { world().System<UiSystem>().AddCanvas(this); }

void Canvas::OnDestroy() {
    if (UiSystem* ui = world().FindSystem<UiSystem>()) ui->RemoveCanvas(this);
}

}  // namespace vd
