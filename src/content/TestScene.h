#pragma once
// "TestScene": a small lit scene to check the frame loop and the renderer without any game
// content: a floor, walls (one see-through), a sphere bobbing in Update, a box hopping every
// half second from a timed sequence, a capsule walking a circle and a main camera.

#include <string>

namespace vd {

class World;

class TestScene {
public:
    static constexpr const char* kName = "TestScene";

    // Registers the scene with SceneManager (safe to call more than once).
    static void Register();
    // Builds the scene's objects into `world`.
    static void Build(World& world);
};

}  // namespace vd
