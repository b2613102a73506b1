#pragma once
// Gives the chests and rune spots of a built arena scene their logic: every object with a
// ChestSpot gets a Chest, every RuneSpot gets a RunePlacement. Call it once after the arena
// builder has made the scene (it also registers the rune and chest templates).

namespace vd {

class World;

class ArenaPickups {
public:
    // Returns how many chests and rune spots were equipped, for the caller's log.
    struct Result {
        int chests = 0;
        int runeSpots = 0;
    };
    static Result Attach(World& world);
};

}  // namespace vd
