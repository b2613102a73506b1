#pragma once
// The track a scene plays when it is opened by itself: when the scene starts, the music manager
// switches to it unless it is the current track already (so a match started from the menu keeps
// the battle track it started, and the next arena of a zone does not start it again).

#include "engine/Component.h"

namespace vd {

class SceneMusic : public Component {
public:
    enum class Track { Lobby, Battle };

    Track track = Track::Lobby;

    void Start() override;
};

}  // namespace vd
