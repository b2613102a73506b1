#pragma once
// Clips its object's children to its object's rectangle (a scroll view's viewport). Its own
// graphic, if any, still draws unless showGraphic is false; the pointer reaches clipped-away
// parts of the children nowhere.

#include "engine/Component.h"

namespace vd {

class UiMask : public Component {
public:
    bool showGraphic = true;
};

}  // namespace vd
