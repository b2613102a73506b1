/*
 * Copies the saved vibration, sound and music switches into static flags when the component wakes.
 * The two Control calls take no arguments, so they come after the flags are set.
 */
#include "progression/GameSettings.h"

#include "core/AppSystem.h"
#include "core/Format.h"
#include "core/Log.h"
#include "core/Services.h"
#include "frontend/AudioManager.h"
#include "frontend/VibrationHandler.h"
#include "progression/Preferences.h"

namespace vd {
namespace {

constexpr const char* kGameSettingsLog = "settings";

const char* OnOff(bool on) { return on ? "on" : "off"; }

}  // namespace

void GameSettings::Awake() {
    // A later copy stops here, before it could overwrite the flags or the frame rate a second
    // time.
    if (!ClaimInstance()) return;
    Services::App().SetTargetFrameRate(kTargetFrameRate);
    const auto& prefs = Preferences::Instance();
    VibrationHandler::isOn = prefs.GetVibro();
    AudioManager::isSoundsOn = prefs.GetSound();
    AudioManager::isMusicOn = prefs.GetMusic();
    AudioManager::ControlSounds();
    AudioManager::ControlMusic();
    Log::Info(kGameSettingsLog, Format("frame rate {0}; sound {1}, music {2}, vibration {3}", kTargetFrameRate,
                                   OnOff(AudioManager::isSoundsOn), OnOff(AudioManager::isMusicOn),
                                   OnOff(VibrationHandler::isOn)));
}

}  // namespace vd
