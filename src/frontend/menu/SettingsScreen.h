#pragma once
// The settings: the sound and music switch, the vibration switch, a volume slider each for
// sounds and music, the language (kept across launches; the menu reloads in it), the graphics
// quality (through the platform's GraphicsService: the window's renderer takes it at once), the
// text size (every text of every screen at once), the key bindings screen, and the privacy
// policy and the maker's page, opened in the browser. Every choice is kept for later launches.

#include <optional>
#include <string>
#include <vector>

#include "core/Graphics.h"
#include "engine/Ref.h"
#include "frontend/menu/Screen.h"

namespace vd {

class UiImage;
class UiSlider;

class SettingsScreen : public Screen {
public:
    // A row of choices (quality, text size): each button's image shows whether it is the chosen one.
    template <typename T>
    struct Choice {
        T value;
        Ref<UiImage> look;
    };

    Ref<UiSlider> soundsVolume;
    Ref<UiSlider> musicVolume;
    std::vector<Choice<GraphicsQuality>> qualityChoices;
    std::vector<Choice<int>> textScaleChoices;  // percent

    void Show() override;
    void Hide() override { Activate(false); }

    // Saves the language, makes it the active one and loads the menu again in it.
    void SetLanguage(const std::string& code);
    // Keeps and applies a graphics quality (the renderer, where there is one, changes at once).
    void SetQuality(GraphicsQuality quality);
    // Keeps and applies a text size in percent (one of UIText::kTextScalePercents; others are ignored).
    void SetTextScale(int percent);

    // The language the game starts in: `flag` (--lang) when given, else the saved choice.
    static std::string StartLanguage(const std::string& flag);
    // The text size the game starts with: `flag` (--text-scale, not kept) when given, else the
    // saved choice; a saved value that is not a choice counts as 100.
    static int StartTextScale(std::optional<int> flag);
    // Both, applied: the active language and UIText::textScale.
    static void ApplyStart(const std::string& langFlag, std::optional<int> textScaleFlag);

private:
    void ShowChoices();
};

}  // namespace vd
