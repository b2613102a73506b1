#pragma once
// The vibration toggle of the settings. It shows the `on` or `off` sprite of the current setting
// (on its image, from when it starts), saves "vibro" and reports "settings".

#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace vd {

class UiImage;

class VibroButton : public Component {
public:
    static constexpr const char* kEvent = "settings";

    std::string on = "icons/vibro_on";    // sprite shown while vibration is on
    std::string off = "icons/vibro_off";  // sprite shown while vibration is off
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
