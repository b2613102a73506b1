#include "frontend/AudioManager.h"

#include "core/Audio.h"
#include "core/Services.h"

namespace vd {

void AudioManager::Awake() { ClaimInstance(); }

void AudioManager::ControlSounds() {
    Services::Audio().SetGroupVolume(kSoundsGroup, isSoundsOn ? kOnDecibels : kOffDecibels);
}

void AudioManager::ControlMusic() {
    Services::Audio().SetGroupVolume(kMusicGroup, isMusicOn ? kOnDecibels : kOffDecibels);
}

}  // namespace vd
