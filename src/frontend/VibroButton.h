#pragma once
// The vibration toggle of the settings. It shows the `on` or `off` sprite of the current setting
// (from when it starts), saves "vibro" and reports "settings".

#include <string>

#include "engine/Component.h"

namespace vd {

class VibroButton : public Component {
public:
    static constexpr const char* kEvent = "settings";

    std::string on;      // sprite shown while vibration is on
    std::string off;     // sprite shown while vibration is off
    std::string sprite;  // the sprite the button's image shows now (on or off)

    void Start() override;
    void OnBtnClick();
};

}  // namespace vd
