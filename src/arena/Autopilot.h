#pragma once
// Plays the player's fighter without a human, through the same controls a human has: it tilts
// the joystick, presses the attack and ability buttons and taps upgrade cards. It decides from
// what the screen shows: the fighters and runes in view, its own health bar, the buttons'
// cooldown overlays and the cards on the upgrade panel.
//
// Each frame, walking round walls along the walkable mesh:
// - hurt, it walks to a heal rune in view; badly hurt with an opponent close, or pressed by
//   several while not at full strength, it backs away;
// - a damage or haste rune close by is worth the detour;
// - otherwise it goes for the opponent in view that is cheapest to finish, nearness weighed
//   against the health bar shown over it and against the crowd standing round it (one in a
//   group only when it is weak or the fighter is near full health); else a chest in view; else,
//   with a group in view close by, it steps back from it, or holds its ground and lets the
//   fight come.
// An expert also watches the opponents' swings: one winding up a blow that would reach it, it
// steps back out of that blow's reach before it lands, and comes back in when it has passed.
// Close to its opponent it turns to face it. It presses attack when the blow would land (in
// swing reach, facing it) and an ability when that ability would hit: a bolt or a lunge when
// the opponent stands in its line and reach, a strike in front when it is in the strike's
// reach, a whirl or a trap when opponents are round it, a war cry when a fight is at hand. (The
// novice presses attack in reach and the first ready ability in cast reach, facing or not.)
// An open upgrade panel gets a tap after a short look: the ability or perk it likes best, and,
// fitted to its equipment, the perks that stack with what its weapon already has (a chance to
// crit, bleed or heal on hits; on-hit perks for a fast weapon, damage for a slow one) and the
// abilities that suit its weapon's pace (the tuning lists the mechanics per pace, best first:
// strikes and whirls lead for both, a war cry rides higher on a fast weapon's many blows).
// Tuning: assets/autopilot.json.

#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "arena/PlayerInput.h"
#include "engine/Ref.h"

namespace vd {

class ArenaController;
class Camera;
class GameObject;
class Player;
class PlayerInfo;
class SessionUpgrades;

class Autopilot final : public PlayerInput {
public:
    static constexpr const char* kResource = "autopilot.json";
    static constexpr const char* kNovice = "novice";
    static constexpr const char* kAverage = "average";  // the default
    static constexpr const char* kExpert = "expert";
    // The skill levels, weakest first.
    static std::vector<std::string> Skills();

    struct Tuning {
        float swingDistance = 1.8f;    // world units: presses attack with an opponent or chest this near
        float castDistance = 5.0f;     // world units: presses an ability with an opponent this near
        float hurtHealth = 0.7f;       // health bar fill 0..1 below which it looks for a heal rune
        float fleeHealth = 0.5f;       // health bar fill 0..1 below which it backs away from opponents
        float dangerDistance = 4.0f;   // world units: opponents this near press the fighter
        int crowdedThreats = 2;        // this many pressing opponents make it back away unless healthy
        float braveHealth = 0.9f;      // health bar fill 0..1 from which it takes on a crowd
        float engageDistance = 5.0f;   // world units: a healthy opponent further off is not gone after
        float weakHealth = 0.5f;       // an opponent's health bar fill below which it is gone after anywhere in view
        float fleeDistance = 6.0f;     // world units: how far ahead it plans a retreat
        float runeDetour = 6.0f;       // world units: a damage or haste rune this near is fetched first
        float healthWeight = 1.0f;     // how much an opponent's full health bar adds to its distance cost (x distance)
        float pickDelay = 0.75f;       // seconds it looks at an open upgrade panel before tapping
        float replanInterval = 0.25f;  // seconds between two route plans
        float cornerReached = 0.4f;    // world units: a route corner this near counts as reached
        bool keepInZone = true;        // stays inside a league arena's shrinking safe zone
        float zoneMargin = 1.5f;       // world units: how far inside the safe zone's edge it keeps
        float groupRadius = 3.0f;      // world units: opponents this near one another stand together
        int groupSize = 3;             // this many opponents standing together are a group
        float groupWeight = 0.5f;      // how much each opponent round a target adds to its cost (x cost)
        float groupDistance = 7.0f;    // world units: a group this near makes it step back when idle
        bool aim = true;               // presses attack and abilities only when they would hit
        float aimAngle = 25.0f;        // degrees: facing within this of an opponent counts as aimed
        float bodyRadius = 0.5f;       // world units: how wide a fighter's body is taken to be
        float dashReach = 6.0f;        // world units: how far a lunge is taken to carry
        bool dodge = false;            // steps out of reach of a blow an opponent in view winds up at it
        float dodgeMargin = 0.4f;      // world units beyond the blow's reach it steps to
        bool fitCards = true;          // fits the card choice to its equipment
        float fitBonus = 2.5f;         // preference places a card gains when it suits the equipment
        float fastAttackSpeed = 1.15f; // an attack speed from which on-hit perks suit the weapon
        float slowAttackSpeed = 0.95f; // an attack speed below which damage suits the weapon
        std::vector<std::string> perkPreference;     // perk analytics names, most wanted first
        std::vector<std::string> abilityPreference;  // ability keys, most wanted first (others after)
        // Ability mechanics ("Range", "Melee", ...) that suit a fast and a slower weapon, best first.
        std::vector<std::string> fastWeaponMechanics;
        std::vector<std::string> slowWeaponMechanics;

