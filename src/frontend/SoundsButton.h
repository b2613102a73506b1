#pragma once
// The sound toggle of the settings: one button switches sounds and music together. It shows the
// `on` or `off` sprite of the current setting (on its image, from when it starts), saves "sound" and "music",
// applies them to the mixer and the music at once, and reports "settings".

#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace vd {

class UiImage;

class SoundsButton : public Component {
public:
    static constexpr const char* kEvent = "settings";

    std::string on = "icons/sound_on";    // sprite shown while the setting is on
    std::string off = "icons/sound_off";  // sprite shown while the setting is off
    Ref<UiImage> img;  // the button's own image, found when it starts

    // Finds the image and shows the current setting; a button (UiButton) on the same object
    // presses OnBtnClick.
    void Start() override;
    void OnBtnClick();
    // The sprite shown now (on or off).
    const std::string& sprite() const { return shown_; }

private:
    void Show(bool isOn);
    std::string shown_;
};

}  // namespace vd
