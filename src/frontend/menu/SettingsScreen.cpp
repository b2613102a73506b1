#include "frontend/menu/SettingsScreen.h"

#include "core/Managers.h"
#include "engine/SceneManager.h"
#include "engine/ui/UiSlider.h"
#include "frontend/AudioManager.h"
#include "frontend/UiSoundsManager.h"
#include "frontend/menu/MenuSceneBuilder.h"
#include "progression/Language.h"
#include "progression/Preferences.h"

namespace vd {

void SettingsScreen::Show() {
    Activate(true);
    if (UiSlider* s = soundsVolume.get()) s->SetValue(AudioManager::SoundsVolume());
    if (UiSlider* s = musicVolume.get()) s->SetValue(AudioManager::MusicVolume());
}

void SettingsScreen::SetLanguage(const std::string& code) {
    if (UiSoundsManager* s = UiSoundsManager::Instance()) s->Click();
    if (code == Language::ISO()) return;
    Preferences::Instance().SetLanguage(code);
    Language::SetOverride(code);
    // Every manager reads its state back from the save on its next use, the texts included.
    Managers::ResetAll();
    SceneManager::LoadScene(MenuSceneBuilder::kName);
}

std::string SettingsScreen::StartLanguage(const std::string& flag) {
    return flag.empty() ? Preferences::Instance().GetLanguage() : flag;
}

}  // namespace vd
