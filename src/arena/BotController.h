#pragma once
// Drives a fighter that is not the player's. Three timed loops decide, and the frame acts:
// - the dispersion loop re-draws the aiming offset every 0.5..1 s;
// - the destination loop hands the agent its destination every 0.2 s;
// - the decision loop (every 0.1 s) picks a rune worth taking within reach, else the nearest
//   living opponent offset by the aiming offset, else the world origin;
// - each frame the bot swings and casts the first ready ability when its focus is within its
//   reach, animates its run, and spends at most one pending level-up choice (abilities on the
//   1st, 3rd and 5th choice while it holds at most two, random perks otherwise).
// It drives the fighter through the same operations the player's buttons use.

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Sequence.h"

namespace vd {

class Ability;
class ArenaController;
class Player;
class Rune;

class BotController : public Component {
public:
    static constexpr float kMinDispersionInterval = 0.5f;  // seconds between two aiming offsets, at least
    static constexpr float kMaxDispersionInterval = 1.0f;  // seconds, at most
    static constexpr float kDestinationDelay = 0.5f;       // seconds before the first destination is given
    static constexpr float kDestinationInterval = 0.2f;    // seconds between two destinations
    static constexpr float kDecisionInterval = 0.1f;       // seconds between two decisions
    static constexpr float kRuneInterestRadius = 10.0f;    // world units: runes nearer than this are considered
    static constexpr float kHealRuneHealthRatio = 0.8f;    // heal runes interest a bot below this share of health
    static constexpr int kPredefinedAbilities = 3;         // abilities a bot plans to learn

    Ref<vd::ArenaController> arenaController;  // on the parent object
    Ref<vd::Player> player;                    // the bot's own fighter
    glm::vec3 dispersionVector{0.0f};          // current aiming offset, world units, |v| <= dispersion
    glm::vec3 destination{0.0f};               // where the bot walks, world position
    std::int32_t dispersion = 0;               // aiming offset radius, world units, >= 0
    bool isNearVoidZone = false;               // the zone-border sensor touched the zone's edge
    std::int32_t upgrades = 0;                 // level-up choices taken since the last Init, >= 0
    std::vector<Ref<Ability>> predefineAbilities;  // registry abilities this bot learns, in order (up to 3)
    SequenceId calculateDispersion = 0;        // the running loops (0: not running)
    SequenceId setDestination = 0;
    SequenceId decision = 0;

    void Start() override;
    void Update() override;

    // Restarts the bot: no choices taken, fresh loops.
    void Init();
    // The zone-border sensor reports contact with the zone's edge.
    void NearVoidZone();

    // ---- decisions, public for tests ----
    // The nearest of `runes` worth taking for `self`: it exists, lies nearer than
    // kRuneInterestRadius, and a heal rune only while health is below kHealRuneHealthRatio.
    // Ties go to the first. Null when none.
    static vd::Rune* RuneOfInterest(const std::vector<Ref<vd::Rune>>& runes, const vd::Player& self);
    // The nearest living fighter of `players` other than `self`; ties go to the first. Null when none.
    static vd::Player* NearestOpponent(const std::vector<Ref<vd::Player>>& players, const vd::Player& self);
    // True when the ability slot's remaining fraction is over (|fraction| <= smallest float).
    static bool IsReady(float cooldownFraction);
    // True when the choice counted from 0 is an ability choice for a fighter holding `abilities`.
    static bool IsAbilityChoice(std::int32_t choice, int abilities);

private:
    void Decide();
    void SelfUpgrade();
    Sequence DispersionLoop();
    Sequence DestinationLoop();
    Sequence DecisionLoop();
};

}  // namespace vd
