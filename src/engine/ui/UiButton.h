#pragma once
// A button: a click (pointer released over it) or Submit while it has the focus calls
// `onClick`, when it is interactable. Its looks are tints of its target graphic, plus optional
// sprites for the pressed and disabled looks when the target graphic is an image.

#include <string>

#include "engine/ui/UiCallbacks.h"
#include "engine/ui/UiSelectable.h"

namespace vd {

class UiButton : public UiSelectable {
public:
    UiCallbacks<> onClick;
    std::string pressedSprite;   // empty: the image keeps its sprite when pressed
    std::string disabledSprite;  // empty: the image keeps its sprite when disabled

    void Awake() override;
    UiEventMask UiEvents() const override;
    void OnPointerClick(UiPointerData& e) override;
    void OnSubmit() override;
    const char* UiKind() const override { return "button"; }

    // What a click does (also for scripts and tests): calls onClick when interactable.
    void Press();
    // How many times it was pressed.
    int pressCount() const { return pressCount_; }

protected:
    void ShowLook(Look look) override;

private:
    std::string normalSprite_;
    int pressCount_ = 0;
};

}  // namespace vd
