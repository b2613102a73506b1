/*
 * Converts the safe area from window pixels to anchors and applies them to the panel and the
 * optional bars. Update compares the current screen and area with the last applied ones, so the
 * layout is touched again only after a change.
 */
#include "frontend/widgets/SafeAreaController.h"

#include <glm/common.hpp>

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

UiRect SafeAreaController::AnchorsOf(const UiSystem& ui) {
    // At least one pixel each way, so a zero-sized window does not divide by zero.
    const glm::vec2 screen = glm::max(glm::vec2(ui.screenSize()), glm::vec2(1.0f));
    const UiPixelRect area = ui.safeArea();
    // counted from the bottom-left, as anchors count (window pixels count from the top)
    return {{area.min.x / screen.x, (screen.y - area.max.y) / screen.y},
            {area.max.x / screen.x, (screen.y - area.min.y) / screen.y}};
}

void SafeAreaController::ApplySafeArea() {
    const UiSystem& ui = world().System<UiSystem>();
    // Remembered for the comparison in Update, which would otherwise reapply the layout every
    // frame.
    appliedScreen_ = ui.screenSize();
    appliedArea_ = ui.safeArea();
    const UiRect anchors = AnchorsOf(ui);
    const glm::vec2 min = anchors.min;
    const glm::vec2 max = anchors.max;
    if (RectTransform* p = panel_.get()) p->SetAnchors(min, max);
    // The bars span the full width, whatever the side insets. On a screen 2000 pixels high with a
    // safe area from 100 to 1960, the top bar starts at 0.95 and the bottom one ends at 0.02.
    if (RectTransform* t = top.get()) t->SetAnchors({0.0f, max.y}, {1.0f, 1.0f});
    if (RectTransform* b = botom.get()) b->SetAnchors({0.0f, 0.0f}, {1.0f, min.y});
}

}  // namespace vd
