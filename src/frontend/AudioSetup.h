#pragma once
// Puts the audio of a scene in place: the "Audio" object with the audio manager, the music
// manager and the menus' sound manager (the first scene's copy survives; a later scene's copy
// removes itself), and the scene's own track.
//
//   AudioSetup::AddTo(world, SceneMusic::Track::Battle);  // an arena scene's builder

#include "frontend/SceneMusic.h"

namespace vd {

class GameObject;
class World;

class AudioSetup {
public:
    static constexpr const char* kObjectName = "Audio";
    static constexpr const char* kMusicObjectName = "SceneMusic";

    // The surviving audio object (created in `world` unless one survives already).
    static void AddManagers(World& world);
    // The managers, then an object that switches to `track` when the scene starts.
    static void AddTo(World& world, SceneMusic::Track track);
    // A match is started from the menu: the mode-select sound, and the music switches to the
    // battle track (which keeps playing through the arena scene).
    static void MatchStarts();
};

}  // namespace vd
