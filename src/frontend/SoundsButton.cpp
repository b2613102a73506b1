#include "frontend/SoundsButton.h"

#include "core/Analytics.h"
#include "core/Services.h"
#include "frontend/AudioManager.h"
#include "frontend/MusicManager.h"
#include "progression/Preferences.h"
#include "progression/RankManager.h"

namespace vd {

void SoundsButton::Start() { sprite = AudioManager::isSoundsOn ? on : off; }

void SoundsButton::OnBtnClick() {
    AudioManager::isSoundsOn = !AudioManager::isSoundsOn;
    AudioManager::isMusicOn = AudioManager::isSoundsOn;
    sprite = AudioManager::isSoundsOn ? on : off;
    Preferences& prefs = Preferences::Instance();
    prefs.SetSound(AudioManager::isSoundsOn);
    prefs.SetMusic(AudioManager::isMusicOn);
    // Both mixer parameters follow the one switch; the music stops or starts again at once.
    AudioManager::ControlSounds();
    AudioManager::ControlMusic();
    if (MusicManager* music = MusicManager::Instance()) music->ControlMusic();
    Services::AnalyticsService().Report(
        AnalyticsEvent{kEvent, {}}
            .Add("sounds", std::int64_t{AudioManager::isSoundsOn ? 1 : 0})
            .Add("account_level", static_cast<std::int64_t>(RankManager::Instance().Rank()) + 1));
}

}  // namespace vd
