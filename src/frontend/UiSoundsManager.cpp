/*
 * Turns menu events into clips: the event methods take a clip from AudioManager and hand it to
 * PlayClip, and do nothing while there is no AudioManager.
 */
#include "frontend/UiSoundsManager.h"

#include "core/Services.h"
#include "frontend/AudioManager.h"

namespace vd {

void UiSoundsManager::Awake() { ClaimInstance(); }

void UiSoundsManager::Click() {
    if (AudioManager* a = AudioManager::Instance()) PlayClip(a->click);
}
void UiSoundsManager::Play() {
    if (AudioManager* a = AudioManager::Instance()) PlayClip(a->play);
}
void UiSoundsManager::SelectMode() {
    if (AudioManager* a = AudioManager::Instance()) PlayClip(a->selectMode);
}
void UiSoundsManager::Upgrade() {
    if (AudioManager* a = AudioManager::Instance()) PlayClip(a->upgrade);
}
void UiSoundsManager::SelectCharacter() {
    // Checked here as well as in PlayClip, because the random clip would otherwise be picked
    // before PlayClip could refuse it.
    if (!AudioManager::isSoundsOn) return;
    if (AudioManager* a = AudioManager::Instance()) PlayClip(a->SelectCharacter());
}
void UiSoundsManager::SelectWeapon() {
    if (!AudioManager::isSoundsOn) return;
    if (AudioManager* a = AudioManager::Instance()) PlayClip(a->SelectWeapon());
}

void UiSoundsManager::PlayClip(const std::string& clip) {
    // An empty clip returns before the Stop below, so a sound already playing goes on.
    if (!AudioManager::isSoundsOn || clip.empty()) return;
    AudioService& audio = Services::Audio();
    if (source_ != kNoVoice) audio.Stop(source_);
    source_ = audio.Play(clip, AudioManager::kSoundsGroup, VoicePlacement{});
}

}  // namespace vd
