#include "progression/GameSettings.h"

#include "core/AppSystem.h"
#include "core/Services.h"
#include "frontend/AudioManager.h"
#include "frontend/VibrationHandler.h"
#include "progression/Preferences.h"

namespace vd {

void GameSettings::Awake() {
    if (!ClaimInstance()) return;
    Services::App().SetTargetFrameRate(kTargetFrameRate);
    const auto& prefs = Preferences::Instance();
    VibrationHandler::isOn = prefs.GetVibro();
    AudioManager::isSoundsOn = prefs.GetSound();
    AudioManager::isMusicOn = prefs.GetMusic();
    AudioManager::ControlSounds();
    AudioManager::ControlMusic();
}

}  // namespace vd
