/*
 * Keeps the current track and whether it plays, and drives the music source from them. Both Play
 * methods go through SetTrack, which records the track and leaves playing or stopping to
 * ControlMusic.
 */
#include "frontend/MusicManager.h"

#include "core/Audio.h"
#include "core/Log.h"
#include "core/Services.h"
#include "frontend/AudioManager.h"

namespace vd {

void MusicManager::Awake() { ClaimInstance(); }

void MusicManager::PlayLobbyMusic() {
    if (const AudioManager* audio = AudioManager::Instance()) SetTrack(audio->lobbyMusic);
}

void MusicManager::PlayBattleMusic() {
    if (const AudioManager* audio = AudioManager::Instance()) SetTrack(audio->battleMusic);
}

void MusicManager::SetTrack(const std::string& track) {
    if (track == clip_ && playing_) return;  // asked again for the track that plays: it keeps playing
    // Recorded even while music is off, so that ControlMusic has a track to play when it is
    // switched on.
    clip_ = track;
    if (AudioManager::isMusicOn) ControlMusic();
}

void MusicManager::ControlMusic() {
    if (!AudioManager::isMusicOn) {
        Services::Audio().StopMusic();
        playing_ = false;
        return;
    }
    if (clip_.empty()) return;  // no track chosen yet
    Services::Audio().PlayMusic(clip_);
    playing_ = true;
}

}  // namespace vd
