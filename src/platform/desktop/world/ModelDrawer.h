#pragma once
// Draws the world's ModelViews: characters and props posed from their animators, weapons in
// the hands that hold them, soft shadows under what stands, and effects from the moment their
// objects are shown. It reads the scene and keeps only what drawing needs between frames (when
// each effect started to show); it changes nothing in the game.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "platform/desktop/world/DrawSink.h"
#include "platform/desktop/world/EffectParticles.h"
#include "platform/desktop/world/ModelLibrary.h"
#include "platform/desktop/world/ModelPoser.h"

namespace vd {

class Animator;
class GameObject;
class ModelView;

class ModelDrawer {
public:
    static constexpr float kShadowLift = 0.015f;  // metres above the feet the shadow lies
    static constexpr float kShadowAlpha = 0.45f;

    ModelLibrary& library() { return library_; }

    // Starts a frame at game time `now` seen with `view`.
    void Begin(float now, const EffectParticles::View& view);
    // One active ModelView on an active object.
    void Add(const ModelView& model, const GameObject& object, DrawSink& sink);
    // Draws what waited for the frame's poses (weapons in hands) and forgets effects not seen.
    void End(DrawSink& sink);

    // A model at `world` with `pose` (used by the gallery and the menus too).
    void DrawModel(const ModelDef& model, const glm::mat4& world, const ModelPoser::Pose& pose, const glm::vec4& tint,
                   DrawSink& sink, std::vector<glm::mat4>* bonesOut = nullptr);

private:
    struct Held {
        const ModelDef* model;
        const GameObject* object;
        const Animator* animator;
        glm::vec4 tint;
        glm::vec3 size;
    };
    struct Showing {
        float since = 0.0f;          // game time it was first seen shown
        std::uint64_t lastFrame = 0;  // frame it was last seen
    };

    float SecondsShown(const GameObject& object);
    void DrawEffect(const EffectDef& effect, const glm::mat4& origin, float seconds, std::uint32_t seed, DrawSink& sink);

    ModelLibrary library_;
    EffectParticles::View view_;
    float now_ = 0.0f;
    std::uint64_t frame_ = 0;
    std::unordered_map<const GameObject*, Showing> showing_;
    std::unordered_map<const Animator*, glm::mat4> hands_;  // this frame's hand of each posed character
    std::vector<Held> held_;
    ModelPoser::Pose pose_;
    std::vector<glm::mat4> bones_;
};

}  // namespace vd
