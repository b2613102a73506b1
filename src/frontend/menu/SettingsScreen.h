#pragma once
// The settings: the sound and music switch, the vibration switch, a volume slider each for
// sounds and music, the language (kept across launches; the menu reloads in it), and the
// privacy policy and the maker's page, opened in the browser.

#include <string>

#include "engine/Ref.h"
#include "frontend/menu/Screen.h"

namespace vd {

class UiSlider;

class SettingsScreen : public Screen {
public:
    Ref<UiSlider> soundsVolume;
    Ref<UiSlider> musicVolume;

    void Show() override;
    void Hide() override { Activate(false); }

    // Saves the language, makes it the active one and loads the menu again in it.
    void SetLanguage(const std::string& code);
    // The language the game starts in: `flag` (--lang) when given, else the saved choice.
    static std::string StartLanguage(const std::string& flag);
};

}  // namespace vd
