#pragma once
// Marks a pop-up (or any panel over the screen beneath) as the place the keyboard and gamepad
// focus belongs while it is open: when its object becomes active the UI remembers what had the
// focus and selects `first` (unset: the first selectable inside it in drawing order); while it
// is open arrows, the d-pad, Tab, Enter and A reach only what is inside it; when it closes the
// focus goes back to what had it before. Scopes open over each other in the order they open.

#include "engine/Component.h"
#include "engine/Ref.h"

namespace vd {

class UiSelectable;

class UiFocusScope : public Component {
public:
    Ref<UiSelectable> first;  // the element to focus when it opens; unset: the first inside it

    void Awake() override;
    void OnDestroy() override;

private:
    bool registered_ = false;
};

}  // namespace vd
