/*
 * Turns the scene's model views into mesh instances for one frame. Begin sets the time and clears
 * the per-frame lists, Add runs once per view, and End must come last. Add poses and draws a model
 * at once and records where its hand is, but queues weapons, because the character holding one may
 * be added later. End then looks up each weapon's hand through the animator that both share.
 * Effects go through EffectParticles, timed by the object's showing, the game clock or the playing
 * clip.
 */
#include "platform/desktop/world/ModelDrawer.h"

#include <cmath>
#include <functional>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/GameObject.h"
#include "engine/ModelView.h"
#include "engine/animation/Animator.h"

namespace vd {
namespace {

constexpr std::string_view kEffectsFolder = "effects/";
constexpr std::string_view kWeaponsFolder = "weapons/";

// Folds the address's upper half into the lower. The seed holds for as long as the object stays at
// that address, so its particles keep their paths from frame to frame.
std::uint32_t SeedOf(const void* p) {
    const auto v = reinterpret_cast<std::uintptr_t>(p);
    return static_cast<std::uint32_t>(v ^ (v >> 32));
}

glm::vec4 Tinted(const glm::vec4& color, const glm::vec4& tint) { return color * tint; }

}  // namespace

void ModelDrawer::Begin(float now, const EffectParticles::View& view) {
    now_ = now;
    view_ = view;
    // Counted up before use, so real frames start at 1 and a lastFrame of 0 can mean never shown.
    ++frame_;
    hands_.clear();
    held_.clear();
}

float ModelDrawer::SecondsShown(const GameObject& object) {
    Showing& s = showing_[&object];
    // Last shown in frame 7, an effect goes on in frame 8 but starts over in frame 9. The test for
    // 0 is needed in frame 1, where a new entry would pass the first test as if it had been shown
    // just before.
    if (s.lastFrame + 1 < frame_ || s.lastFrame == 0) s.since = now_;  // shown again: it starts over
    s.lastFrame = frame_;
    return now_ - s.since;
}

void ModelDrawer::DrawEffect(const EffectDef& effect, const glm::mat4& origin, float seconds, std::uint32_t seed,
                             DrawSink& sink) {
    EffectParticles::Emit(effect, origin, seconds, seed, view_, sink);
}

void ModelDrawer::DrawModel(const ModelDef& model, const glm::mat4& world, const ModelPoser::Pose& pose,
                            const glm::vec4& tint, DrawSink& sink, std::vector<glm::mat4>* bonesOut) {
    // Without bonesOut the matrices stay in bones_ until the next such call; Add reads them there
    // right after drawing.
    std::vector<glm::mat4>& bones = bonesOut ? *bonesOut : bones_;
    ModelPoser::BoneMatrices(*model.skeleton, pose, bones);
    const glm::mat4 base = glm::scale(world, glm::vec3(model.scale));
    for (const PartDef& part : model.parts) {
        const glm::mat4& bone = bones[static_cast<size_t>(part.bone)];
        InstanceLook look;
        look.glow = part.glow;
        // Applied right to left: the part within its bone, the bone within the model, then the
        // model's scale and world place.
        sink.Add(part.mesh, base * bone * part.local, Tinted(part.color, tint), look);
    }
}

void ModelDrawer::Add(const ModelView& view, const GameObject& object, DrawSink& sink) {
    const std::string_view name = view.model;
    if (name.starts_with(kEffectsFolder)) {
        if (const EffectDef* effect = library_.Effect(name)) {
            DrawEffect(*effect, object.transform().LocalToWorld(), SecondsShown(object), SeedOf(&object), sink);
        }
        return;
    }
    const ModelDef* model = library_.Model(name);
    if (!model) return;
    const Animator* animator = object.GetComponentInParent<Animator>();
    if (name.starts_with(kWeaponsFolder)) {
        // Holds bare pointers, so the model, object and animator must stay alive until End.
        held_.push_back({model, &object, animator, view.tint, view.size});
        return;
    }
    glm::mat4 world = glm::scale(object.transform().LocalToWorld(), view.size);
    if (model->spin != 0.0f || model->bob != 0.0f) {
        // A phase from 0 to 6.27 radians, about a full turn: a seed of 1000 leaves 372, which is
        // 3.72.
        const float phase = static_cast<float>(SeedOf(&object) % 628u) * 0.01f;  // not every rune in step
        world = glm::translate(world, glm::vec3(0.0f, model->bob * std::sin(now_ * 2.0f + phase), 0.0f));
        world = glm::rotate(world, glm::radians(model->spin * now_), glm::vec3(0.0f, 1.0f, 0.0f));
    }
    ModelPoser::FromAnimator(*model->skeleton, animator, pose_);
    DrawModel(*model, world, pose_, view.tint, sink);
    const glm::mat4 scaled = glm::scale(world, glm::vec3(model->scale));
    // Must follow DrawModel, which fills bones_. The model's scale is included, so a held weapon
    // grows with its character.
    if (model->hand >= 0 && animator) hands_[animator] = scaled * bones_[static_cast<size_t>(model->hand)];
    for (const AttachedEffect& a : model->effects) {
        const glm::mat4 origin = glm::translate(scaled * bones_[static_cast<size_t>(a.bone)], a.at);
        // Runs on the game clock rather than SecondsShown, so an attached effect does not start
        // over when its object reappears.
        DrawEffect(*a.effect, origin, now_, SeedOf(&object), sink);
    }
    if (animator && !model->clipEffects.empty()) {
        const AnimatorStateInfo state = animator->GetCurrentAnimatorStateInfo();
        if (const auto it = model->clipEffects.find(state.clipName); it != model->clipEffects.end()) {
            // Time comes from the clip, keeping the effect in step with the movement: 0.5 of a 0.8
            // second clip is 0.4 seconds in.
            DrawEffect(*it->second, scaled, state.normalizedTime * state.length, SeedOf(&object), sink);
        }
    }
    if (model->shadow > 0.0f) {
        // a soft dark spot on the ground under the feet, lying flat
        const glm::vec3 feet = object.transform().position();
        glm::mat4 m = glm::translate(glm::mat4(1.0f), feet + glm::vec3(0.0f, kShadowLift, 0.0f));
        m = glm::rotate(m, glm::radians(-90.0f), glm::vec3(1.0f, 0.0f, 0.0f));
        // Doubled because the shadow is given as a radius and the quad is scaled by its full
        // width: 0.4 at scale 1 makes a spot 0.8 metres across.
        m = glm::scale(m, glm::vec3(2.0f * model->shadow * model->scale));
        InstanceLook look;
        look.soft = true;
        sink.Add(MeshKind::Quad, m, glm::vec4(0.0f, 0.0f, 0.0f, kShadowAlpha * view.tint.a), look);
    }
}

void ModelDrawer::End(DrawSink& sink) {
    ModelPoser::Pose rest;
    for (const Held& h : held_) {
        glm::mat4 world;
        // A weapon with no animator above it, or whose character recorded no hand this frame,
        // falls through to its own transform.
        if (const auto it = h.animator ? hands_.find(h.animator) : hands_.end(); it != hands_.end()) {
            world = it->second * h.model->grip;  // in the hand of the character that holds it
        } else {
            world = h.object->transform().LocalToWorld();
        }
        // Weapons are drawn in their skeleton's rest pose whatever the holder is playing.
        ModelPoser::Sample(*h.model->skeleton, ModelPoser::kRestClip, 0.0f, rest);
        DrawModel(*h.model, glm::scale(world, h.size), rest, h.tint, sink);
    }
    // forget effects that were not shown this frame for a while, so the map stays small
    std::erase_if(showing_, [this](const auto& entry) { return entry.second.lastFrame + 2 < frame_; });
}

}  // namespace vd
