#include "frontend/widgets/SafeAreaController.h"

#include "engine/World.h"
#include "engine/ui/UiSystem.h"

namespace vd {

void SafeAreaController::Start() {
    panel_ = GetComponent<RectTransform>();
    ApplySafeArea();
}

void SafeAreaController::Update() {
    const UiSystem& ui = world().System<UiSystem>();
    const UiPixelRect area = ui.safeArea();
    if (ui.screenSize() != appliedScreen_ || area.min != appliedArea_.min || area.max != appliedArea_.max) {
        OnOrientationChange();
    }
}

void SafeAreaController::ApplySafeArea() {
    const UiSystem& ui = world().System<UiSystem>();
    const glm::vec2 screen(ui.screenSize());
    const UiPixelRect area = ui.safeArea();
    appliedScreen_ = ui.screenSize();
    appliedArea_ = area;
    // The safe area counted from the bottom-left, as anchors count.
    const glm::vec2 min{area.min.x / screen.x, (screen.y - area.max.y) / screen.y};
    const glm::vec2 max{area.max.x / screen.x, (screen.y - area.min.y) / screen.y};
    if (RectTransform* p = panel_.get()) p->SetAnchors(min, max);
    if (RectTransform* t = top.get()) t->SetAnchors({0.0f, max.y}, {1.0f, 1.0f});
    if (RectTransform* b = botom.get()) b->SetAnchors({0.0f, 0.0f}, {1.0f, min.y});
}

}  // namespace vd
