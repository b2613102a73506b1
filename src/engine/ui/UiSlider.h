#pragma once
// A slider: a value from minValue to maxValue shown by a fill (its RectTransform's anchors
// follow the value) and a handle. A press or a drag on it sets the value where the pointer is;
// left/right (or down/up for a vertical one) while it has the focus step it by `keyStep` of the
// range (one for whole numbers). onValueChanged gets every new value.

#include "engine/Ref.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiCallbacks.h"
#include "engine/ui/UiSelectable.h"

namespace vd {

class UiSlider : public UiSelectable {
public:
    static constexpr float kDefaultKeyStep = 0.1f;

    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    bool vertical = false;  // bottom to top; otherwise left to right
    float keyStep = kDefaultKeyStep;
    Ref<RectTransform> fillRect;    // stretched from the start to the value
    Ref<RectTransform> handleRect;  // anchored at the value
    UiCallbacks<float> onValueChanged;

    float value() const { return value_; }
    // Clamped (and rounded for whole numbers); calls onValueChanged when it changes.
    void SetValue(float v);
    float normalizedValue() const;
    void SetNormalizedValue(float t);

    void Awake() override;
    UiEventMask UiEvents() const override;
    void OnPointerDown(UiPointerData& e) override;
    void OnBeginDrag(UiPointerData& e) override;
    void OnDrag(UiPointerData& e) override;
    bool OnMove(UiNavigation direction) override;
    const char* UiKind() const override { return "slider"; }

private:
    void SetFromPointer(const UiPointerData& e);
    void UpdateVisuals();
    float value_ = 0.0f;
};

}  // namespace vd
