/*
 * Ties a focus scope to the UiSystem for the component's life, leaving all focus handling to that
 * system.
 */
#include "engine/ui/UiFocusScope.h"

#include "engine/World.h"
#include "engine/ui/UiSystem.h"

namespace vd {

void UiFocusScope::Awake() {
    world().System<UiSystem>().AddFocusScope(this);
    registered_ = true;
}

void UiFocusScope::OnDestroy() {
    if (registered_) world().System<UiSystem>().RemoveFocusScope(this);
    registered_ = false;
}

}  // namespace vd
