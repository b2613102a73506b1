#pragma once
// An active skill a fighter learns during a match. Every ability is a content object (a
// registered template "Ability/<descriptionKey>", built from assets/abilities.json) carrying
// this component, its Modificator components and a main-effect child. A fighter gets its own
// copy (CreateCopy) and binds it with Init(caster).
//
// Rhythms: Update runs the cooldown and the cast timers; FixedUpdate runs the impact tests of
// the mechanic while the impact window is open. Projectile flights, dash pushes and hit-effect
// returns are timed sequences on the ability object.

#include <deque>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "combat/AbilityRange.h"
#include "combat/Mechanics.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Sequence.h"

namespace vd {

class Camera;
class Collider;
class GameObject;
class Player;
class Transform;

class Ability : public Component {
public:
    static constexpr const char* kTemplatePrefix = "Ability/";  // template name = prefix + descriptionKey
    static constexpr int kHitFxPoolSize = 5;                    // hit effects of one ability shown at once, at most
    static constexpr float kGlobalCooldown = 0.5f;              // seconds every other ability waits after a use
    static constexpr float kCooldownReadyThreshold = 0.01f;     // seconds; at or below this the cooldown snaps to 0
    static constexpr float kAuraPulseInterval = 0.5f;           // seconds between two aura pulses
    static constexpr float kDashForcePerDistance = 100.0f;      // push force per unit of `distance`

    // ---- content parameters (set from content, never changed at run time) ----
    Mechanics mechanic = Mechanics::Melee;
    float damage = 0.0f;             // multiplier of the caster's current damage, >= 0
    float distance = 0.0f;           // Range: travel in world units; Dash: push strength (force = distance x 100)
    bool passThroughWalls = false;   // Range: the projectile flies on through walls
    bool passThroughPlayers = false; // Range: the projectile flies on after hitting a fighter
    float duration = 0.0f;           // seconds, >= 0: impact window of one cast (Range: travel time; Dash: free movement)
    float cooldown = 1.0f;           // seconds, > 0: time between uses
    AbilityRange range;              // the hit volume around the main effect's centre
    float mainFxDuration = 0.0f;     // seconds, >= 0: the main effect shows this long; the cast ends then
    float hitFxDuration = 2.0f;      // seconds, >= 0: one hit effect shows this long
    Ref<GameObject> mainFx;          // child effect object; its position is the centre of the hit volume
    std::string hitFx;               // template name of the hit effect; empty for none
    std::string animationTrigger;    // trigger fired on the caster's animator when the ability is used
    std::string icon;                // sprite name for the ability button and the upgrade card
    std::string descriptionKey;      // localisation key of the description; also the ability's identity
    std::string templateName;        // the template this object was built from ("Ability/<key>")

    // ---- run-time state of one ability object ----
    std::deque<Ref<GameObject>> hitFxPool;  // ready copies of hitFx, at most kHitFxPoolSize
    Ref<Player> caster;                     // the owner, set by Init
    float lastAuraImpact = 0.0f;            // game-clock seconds of the last aura pulse (not reset by a cast)
    float ttlImpact = 0.0f;                 // seconds left in the impact window
    float ttlFx = 0.0f;                     // seconds left of the main effect
    bool stopMove = false;                  // per cast: the projectile has stopped
    bool hitTheWall = false;                // per cast: the projectile touched a wall
    bool buffDone = false;                  // per cast: the buff has been applied
    std::vector<const Player*> affected;    // per cast: fighters already hit (compared, never dereferenced)
    float cooldownValue = 0.0f;             // seconds left of the current cooldown, 0..cooldown
    float cooldownMod = 1.0f;               // scale of the current cooldown period, for the fill display

    // Fraction of the current cooldown period still to run: 1 just after use, 0 when ready.
    float CooldownValue() const;

    // Binds this copy to its caster: sets `caster`, Disable(), then CreatePool(). Once per copy.
    Ability* Init(Player* player);
    // Builds a fresh copy of this ability's template under `parent` (null when the template is
    // unknown). The copy is not bound yet: call Init on it.
    Ability* CreateCopy(Transform* parent = nullptr) const;
    // Makes kHitFxPoolSize hidden copies of hitFx under the ability object and queues them.
    void CreatePool();
    // Starts the full cooldown.
    void Enqueue();
    // The global cooldown: at least kGlobalCooldown seconds left afterwards.
    void Gcd();
    // Starts one cast.
    void Cast();
    // Shows the main effect and opens the impact window and the effect timer.
    void Enable();
    // Hides the main effect and brings the object back under the caster at its position.
    void Disable();
    // One impact test of the hit volume: true when any fighter took the hit in this step. Every
    // landed hit shows a hit effect; `rememberAffected` keeps the fighters hit out of the rest
    // of the cast (an aura pulse does not).
    bool Impact(bool rememberAffected);
    // Once per cast: the modifiers act on the caster itself.
    void Buff();
    // Shows one pooled hit effect on `target` when it is on screen and a copy is ready.
    void ApplyHitFx(Transform& target);
    // True when the main camera sees the point (viewport 0 < x < 1, 0 < y < 1, z > 0).
    bool TargetOnScreen(const glm::vec3& point) const;

    // Timed parts of a cast.
    void ApplyRangeMechanic();
    void ApplyDashMechanic();
    // A trap is laid where it was cast: it stays there, under the caster's parent, for the cast.
    void ApplyTrapMechanic();
    Sequence Shoot(glm::vec3 destination);
    Sequence Dash(glm::vec3 dir);
    Sequence BackToPool(Ref<GameObject> effect, float time);

    // The centre of the hit volume now (the main effect's position, else the object's).
    glm::vec3 Centre() const;
    // The facing of the hit volume now (the main effect's rotation, else the object's): the
    // capsule's axis turns with it.
    glm::quat Facing() const;

    void Update() override;
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    void StopProjectile();

    glm::vec3 hitFxLocalPosition_{0.0f};          // local position the hit-effect template gives its object
    std::vector<Ref<GameObject>> hitFxCopies_;    // every pooled copy, lent or not
    std::vector<const Player*> triedThisStep_;    // fighters tried in the current impact test
    std::vector<Collider*> overlaps_;             // the current impact test's colliders (kept to avoid allocations)
    SequenceId flight_ = 0;                       // the running projectile flight, 0 for none
    mutable Ref<Camera> camera_;                  // the main camera, looked up again once it is gone
};

}  // namespace vd
