/*
 * Works out how a sound in the arena is heard and plays it. Read builds a template from content
 * data and forces its values into range; Place turns a position and a camera into gain and pan,
 * relying on those ranges; PlayAt joins the two for the main camera.
 */
#include "frontend/SoundEmitter.h"

#include <algorithm>

#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>

#include "core/ContentFieldReader.h"
#include "core/Services.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "frontend/AudioManager.h"

namespace vd {

SoundEmitter SoundEmitter::Read(const nlohmann::json& node, const std::string& where, std::vector<std::string>& errors) {
    SoundEmitter e;
    ContentFieldReader f(node, where, errors);
    if (!node.is_object()) {
        f.Fail("must be an object of volume, minDistance, maxDistance and panWidth");
        return e;
    }
    f.Real("volume", e.volume);
    f.Real("minDistance", e.minDistance);
    f.Real("maxDistance", e.maxDistance);
    f.Real("panWidth", e.panWidth);
    e.volume = std::clamp(e.volume, 0.0f, 1.0f);
    // The minimum is settled first because the maximum is raised to it: minDistance 50 with the
    // default maxDistance 40 gives 50 for both.
    e.minDistance = std::max(0.0f, e.minDistance);
    e.maxDistance = std::max(e.minDistance, e.maxDistance);
    e.panWidth = std::clamp(e.panWidth, 0.0f, 1.0f);
    return e;
}

VoicePlacement SoundEmitter::Place(const glm::vec3& position, const Camera* listener) const {
    VoicePlacement p;
    p.position = position;
    p.gain = volume;
    if (!listener) return p;
    const Transform& ear = listener->transform();
    const float distance = glm::distance(ear.position(), position);
    if (distance >= maxDistance) {
        p.gain = 0.0f;
    } else if (distance > minDistance) {
        // With volume 1 and distances 5 and 40, a sound 22.5 away gets 1 - 17.5 / 35 = 0.5. The
        // divisor is above zero here, since the distance lies strictly between the two limits.
        p.gain = volume * (1.0f - (distance - minDistance) / (maxDistance - minDistance));
    }
    const glm::vec3 view = listener->WorldToViewportPoint(position);
    float side;
    if (view.z > 0.0f) {
        side = 2.0f * view.x - 1.0f;  // -1 at the screen's left edge, 1 at its right edge
    } else {
        const glm::vec3 right = ear.rotation() * glm::vec3(1.0f, 0.0f, 0.0f);
        // Behind the camera the screen position is no guide, so the sound goes fully to the side
        // it lies on.
        side = glm::dot(position - ear.position(), right) >= 0.0f ? 1.0f : -1.0f;
    }
    // A point at viewport x 0.75 has side 0.5, and panWidth 0.8 makes that a pan of 0.4.
    p.pan = panWidth * std::clamp(side, -1.0f, 1.0f);
    return p;
}

AudioVoice SoundEmitter::PlayAt(std::string_view clip, const glm::vec3& position) const {
    if (clip.empty()) return kNoVoice;
    // Sent even when too far away to be heard: the provider skips silent voices, a recording keeps them.
    return Services::Audio().Play(clip, AudioManager::kSoundsGroup, Place(position, Camera::main()));
}

}  // namespace vd
