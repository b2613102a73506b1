#pragma once
// One fighter in the arena, the player's own or a bot: it takes its numbers from a fighter
// record, moves through its navigation agent, plays its animations, swings its weapon, casts up
// to three abilities, picks up runes and chests, takes in-match perks, and dies (a bot then
// sinks away and goes back to the pool). The damage and healing rules of blows, abilities,
// bleeding and the zone are operations of this class too.
//
// Every fighter object is a copy of the fighter template and carries, besides this part: the
// Character body with its Animator, a NavMeshAgent, a Rigidbody (kinematic except during a
// push), a CapsuleCollider on the layer "Character", AbilitiesImpact, PlayerUi,
// CharacterSounds, the target sensor and the ReusableFx effects.
//
// Rhythms: Update moves and animates; LateUpdate runs regeneration, bleeding and zone damage.
// A pooled body counts as dead until Init.

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "combat/Rune.h"
#include "combat/SessionPerk.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Sequence.h"

namespace vd {

class AbilitiesImpact;
class Ability;
class Animator;
class ArenaController;
class Camera;
class CapsuleCollider;
class Character;
class Collider;
class CharacterSounds;
class DebugShape;
class GameObject;
class NavMeshAgent;
class PlayerInfo;
class PlayerUi;
class ReusableFx;
class Rigidbody;
struct AnimationEvent;

class Player : public Component {
public:
    // ---- tags and animation parameters ----
    static constexpr const char* kPlayerTag = "Player";  // the human player's fighter
    static constexpr const char* kBotTag = "Bot";
    static const int MoveSpeedMultiplyer;    // "MoveSpeed" (float): run animation speed
    static const int AttackSpeedMultiplyer;  // "AttackSpeed" (float): attack animation speed
    static const int IsRun;                  // "IsRun" (bool)
    static const int IsStun;                 // "IsStun" (bool)
    static const int Attack;                 // "Attack" (trigger)
    static const int DanceTrigger;           // "Dance" (trigger)
    static const int Death;                  // "Death" (trigger)

    // ---- fixed rules ----
    static constexpr int kMaxAbilities = 3;                // ability slots
    static constexpr float kRunAnimationBaseSpeed = 5.0f;  // world units per second at run speed 1
    static constexpr float kMinRunAnimationSpeed = 0.01f;  // "MoveSpeed" floor
    static constexpr float kMaxRunAnimationSpeed = 10.0f;  // "MoveSpeed" cap
    static constexpr float kMaxAgentSpeed = 10.0f;         // world units per second
    static constexpr float kHasteSpeedFactor = 2.0f;       // speed under the haste rune
    static constexpr std::int32_t kDamageRuneFactor = 2;   // blow damage under the damage rune
    static constexpr std::int32_t kCriticalFactor = 2;     // blow damage of a critical
    static constexpr float kRuneDuration = 8.0f;           // seconds a damage or haste rune lasts
    static constexpr float kMinorHealShare = 0.2f;         // share of max health a minor heal rune gives
    static constexpr float kComboStep = 0.15f;             // blow damage added per combo step, share of base
    static constexpr float kHitSphereBackOffset = 0.8f;    // world units the blow sphere's centre sits behind its reach
    static constexpr float kPushBackForce = 600.0f;        // push-back force per unit of direction
    static constexpr float kPushBackTime = 0.2f;           // seconds the body moves freely after a hit
    static constexpr std::int32_t kBleedTicks = 6;         // a bleeding's tick is its amount / this
    static constexpr std::int32_t kMinBleedTick = 1;       // a small bleeding still ticks this much, so it ends
    static constexpr float kDotInterval = 0.5f;            // seconds between bleeding ticks, at least
    static constexpr float kZoneDamageInterval = 0.5f;     // seconds between zone damage ticks, at least
    static constexpr float kZoneDamageShare = 0.03f;       // share of max health one zone tick takes
    static constexpr std::int32_t kMinZoneDamage = 1;      // zone damage per tick, at least
    static constexpr float kReviveUnbreakableTime = 2.0f;  // seconds without blow or ability damage after a revive
    static constexpr float kDisappearDelay = 2.0f;         // seconds a fallen bot lies before sinking
    static constexpr float kSinkDuration = 1.0f;           // seconds of sinking
    static constexpr float kSinkDepth = -2.0f;             // world y the body sinks towards

    // ---- editor-set parts (filled by the fighter template) ----
    Ref<CharacterSounds> sounds;   // the fighter's sounds
    Ref<DebugShape> circle;        // the ground circle; its colour is the record's colour
    std::string healPotion;        // template of the heal rune a fallen bot leaves behind
    Ref<ReusableFx> blood;         // hit effect
    Ref<ReusableFx> levelUp;       // level-up effect
    Ref<ReusableFx> stunned;       // stun effect
    Ref<ReusableFx> yellowUp;      // chest pickup effect
    Ref<ReusableFx> greenUp;       // heal rune and revive effect
    Ref<ReusableFx> redUp;         // vampirism heal effect
    Ref<ReusableFx> damageRune;    // damage rune glow: blows do double damage while it shows
    Ref<ReusableFx> hasteRune;     // haste rune glow: double speed while it shows
    std::array<std::string, kMaxAbilities> testAbilities;  // ability templates every fighter gets at Init; empty = none

    // ---- parts found on the object ----
    Ref<vd::Character> character;               // the body
    Ref<vd::AbilitiesImpact> abilitiesImpact;   // status effects
    Ref<vd::PlayerUi> playerUi;                 // bars, plate and floating numbers
    Ref<vd::ArenaController> arenaController;   // the match controller on the parent object

