#pragma once
// A template of a positional sound source (the player's fighter, bots, chests): how loud it is
// and how it fades with the distance from the camera, which hears the arena. A sound placed at a
// world position gets a gain (full inside minDistance, falling linearly to nothing at
// maxDistance) and a left/right pan from where the point shows on the screen.

#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>
#include <nlohmann/json_fwd.hpp>

#include "core/Audio.h"

namespace vd {

class Camera;

struct SoundEmitter {
    float volume = 1.0f;        // 0..1 inside minDistance
    float minDistance = 5.0f;   // world units from the camera heard at full volume, >= 0
    float maxDistance = 40.0f;  // world units from the camera beyond which nothing is heard, >= minDistance
    float panWidth = 0.8f;      // 0..1: how far to the side a sound at the screen's edge pans

    // Reads the fields present in `node` (others keep their defaults), clamped to their ranges;
    // a field of the wrong kind keeps its default and adds a line naming `where` and the field.
    static SoundEmitter Read(const nlohmann::json& node, const std::string& where, std::vector<std::string>& errors);

    // Where a sound at `position` is heard from a camera (none: full volume, centred).
    VoicePlacement Place(const glm::vec3& position, const Camera* listener) const;
    // Plays `clip` at `position` in the "Sounds" group, heard from the main camera.
    AudioVoice PlayAt(std::string_view clip, const glm::vec3& position) const;
};

}  // namespace vd
