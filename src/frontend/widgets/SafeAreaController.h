#pragma once
// Fits its panel to the display's safe area (what a notch, rounded corners or a home bar leave
// free), and the optional top and bottom bars to the strips above and below it. It applies when
// it starts and whenever the window's size or safe area changes (an orientation change).

#include <glm/vec2.hpp>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiRect.h"

namespace vd {

class UiSystem;

class SafeAreaController : public Component {
public:
    Ref<RectTransform> top;
    Ref<RectTransform> botom;

    void Start() override;
    void Update() override;
    void ApplySafeArea();
    void OnOrientationChange() { ApplySafeArea(); }
    // The display's safe area as anchors of the whole screen (fractions, from the bottom-left).
    static UiRect AnchorsOf(const UiSystem& ui);

private:
    Ref<RectTransform> panel_;
    glm::ivec2 appliedScreen_{0};
    UiPixelRect appliedArea_;
};

}  // namespace vd
