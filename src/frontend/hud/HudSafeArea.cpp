/*
 * Maps registered panels' anchors into the safe area. Add records a panel and clears the applied
 * flag; Update calls Apply only when that flag is clear or the screen size or area differs from
 * the last one applied.
 */
#include "frontend/hud/HudSafeArea.h"

#include "engine/World.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "frontend/widgets/SafeAreaController.h"

namespace vd {

void HudSafeArea::Add(RectTransform& panel) {
    fitted_.push_back({Ref<RectTransform>(&panel), panel.anchorMin, panel.anchorMax});
    applied_ = false;  // placed on the next update (or at the start)
}

void HudSafeArea::Start() { Apply(); }

void HudSafeArea::Update() {
    const UiSystem& ui = world().System<UiSystem>();
    const UiPixelRect area = ui.safeArea();
    if (!applied_ || ui.screenSize() != appliedScreen_ || area.min != appliedArea_.min || area.max != appliedArea_.max) {
        Apply();
    }
}

void HudSafeArea::Apply() {
    const UiSystem& ui = world().System<UiSystem>();
    applied_ = true;
    appliedScreen_ = ui.screenSize();
    appliedArea_ = ui.safeArea();
    const UiRect safe = SafeAreaController::AnchorsOf(ui);
    const glm::vec2 span = safe.size();
    for (const Fitted& f : fitted_) {
        // Computed from the recorded anchors, so repeated calls don't compound. With a safe height
        // of 0.1 to 0.9, anchor 0.25 becomes 0.3.
        if (RectTransform* p = f.panel.get()) p->SetAnchors(safe.min + f.anchorMin * span, safe.min + f.anchorMax * span);
    }
}

}  // namespace vd
