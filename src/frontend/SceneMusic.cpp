/*
 * Asks the music manager for the scene's track at scene start, and does nothing when either
 * manager is absent.
 */
#include "frontend/SceneMusic.h"

#include "frontend/AudioManager.h"
#include "frontend/MusicManager.h"

namespace vd {

void SceneMusic::Start() {
    MusicManager* music = MusicManager::Instance();
    const AudioManager* audio = AudioManager::Instance();
    if (!music || !audio) return;
    const std::string& wanted = track == Track::Lobby ? audio->lobbyMusic : audio->battleMusic;
    // Compares the chosen track, not whether it is playing.
    if (music->clip() == wanted) return;
    if (track == Track::Lobby) music->PlayLobbyMusic();
    else music->PlayBattleMusic();
}

}  // namespace vd