        // The tuning from content at a skill level (kNovice, kAverage or kExpert; empty is
        // kAverage): the top-level fields, then the level's entry under "skills". Defaults for a
        // missing file or field (logged).
        static Tuning Load(std::string_view skill = {});
    };

    explicit Autopilot(Tuning tuning = Tuning::Load());

    void Read(const PlayerController& control, PlayerCommand& command) override;

    // The card to tap on an open panel: the preferred ability or perk; ties go to the first.
    // With the fighter's record (and fitCards), the equipment's fit counts too.
    int ChooseCard(const SessionUpgrades& picker, const PlayerInfo* self = nullptr) const;
    const Tuning& tuning() const { return tuning_; }

private:
    // Where to go now and what is there.
    struct Goal {
        glm::vec3 position{0.0f};
        const Player* opponent = nullptr;  // the opponent standing there (swing and cast)
        bool chest = false;                // a chest stands there (swing)
        bool dodge = false;                // stepping out of a blow's reach (no swing, no cast)
    };
    // Opponents in view this frame.
    std::vector<glm::vec3> seen_;
    // The nearest rune in view that passes `wanted`, within `radius`; false when none.
    // The safe zone as it stands now (inactive where the arena has none shrinking).
    struct SafeArea {
        bool active = false;
        glm::vec3 centre{0.0f};
        float radius = 0.0f;  // the safe radius less the tuning's margin
        bool Holds(const glm::vec3& p) const;
    };
    SafeArea SafeAreaOf(const ArenaController& arena) const;

    template <typename Wanted>
    bool NearestRune(const ArenaController& arena, const Camera* camera, const glm::vec3& from, float radius,
                     Wanted wanted, glm::vec3& position) const;

    Goal ChooseGoal(const Player& self, float healthFill);
    // A blow an opponent in view is winding up that would catch the fighter where it stands:
    // the middle of the blow's reach and how far round it it reaches; false when none.
    bool IncomingBlow(const ArenaController& arena, const Camera* camera, const Player& self, glm::vec3& centre,
                      float& reach) const;
    // True when the ability on button `slot` would hit `target` (or the opponents in view) now.
    bool WouldHit(const Player& self, int slot, const Player& target) const;
    // True when the fighter faces `p` within the aim angle.
    bool Faces(const Player& self, const glm::vec3& p) const;
    // The number of opponents in view within groupRadius of `p`, `p` itself not counted.
    int CrowdAround(const glm::vec3& p) const;
    glm::vec3 Steer(const glm::vec3& from, const glm::vec3& goal);
    ArenaController* Arena(const Player& self);
    const Camera* View();

    Tuning tuning_;
    Ref<ArenaController> arena_;          // the match, found through the fighter's parent
    Ref<Camera> camera_;                  // the main camera: what is in view
    std::vector<Ref<GameObject>> chests_; // the arena's chests (an opened one drops out)
    bool chestsFound_ = false;            // chests_ has been filled
    std::vector<glm::vec3> route_;        // corners of the current route, start first
    std::size_t nextCorner_ = 0;          // index into route_ of the corner walked to
    glm::vec3 routeGoal_{0.0f};           // where the current route leads
    float nextPlan_ = 0.0f;               // game-clock seconds of the next route plan
    bool dodging_ = false;                // the last frame's goal was a dodge
    float panelSeenAt_ = -1.0f;           // game-clock seconds the open panel was first seen; < 0: closed
};

}  // namespace vd
