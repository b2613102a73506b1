#pragma once
// The switch of the menu camera's outline highlight, as the panels over the menu see it. The
// menu controller (tagged "MenuController") implements it; a panel that covers the menu finds
// the controller by its tag and switches the outline off while it is open.

namespace vd {

class OutlineSwitch {
public:
    virtual ~OutlineSwitch() = default;
    // Disables the outline effect when `hide` is true and enables it again when false.
    virtual void HideOutline(bool hide) = 0;
};

}  // namespace vd
