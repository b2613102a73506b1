#pragma once
// The base of every element that can take the focus and be pressed: buttons, sliders, text
// fields, the carousel and the stick. It keeps the element's look — normal, highlighted (the
// pointer is over it), pressed, selected (it has the focus) or disabled — as a tint on its
// target graphic, and joins focus navigation: arrows and the d-pad move the focus to the
// nearest selectable in that direction, Tab to the next one in drawing order.

#include <glm/vec4.hpp>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/UiEventHandler.h"
#include "engine/ui/UiGraphic.h"

namespace vd {

class UiSystem;

class UiSelectable : public Component, public UiEventHandler {
public:
    enum class Look { Normal = 0, Highlighted = 1, Pressed = 2, Selected = 3, Disabled = 4 };

    bool interactable = true;
    bool navigable = true;         // the focus can move onto it
    Ref<UiGraphic> targetGraphic;  // the graphic that shows the look; unset: the one on this object
    glm::vec4 normalTint{1.0f};
    glm::vec4 highlightedTint{0.92f, 0.92f, 0.92f, 1.0f};
    glm::vec4 pressedTint{0.72f, 0.72f, 0.72f, 1.0f};
    glm::vec4 selectedTint{0.92f, 0.92f, 0.92f, 1.0f};
    glm::vec4 disabledTint{0.6f, 0.6f, 0.6f, 0.5f};

    void Awake() override;
    void OnDestroy() override;
    void LateUpdate() override;

    UiEventMask UiEvents() const override;
    void OnPointerEnter(UiPointerData& e) override;
    void OnPointerExit(UiPointerData& e) override;
    void OnPointerDown(UiPointerData& e) override;
    void OnPointerUp(UiPointerData& e) override;
    void OnSelect() override;
    void OnDeselect() override;

    Look look() const;
    bool hovered() const { return hovered_ > 0; }
    bool pressed() const { return pressed_ > 0; }
    bool isSelected() const { return selected_; }
    // Takes the focus.
    void Select();
    // Shows the current look on the target graphic now (LateUpdate does it every frame).
    void ApplyLook();

protected:
    UiSystem* ui() const { return ui_; }
    // A look change (for subclasses that also swap sprites).
    virtual void ShowLook(Look look);

private:
    UiSystem* ui_ = nullptr;
    int hovered_ = 0;  // pointers over it
    int pressed_ = 0;  // pointers holding it down
    bool selected_ = false;
};

}  // namespace vd
