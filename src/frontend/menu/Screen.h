#pragma once
// The base of every menu screen. A screen shows by activating its own object and hides by
// deactivating it; IsActive follows. IsOver marks a screen opened over another one (a pop-up)
// and stays set once the menu controller set it.

#include "engine/Component.h"

namespace vd {

class Screen : public Component {
public:
    bool IsActive = false;
    bool IsOver = false;

    virtual void Show() = 0;
    virtual void Hide() = 0;

protected:
    // The common part of Show and Hide: the object's activation and IsActive.
    void Activate(bool shown);
};

}  // namespace vd
