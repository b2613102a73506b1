/*
 * Applies the choices made on the settings screen and highlights the current ones. Quality and
 * text size take effect in place, while a new language resets the managers and loads the menu
 * scene again. ApplyStart sets language and text size from start flags or, without them, from the
 * saved preferences.
 */
#include "frontend/menu/SettingsScreen.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "core/Managers.h"
#include "core/Services.h"
#include "engine/SceneManager.h"
#include "engine/ui/UIText.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSlider.h"
#include "frontend/AudioManager.h"
#include "frontend/UiSoundsManager.h"
#include "frontend/menu/MenuSceneBuilder.h"
#include "frontend/menu/MenuUiBuilder.h"
#include "progression/Language.h"
#include "progression/Preferences.h"

namespace vd {
namespace {

// Choices and preferences hold whole percents, UIText::textScale a factor: 125 becomes 1.25.
constexpr float kPercent = 100.0f;

void Click() {
    if (UiSoundsManager* s = UiSoundsManager::Instance()) s->Click();
}

bool IsTextScaleChoice(int percent) {
    return std::find(std::begin(UIText::kTextScalePercents), std::end(UIText::kTextScalePercents), percent) !=
           std::end(UIText::kTextScalePercents);
}

// Recolours every button, so the old mark goes as the new one comes. If no value equals `chosen`,
// none is highlighted.
template <typename T>
void Mark(const std::vector<SettingsScreen::Choice<T>>& choices, T chosen) {
    for (const auto& c : choices) {
        if (UiImage* image = c.look.get()) image->color = c.value == chosen ? MenuLook::kButton : MenuLook::kSecondary;
    }
}

}  // namespace

void SettingsScreen::Show() {
    Activate(true);
    if (UiSlider* s = soundsVolume.get()) s->SetValue(AudioManager::SoundsVolume());
    if (UiSlider* s = musicVolume.get()) s->SetValue(AudioManager::MusicVolume());
    ShowChoices();
}

void SettingsScreen::ShowChoices() {
    Mark(qualityChoices, Services::Graphics().Quality());
    // Rounded rather than cut off, so a factor that a float holds slightly too low still matches
    // its whole percent.
    Mark(textScaleChoices, static_cast<int>(std::lround(UIText::textScale * kPercent)));
}

void SettingsScreen::SetLanguage(const std::string& code) {
    Click();
    // Choosing the current language again ends here and spares the reset and the scene load.
    if (code == Language::ISO()) return;
    // Has to come before the reset, since the managers then read their state back from the save.
    Preferences::Instance().SetLanguage(code);
    Language::SetOverride(code);
    // Every manager reads its state back from the save on its next use, the texts included.
    Managers::ResetAll();
    SceneManager::LoadScene(MenuSceneBuilder::kName);
}

void SettingsScreen::SetQuality(GraphicsQuality quality) {
    Click();
    Services::Graphics().SetQuality(quality);
    ShowChoices();
}

void SettingsScreen::SetTextScale(int percent) {
    Click();
    // A percentage that is not on the list is neither saved nor applied.
    if (!IsTextScaleChoice(percent)) return;
    Preferences::Instance().SetTextScale(percent);
    UIText::textScale = static_cast<float>(percent) / kPercent;  // every text shapes again at its next layout
    ShowChoices();
}

std::string SettingsScreen::StartLanguage(const std::string& flag) {
    return flag.empty() ? Preferences::Instance().GetLanguage() : flag;
}

int SettingsScreen::StartTextScale(std::optional<int> flag) {
    // A flag wins over the saved value even when it is not a valid choice: a flag of 110 gives the
    // full scale, not the saved one.
    const int percent = flag ? *flag : Preferences::Instance().GetTextScale();
    return IsTextScaleChoice(percent) ? percent : Preferences::kFullTextScale;
}

// Nothing is saved here, so a flag does not overwrite the player's own choice.
void SettingsScreen::ApplyStart(const std::string& langFlag, std::optional<int> textScaleFlag) {
    Language::SetOverride(StartLanguage(langFlag));
    UIText::textScale = static_cast<float>(StartTextScale(textScaleFlag)) / kPercent;
}

}  // namespace vd
