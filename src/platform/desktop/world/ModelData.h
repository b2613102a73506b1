#pragma once
// The procedural models as the renderer keeps them, read from assets/models/: skeletons with
// their pose clips, models made of parts on bones, and particle effects. Plain records.
//
//   skeletons/<name>.json  {"bones": [{"name", "parent", "offset": [x,y,z]}],
//                           "clips": {"<clip>": {"loop": bool, "keys": [{"t": 0..1,
//                                     "bones": {"<bone>": [pitch, yaw, roll] degrees}, "lift": metres}]}},
//                           "aliases": {"<clip>": "<clip it moves like>"}}
//   characters|weapons|props/<name>.json
//                          {"skeleton": "<name>" (none: one root bone), "base": "<model>" (its parts
//                           first), "scale": s, "hand": "<bone>", "grip": {"at", "turn"},
//                           "palette": {"<name>": [r,g,b,a]}, "spin": deg/s, "bob": metres, "shadow": metres,
//                           "parts": [{"bone", "shape": box|sphere|cylinder|cone|ring|quad|tube,
//                                      "size": [x,y,z], "at": [x,y,z], "turn": [deg x,y,z],
//                                      "color": "<palette name>" or [r,g,b,a], "glow": 0..1}],
//                           "effects": [{"effect": "<name>", "bone", "at"}],
//                           "clipEffects": {"<clip>": "<effect name>"},
//                           "hide": ["<name of a base part>"]}
//   effects/<name>.json    {"emitters": [EmitterDef fields]}
//
// Axes: +y up, +z the model's front, +x its right; metres; a model stands on its origin.

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace vd {

enum class MeshKind { Box, Sphere, Cylinder, Cone, Ring, Quad, Tube, Capsule };

struct BoneDef {
    std::string name;
    int parent = -1;             // index of an earlier bone, -1 for the root
    glm::vec3 offset{0.0f};      // metres from the parent's joint, at rest
};

struct ClipKey {
    float t = 0.0f;                    // 0..1 of the clip
    std::vector<glm::vec3> turns;      // per bone, degrees about x, y, z
    float lift = 0.0f;                 // metres the whole body rises (negative: sinks)
};

struct ClipDef {
    bool loop = false;
    std::vector<ClipKey> keys;  // by t, at least one
};

struct SkeletonDef {
    std::vector<BoneDef> bones;
    std::map<std::string, ClipDef, std::less<>> clips;
    int Find(const std::string& name) const {
        for (size_t i = 0; i < bones.size(); ++i) {
            if (bones[i].name == name) return static_cast<int>(i);
        }
        return -1;
    }
};

struct PartDef {
    std::string name;            // optional: a derived model may hide a base's part by name
    int bone = 0;
    MeshKind mesh = MeshKind::Box;
    glm::mat4 local{1.0f};       // in the bone's space: at, turn, size
    glm::vec4 color{1.0f};       // linear RGBA
    std::string colorName;       // a palette colour of the model (resolved into color), or empty
    float glow = 0.0f;           // 0 lit .. 1 self-lit
};

struct EmitterDef {
    enum class Kind { Burst, Loop, Ring, Orbit, Streak };
    Kind kind = Kind::Burst;
    MeshKind mesh = MeshKind::Quad;  // quads face the camera
    int count = 8;
    float life = 0.5f;               // seconds a particle lives (a ring: one growth)
    glm::vec4 color{1.0f}, colorEnd{1.0f, 1.0f, 1.0f, 0.0f};
    glm::vec2 size{0.2f, 0.1f};      // metres at birth and at death
    glm::vec2 speed{1.0f, 2.0f};     // metres per second, min and max
    glm::vec3 direction{0.0f, 1.0f, 0.0f};
    float spread = 180.0f;           // degrees around the direction
    float gravity = 0.0f;            // metres per second squared along +y
    float radius = 0.0f;             // metres: where particles start around the origin (orbit: its radius)
    float height = 0.0f;             // metres: orbit and streak height spread
    float turnSpeed = 0.0f;          // degrees per second (orbit)
    glm::vec3 at{0.0f};              // metres from the effect's origin
    float glow = 1.0f;
};

struct EffectDef {
    std::vector<EmitterDef> emitters;
    float Duration() const {  // seconds until every burst has died (loops run on)
        float d = 0.0f;
        for (const EmitterDef& e : emitters) d = std::max(d, e.life);
        return d;
    }
};

struct AttachedEffect {
    const EffectDef* effect = nullptr;
    int bone = 0;
    glm::vec3 at{0.0f};
};

struct ModelDef {
    const SkeletonDef* skeleton = nullptr;  // never null once loaded (a one-bone skeleton at least)
    std::vector<PartDef> parts;
    float scale = 1.0f;
    int hand = -1;                 // bone that holds a weapon, -1: none
    glm::mat4 grip{1.0f};          // a weapon: from the hand to the weapon's origin
    float spin = 0.0f;             // degrees per second about +y (runes)
    float bob = 0.0f;              // metres up and down (runes)
    float shadow = 0.0f;           // metres: radius of the soft shadow under it, 0: none
    std::vector<AttachedEffect> effects;                              // always playing
    std::map<std::string, const EffectDef*, std::less<>> clipEffects;  // played with a clip
    std::map<std::string, glm::vec4, std::less<>> palette;  // a derived model's colours replace its base's
};

}  // namespace vd
