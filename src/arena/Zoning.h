#pragma once
// The safe zone of a league arena. It starts to shrink once every fighter of the arena has been
// placed (Activate); fighters farther from its centre (this object's position) than half the
// width along x of the safe collider's bounds take zone damage. Once per frame while active:
//
//   rate  = kFastRate above startScale, else speed      (scale units per second)
//   scale = clamp(scale - frame time x rate, endScale, kFullScale)
//   safeZone's local scale = (scale, 1, scale)
//
// With the defaults the zone goes from 1 to 0.15 in 34 seconds and stays there; a scene with
// startScale 0.5 first drops from 1 to 0.5 in 5 seconds, then to 0.15 in 14 seconds. The
// safe collider is a child of safeZone (or on it), so it shrinks with it, and so does the
// "VoidBorder" ring that marks the edge for the bots' zone-border sensors.
//
// While it shrinks it reports its scale to the match trace once a second of game time; it
// reports its activation too.

#include <cstdint>
#include <optional>

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace vd {

class BoxCollider;
class Collider;
class GameObject;

class Zoning : public Component {
public:
    static constexpr float kFastRate = 0.1f;          // scale units per second above startScale
    static constexpr float kFullScale = 1.0f;         // the largest scale
    static constexpr float kTraceInterval = 1.0f;     // seconds of game time between two scale reports

    // ---- scene-set ----
    Ref<GameObject> safeZone;      // the visible safe area; its x and z scale follow `scale`
    Ref<Collider> safeCollider;    // its bounds give the safe radius; shrinks with safeZone
    float speed = 0.025f;          // scale units per second at or below startScale, >= 0
    float startScale = 1.0f;       // the scale above which the zone shrinks at kFastRate, 0..1
    float endScale = 0.15f;        // the smallest scale, 0..1

    // ---- state ----
    float scale = 1.0f;     // the current scale, endScale..kFullScale
    bool isActive = false;  // the zone is shrinking

    void Update() override;

    // The match controller's calls: start shrinking (every fighter has been placed), freeze at
    // the current scale (the round is over), and hide the whole zone (the player leaves for the
    // bonus stage).
    void Activate();
    void Stop();
    void Hide();

    Collider* SafeCollider() const;
    // The safe radius: half the width along x of the safe collider's bounds now, or none without
    // a safe collider. Every fighter asks once a frame, so it is worked out again only when the
    // collider's pose or size changed.
    std::optional<float> SafeRadius() const;

    // One frame's shrinking of `scale` over `deltaTime` seconds (the rule above).
    float NextScale(float current, float deltaTime) const;

private:
    float sinceReport_ = 0.0f;    // seconds shrunk since the last scale report
    float reportedScale_ = 1.0f;  // the scale last reported (or at activation)
    // The last safe radius, and the box collider, pose version and settings it came from.
    mutable const BoxCollider* radiusOf_ = nullptr;
    mutable std::uint64_t radiusPose_ = 0;
    mutable glm::vec3 radiusCenter_{0.0f};
    mutable glm::vec3 radiusSize_{0.0f};
    mutable float radius_ = 0.0f;
};

}  // namespace vd
