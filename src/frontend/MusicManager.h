#pragma once
// Plays the music: one track at a time on its own source, looping. The lobby track plays in the
// menus, the battle track from the start of a match through the arena. While music is off a
// new track only becomes the current one; switching music on plays it from its start.

#include <string>

#include "engine/SurvivingComponent.h"

namespace vd {

class MusicManager : public SurvivingComponent<MusicManager> {
public:
    void Awake() override;

    // Makes the lobby or battle track the current one; with music on, plays it from its start.
    void PlayLobbyMusic();
    void PlayBattleMusic();
    // Music off: stops the source. Music on: sets the current track on it and plays it from its start.
    void ControlMusic();

    const std::string& clip() const { return clip_; }  // the current track; empty before the first
    bool isPlaying() const { return playing_; }

private:
    void SetTrack(const std::string& track);

    std::string clip_;
    bool playing_ = false;
};

}  // namespace vd
