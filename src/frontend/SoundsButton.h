#pragma once
// The sound toggle of the settings: one button switches sounds and music together. It shows the
// `on` or `off` sprite of the current setting (from when it starts), saves "sound" and "music",
// applies them to the mixer and the music at once, and reports "settings".

#include <string>

#include "engine/Component.h"

namespace vd {

class SoundsButton : public Component {
public:
    static constexpr const char* kEvent = "settings";

    std::string on;      // sprite shown while sounds are on
    std::string off;     // sprite shown while sounds are off
    std::string sprite;  // the sprite the button's image shows now (on or off)

    void Start() override;
    void OnBtnClick();
};

}  // namespace vd