    // ---- bleeding, zone, protection ----
    Ref<Player> dotResponsible;       // the fighter whose bleeding runs on this one; empty for none
    std::int32_t dotAmount = 0;       // bleeding damage still to come, <= 0 when none
    std::int32_t dotTick = 0;         // bleeding damage per tick, >= 0
    float lastDot = 0.0f;             // game-clock seconds of the last bleeding tick
    bool IsOutOfZone = false;         // standing outside the shrinking safe zone
    float lastZoneDamage = 0.0f;      // game-clock seconds of the last zone damage
    bool isUnbreakable = false;       // takes no blow or ability damage
    bool allowRegeneration = true;    // passed to the record's regeneration
    float dmgMod = 1.0f;              // factor on blow damage taken, > 0
    float admgMod = 1.0f;             // factor on ability damage taken, > 0
    float stunMod = 1.0f;             // factor on stun durations suffered, >= 0
    std::deque<Ref<Ability>> abilityQueue;  // abilities whose cast animation runs, release pending

    // ---- state ----
    Ref<NavMeshAgent> Agent;          // moves the fighter on the walkable mesh
    std::shared_ptr<PlayerInfo> Info; // the fighter record; empty while pooled
    Ref<GameObject> FocusTarget;      // the nearest target the sensor sees; empty for none
    bool IsRunning = false;           // the fighter is moving
    bool IsDead = true;               // dead (a pooled body counts as dead)
    bool IsDancig = false;            // dancing the victory dance
    std::vector<Ref<Ability>> Abilities;  // the fighter's ability copies, at most kMaxAbilities, in order of gain

    Player();
    ~Player() override;

    void Awake() override;
    void Update() override;
    void LateUpdate() override;

    // ---- set-up ----
    // Makes this (pooled) body into the fighter of `info`: place, tag, agent, UI, abilities.
    // The factors scale blow damage, ability damage and stuns this fighter suffers.
    void Init(std::shared_ptr<PlayerInfo> info, float dmgMod, float admgMod, float stunMod);
    // Name plate, bars and ground circle from the record.
    void SetupUi();

    // ---- control ----
    void AnimateMove(bool value);
    void Focus(GameObject* target);
    // Starts a swing unless stunned.
    bool UseAttack();
    // Animation events of the held weapon's swings.
    void Hit(int combo);
    void ResetHit();
    void Step();
    void UseAbility(int index);
    // Animation event of an ability's cast: releases the pending ability.
    void CastAbility();
    // The cooldown fraction of a slot, 0 (ready) to 1; 1 for an empty slot.
    float AbilityCooldown(int index) const;
    // Adds an ability copy already bound to this fighter, while it holds fewer than three.
    void AddAbility(Ability* ability);
    void AddPerk(const SessionPerk& perk);
    void AddBonusPerk();
    // Full heal (the advert heal).
    void Heal();
    void ApplyRune(Rune::Type type);
    void PickUpChest();
    void LevelUp();
    void Dance();
    void StopDancing();
    // Death; `who` is the killer or null. The second argument is not used.
    void Die(Player* who, Player* whom = nullptr);
    // Revival of the player's fighter.
    void Revive();

    // ---- damage and healing ----
    // The melee blow: every fighter and chest in the blow's sphere is hit.
    void DealDamage(int combo);
    // Damage from `from` (always present) before this fighter's modifiers; returns the damage
    // dealt, 0 if none. Abilities pass isCritical false, isAbility true and a zero direction.
    std::int32_t TakeDamage(Player* from, std::int32_t value, bool isCritical, bool isAbility, glm::vec3 pushBack);
    // Starts the push-back sequence along `dir` (zero: no movement).
    void PushBack(glm::vec3 dir);
    // Heals this fighter by its vampirism share of `value`.
    void Vampirism(std::int32_t value);
    void Heal(std::int32_t value);
    // Starts a bleeding of `damage` in all from `from` (replacing a running one).
    void Bleed(Player* from, std::int32_t damage);
    // One bleeding tick.
    void Dot();
    // One zone damage tick.
    void ZoneDamage();

    // ---- queries ----
    // The human player's fighter (tag "Player").
    bool IsHumanPlayer() const;
    bool IsStunned() const;
    // The damage or haste rune glow is shown now.
    bool HasDamageRune() const;
    bool HasHasteRune() const;
    // The reach of this fighter's blow: the record's AttackRadius, or the fighter data's
    // blowReach when the record has none. Bots judge "in reach" by it too.
    float BlowReach() const;
    // Movement speed now: record speed x status effects, doubled under the haste rune.
    float EffectiveMoveSpeed() const;
    // The body's animation state machine (null without a body).
    Animator* animator() const;

private:
    void FindArenaController();
    // Ends a running bleeding without a tick.
    void StopBleeding();
    // Destroys the held ability copies and any pending cast.
    void DropAbilities();
    void OnAnimationEvent(const AnimationEvent& event);
    void SetBodyActive(bool active);
    void AddAbilityCopy(Ability* ability);
    void UpdateZone();
    Sequence PushBackSequence(glm::vec3 dir);
    Sequence Disappearance();
    Sequence Unbreakable();

    Ref<Rigidbody> body_;                 // the physics body
    Ref<CapsuleCollider> bodyCollider_;   // the body collider on the layer "Character"
    Ref<Camera> camera_;                  // the main camera the dance faces, looked up when needed
    std::vector<Collider*> blowResults_;  // colliders one blow reaches (reused, valid during DealDamage)
};

}  // namespace vd
