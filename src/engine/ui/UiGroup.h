#pragma once
// A group over its object and everything below it: `alpha` multiplies into the drawing of
// every graphic in it (panels fade in and out through it), and a group that is not
// `interactable` lets the pointer through and keeps the focus off its selectables (a panel
// that is fading away after it closed). Groups nest: the alphas multiply, and one group that
// is not interactable is enough.

#include "engine/Component.h"

namespace vd {

class UiGroup : public Component {
public:
    float alpha = 1.0f;        // 0..1
    bool interactable = true;  // takes the pointer and the focus
};

}  // namespace vd
