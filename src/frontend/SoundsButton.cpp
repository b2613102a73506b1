/*
 * Flips the sound setting and carries it to the sprite, the saved preferences, the mixer, the
 * music and the analytics. A click changes the shared AudioManager flags first, because the later
 * steps read them.
 */
#include "frontend/SoundsButton.h"

#include "core/Analytics.h"
#include "core/Services.h"
#include "engine/GameObject.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "frontend/AudioManager.h"
#include "frontend/MusicManager.h"
#include "progression/Preferences.h"
#include "progression/RankManager.h"

namespace vd {

void SoundsButton::Start() {
    if (!img) img = Ref<UiImage>(GetComponent<UiImage>());
    // The handler holds a Ref, so a click after this component is gone is ignored.
    if (UiButton* button = GetComponent<UiButton>()) button->onClick.Add([self = Ref<SoundsButton>(this)] {
        if (self) self->OnBtnClick();
    });
    Show(AudioManager::isSoundsOn);
}

void SoundsButton::Show(bool isOn) {
    shown_ = isOn ? on : off;
    if (UiImage* image = img.get()) image->sprite = shown_;
}

void SoundsButton::OnBtnClick() {
    AudioManager::isSoundsOn = !AudioManager::isSoundsOn;
    // Copied rather than flipped, so the two cannot drift apart: sounds on with music off becomes
    // both off.
    AudioManager::isMusicOn = AudioManager::isSoundsOn;
    Show(AudioManager::isSoundsOn);
    Preferences& prefs = Preferences::Instance();
    prefs.SetSound(AudioManager::isSoundsOn);
    prefs.SetMusic(AudioManager::isMusicOn);
    // Both mixer parameters follow the one switch; the music stops or starts again at once.
    AudioManager::ControlSounds();
    AudioManager::ControlMusic();
    // Needs the new isMusicOn, which decides between stopping and playing.
    if (MusicManager* music = MusicManager::Instance()) music->ControlMusic();
    // The rank goes out plus one, so rank 0 is reported as account level 1.
    Services::AnalyticsService().Report(
        AnalyticsEvent{kEvent, {}}
            .Add("sounds", std::int64_t{AudioManager::isSoundsOn ? 1 : 0})
            .Add("account_level", static_cast<std::int64_t>(RankManager::Instance().Rank()) + 1));
}

}  // namespace vd
