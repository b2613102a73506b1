/*
 * Plays a fighter in place of a human by filling a PlayerCommand from what the main camera shows.
 * Read asks ChooseGoal for one place to go, Steer for the direction along a navigation path, and
 * then decides on a swing, one ability and an upgrade card. ChooseGoal works down a fixed priority
 * list and returns at the first goal that applies. It also refills seen_, the positions of
 * opponents in view, which CrowdAround and WouldHit read, so it has to run before them. The route,
 * the panel timer and the found chests are kept between calls, and the numbers behind the
 * decisions come from a Tuning loaded from JSON.
 */
#include "arena/Autopilot.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "arena/ArenaController.h"
#include "arena/Player.h"
#include "arena/PlayerController.h"
#include "arena/PlayerInfo.h"
#include "arena/PlayerUi.h"
#include "arena/Zoning.h"
#include "combat/Ability.h"
#include "combat/Mechanics.h"
#include "combat/Rune.h"
#include "combat/SessionPerk.h"
#include "combat/SessionUpgrades.h"
#include "core/EnumHelper.h"
#include "core/JsonNumber.h"
#include "core/Log.h"
#include "core/Resources.h"
#include "engine/Camera.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshPath.h"
#include "engine/navigation/Navigation.h"

namespace vd {

namespace {

constexpr const char* kLogCategory = "autopilot";
constexpr const char* kChestTag = "Chest";
constexpr const char* kSwingTag = "Attack";   // the animation states of a swing
constexpr const char* kImpactEvent = "Hit";   // the swing clip's moment of impact

// Without a camera nothing counts as in view, so the autopilot finds no opponents, runes or chests
// and dodges nothing.
bool InView(const Camera* camera, const glm::vec3& point) { return camera && camera->IsOnScreen(point); }

// Height is ignored, and the square is kept so that callers can compare against a squared radius
// without a root.
float FlatDistanceSquared(const glm::vec3& a, const glm::vec3& b) {
    const glm::vec2 d(a.x - b.x, a.z - b.z);
    return glm::dot(d, d);
}

bool IsHealRune(Rune::Type type) { return type == Rune::Type::MinorHeal || type == Rune::Type::MajorHeal; }

// The rank of `name` in `preference` (its size when absent, so unknown names come last).
std::size_t RankOf(const std::vector<std::string>& preference, const std::string& name) {
    return static_cast<std::size_t>(std::find(preference.begin(), preference.end(), name) - preference.begin());
}

// Leaves the field untouched when the key is absent or its value does not fit. The "default" that
// is kept is therefore whatever the field already held: on the second pass in Tuning::Load that is
// the file's top-level value, not the one built into the struct.
template <typename T>
void ReadField(const nlohmann::json& doc, const char* key, T& field) {
    if (!doc.contains(key)) return;
    if constexpr (std::is_same_v<T, float>) {
        // A number beyond the float range cannot be converted; it counts as the wrong type.
        if (const auto v = JsonFloat(doc.at(key))) {
            field = *v;
            return;
        }
        Log::Warn(kLogCategory, std::string(Autopilot::kResource) + ": \"" + key + "\" is not a float; default kept");
        return;
    } else if constexpr (std::is_same_v<T, int>) {
        if (const auto v = JsonInt32(doc.at(key))) {
            field = *v;
            return;
        }
        Log::Warn(kLogCategory, std::string(Autopilot::kResource) + ": \"" + key + "\" is not a whole number; default kept");
        return;
    }
    // A conversion that throws does so before the assignment, so the field keeps its value and the
    // remaining fields are still read.
    try {
        field = doc.at(key).get<T>();
    } catch (const nlohmann::json::exception&) {
        Log::Warn(kLogCategory, std::string(Autopilot::kResource) + ": \"" + key + "\" has the wrong type; default kept");
    }
}

// Whether perk `m` suits the equipment behind `self`: it stacks with a chance the weapon already
// gives, an on-hit perk on a fast weapon, more damage on a slow one.
bool Suits(const PlayerInfo& self, SessionPerk::Modificator m, const Autopilot::Tuning& t) {
    using M = SessionPerk::Modificator;
    // The two thresholds may leave a gap: with slowAttackSpeed 0.9 and fastAttackSpeed 1.2, a
    // weapon at 1.0 is neither fast nor slow, so it gains no fit for Damage and needs a chance of
    // its own for the on-hit perks.
    const bool fast = self.AttackSpeed >= t.fastAttackSpeed;
    switch (m) {
        case M::CritChance: return self.CritChance > 0.0f || fast;
        case M::Bleed: return self.BleedChance > 0.0f || fast;
        case M::Vampirism: return self.Vampirism > 0.0f || fast;
        case M::Damage: return self.AttackSpeed < t.slowAttackSpeed;
        // These perks never earn the fit bonus; their place in perkPreference alone decides.
        case M::Health:
        case M::AttackSpeed:
        case M::MoveSpeed: return false;
    }
    return false;
}

}  // namespace

namespace {

// Runs once on the whole document and once more on a skill's entry, so a key has the same meaning
// in both places. A new tuning field needs its line here to be settable from the file.
void ReadFields(const nlohmann::json& doc, Autopilot::Tuning& t) {
    ReadField(doc, "swingDistance", t.swingDistance);
    ReadField(doc, "castDistance", t.castDistance);
    ReadField(doc, "hurtHealth", t.hurtHealth);
    ReadField(doc, "fleeHealth", t.fleeHealth);
    ReadField(doc, "dangerDistance", t.dangerDistance);
    ReadField(doc, "crowdedThreats", t.crowdedThreats);
    ReadField(doc, "braveHealth", t.braveHealth);
    ReadField(doc, "engageDistance", t.engageDistance);
    ReadField(doc, "weakHealth", t.weakHealth);
    ReadField(doc, "fleeDistance", t.fleeDistance);
    ReadField(doc, "runeDetour", t.runeDetour);
    ReadField(doc, "healthWeight", t.healthWeight);
    ReadField(doc, "pickDelay", t.pickDelay);
    ReadField(doc, "replanInterval", t.replanInterval);
    ReadField(doc, "cornerReached", t.cornerReached);
    ReadField(doc, "keepInZone", t.keepInZone);
    ReadField(doc, "zoneMargin", t.zoneMargin);
    ReadField(doc, "groupRadius", t.groupRadius);
    ReadField(doc, "groupSize", t.groupSize);
    ReadField(doc, "groupWeight", t.groupWeight);
    ReadField(doc, "groupDistance", t.groupDistance);
    ReadField(doc, "aim", t.aim);
    ReadField(doc, "aimAngle", t.aimAngle);
    ReadField(doc, "bodyRadius", t.bodyRadius);
    ReadField(doc, "dashReach", t.dashReach);
    ReadField(doc, "dodge", t.dodge);
    ReadField(doc, "dodgeMargin", t.dodgeMargin);
    ReadField(doc, "fitCards", t.fitCards);
    ReadField(doc, "fitBonus", t.fitBonus);
    ReadField(doc, "fastAttackSpeed", t.fastAttackSpeed);
    ReadField(doc, "slowAttackSpeed", t.slowAttackSpeed);
    ReadField(doc, "perkPreference", t.perkPreference);
    ReadField(doc, "abilityPreference", t.abilityPreference);
    ReadField(doc, "fastWeaponMechanics", t.fastWeaponMechanics);
    ReadField(doc, "slowWeaponMechanics", t.slowWeaponMechanics);
}

}  // namespace

std::vector<std::string> Autopilot::Skills() { return {kNovice, kAverage, kExpert}; }

// Builds the tuning in layers: the struct's own defaults, then the file's top-level fields, then
// the entry of the skill. A problem in the file is logged rather than thrown, so the caller gets a
// usable tuning either way.
Autopilot::Tuning Autopilot::Tuning::Load(std::string_view skill) {
    Tuning t;
    const std::optional<nlohmann::json> doc = Resources::LoadJson(kResource);
    if (!doc || !doc->is_object()) {
        Log::Warn(kLogCategory, std::string(kResource) + " could not be read; default tuning");
        return t;
    }
    ReadFields(*doc, t);
    // a skill level overrides what its entry under "skills" names; the rest stays as above
    const std::string level(skill.empty() ? kAverage : skill);
    // An absent "skills" object is passed over silently, whatever level was asked for; the warning
    // below is only for a level missing from an existing object.
    const auto skills = doc->find("skills");
    if (skills != doc->end() && skills->is_object()) {
        const auto entry = skills->find(level);
        if (entry != skills->end() && entry->is_object()) {
            ReadFields(*entry, t);
        } else if (level != kAverage) {
            // The average level may lack an entry without a warning, because the top-level fields
            // then serve as its tuning.
            Log::Warn(kLogCategory, std::string(kResource) + ": no skill \"" + level + "\"; the average tuning");
        }
    }
    return t;
}

Autopilot::Autopilot(Tuning tuning) : tuning_(std::move(tuning)) {}

// Adds its decisions to the command it is given and clears nothing in it. With no living fighter
// the command stays as the caller passed it, and the panel timer is reset so that a later panel
// gets its full delay.
void Autopilot::Read(const PlayerController& control, PlayerCommand& command) {
    const Player* self = control.Player.get();
    if (!self || self->IsDead) {
        panelSeenAt_ = -1.0f;
        return;
    }
    const float now = Time::time();

    // an open upgrade panel: look at it for a moment, then tap a card
    if (const SessionUpgrades* picker = control.upgradePicker.get(); picker && picker->shown) {
        // A negative time means that no panel is being looked at. With a pickDelay of 0.8, a panel
        // first seen at 10.0 gets its card at the first call from 10.8 on. The timer is then
        // reset, so a panel still open afterwards is waited on afresh. Movement and fighting below
        // carry on meanwhile.
        if (panelSeenAt_ < 0.0f) panelSeenAt_ = now;
        if (now - panelSeenAt_ >= tuning_.pickDelay) {
            command.card = ChooseCard(*picker, self->Info.get());
            panelSeenAt_ = -1.0f;
        }
    } else {
        panelSeenAt_ = -1.0f;
    }

    // A fighter without a UI counts as being at full health.
    const float healthFill = self->playerUi ? self->playerUi->healthFill : 1.0f;
    const Goal goal = ChooseGoal(*self, healthFill);
    const glm::vec3 from = self->transform().position();
    // Straight-line distance on the floor, not the length of the route.
    const float distance = std::sqrt(FlatDistanceSquared(from, goal.position));
    // a dodge is planned at once: the route to the last goal may lead into the blow
    if (goal.dodge && !dodging_) nextPlan_ = now;
    // Remembered so that only the first call of a dodge forces a new plan; while the dodge lasts,
    // the usual replan interval applies.
    dodging_ = goal.dodge;
    glm::vec3 direction = Steer(from, goal.position);
    // close to the opponent: turn to face it, the way a blow or a cast goes
    if (tuning_.aim && goal.opponent && distance <= tuning_.castDistance) {
        glm::vec3 d(goal.position.x - from.x, 0.0f, goal.position.z - from.z);
        // Replaces the route's direction, since the goal is the opponent's own position here. When
        // the two stand on the same spot there is no direction to take, and the one from Steer
        // stays.
        if (const float length = glm::length(d); length > std::numeric_limits<float>::epsilon()) direction = d / length;
    }
    command.horizontal = direction.x;
    command.vertical = direction.z;

    // Retreats, dodges and rune pickups set neither an opponent nor a chest, so the fighter does
    // not swing on the way.
    const bool inSwing = (goal.opponent || goal.chest) && distance <= tuning_.swingDistance;
    if (inSwing && (!tuning_.aim || Faces(*self, goal.position))) command.attack = true;
    if (!goal.opponent) return;
    // At most one ability is cast per call: the first slot whose button is ready and, when aiming,
    // whose ability would reach the opponent.
    for (int k = 0; k < PlayerController::kSlots; ++k) {
        const PlayerController::AbilityButton& button = control.abilityButtons[static_cast<std::size_t>(k)];
        if (!button.shown || !button.interactable) continue;
        if (tuning_.aim) {
            // Button k and the fighter's ability k are taken to be the same slot.
            if (!WouldHit(*self, k, *goal.opponent)) continue;
        } else if (distance > tuning_.castDistance) {
            // The distance is the same for each slot, so no later one could pass either.
            break;
        }
        command.abilities[static_cast<std::size_t>(k)] = true;
        break;
    }
}

// Tells whether `p` lies within aimAngle to either side of the fighter's heading, by comparing the
// dot product of two unit vectors with the angle's cosine. At an aimAngle of 60 the limit is 0.5,
// so a point 45 degrees off (about 0.71) passes and one 70 degrees off (about 0.34) does not.
bool Autopilot::Faces(const Player& self, const glm::vec3& p) const {
    const glm::vec3 from = self.transform().position();
    glm::vec2 to(p.x - from.x, p.z - from.z);
    const float length = glm::length(to);
    if (length <= tuning_.bodyRadius) return true;  // standing on it
    const glm::vec3 f = self.transform().forward();
    glm::vec2 facing(f.x, f.z);
    const float facingLength = glm::length(facing);
    // A forward vector pointing straight up or down has no heading on the floor to compare with.
    if (facingLength <= std::numeric_limits<float>::epsilon()) return false;
    return glm::dot(to / length, facing / facingLength) >= std::cos(glm::radians(tuning_.aimAngle));
}

// Counts the seen opponents within groupRadius of `p`, using the positions ChooseGoal gathered.
// `p` is normally one of those positions, so a distance of practically zero is left out to keep an
// opponent from counting itself.
int Autopilot::CrowdAround(const glm::vec3& p) const {
    int crowd = 0;
    const float r2 = tuning_.groupRadius * tuning_.groupRadius;
    for (const glm::vec3& q : seen_) {
        const float d = FlatDistanceSquared(p, q);
        if (d > std::numeric_limits<float>::epsilon() && d <= r2) ++crowd;
    }
    return crowd;
}

// Estimates from the ability's shape and the positions right now whether a cast would land. An
// empty or out-of-range slot answers no. It reads seen_, which is current here because a goal with
// an opponent is only returned after the list was refilled.
bool Autopilot::WouldHit(const Player& self, int slot, const Player& target) const {
    if (slot < 0 || slot >= static_cast<int>(self.Abilities.size())) return false;
    const Ability* ability = self.Abilities[static_cast<std::size_t>(slot)].get();
    if (!ability) return false;
    const glm::vec3 from = self.transform().position();
    const glm::vec3 at = target.transform().position();
    const float distance = std::sqrt(FlatDistanceSquared(from, at));
    // how far in front of the fighter the hit volume sits, and how far it reaches round its centre
    float ahead = 0.0f;
    // An effect placed behind the fighter counts as sitting at its centre.
    if (const GameObject* fx = ability->mainFx.get()) ahead = std::max(0.0f, fx->transform().localPosition().z);
    // For a volume stretched along Z the length adds to the radius. With radius 1, length 2 and
    // bodyRadius 0.5 the reach is 3.5; if the volume sits 1 ahead, a melee ability is cast up to a
    // distance of 4.5.
    float reach = ability->range.radius;
    if (!ability->range.sphere && ability->range.axis == AbilityRange::Direction::Z) reach += ability->range.length;
    reach += tuning_.bodyRadius;
    // Counts in a full circle round the fighter, whichever way it faces, and includes opponents
    // other than the chosen target.
    auto opponentsWithin = [&](float radius) {
        int n = 0;
        for (const glm::vec3& q : seen_) n += FlatDistanceSquared(from, q) <= radius * radius ? 1 : 0;
        return n;
    };
    switch (ability->mechanic) {
        case Mechanics::Range: {
            // a bolt flies straight ahead: the opponent within its flight, close to its line
            if (distance > ability->distance || !Faces(self, at)) return false;
            const glm::vec3 f = self.transform().forward();
            const glm::vec2 line = glm::normalize(glm::vec2(f.x, f.z));
            const glm::vec2 to(at.x - from.x, at.z - from.z);
            // The cross product with a unit vector gives the sideways distance from the line of
            // flight. For a heading of (0, 1) and an opponent at (0.5, 6) it is 0.5, which hits if
            // the bolt's radius and bodyRadius add up to at least that.
            const float across = std::abs(line.x * to.y - line.y * to.x);
            return across <= ability->range.radius + tuning_.bodyRadius;
        }
        case Mechanics::Dash:
            return distance <= tuning_.dashReach && Faces(self, at);
        case Mechanics::Melee:
            return distance <= ahead + reach && Faces(self, at);
        case Mechanics::Aura:
            return opponentsWithin(reach) > 0;
        case Mechanics::Trap:
            // laid underfoot: worth it with opponents pressing in
            return opponentsWithin(tuning_.dangerDistance) > 0;
        case Mechanics::Buff:
            // Needs no facing, only an opponent near enough to swing at.
            return distance <= tuning_.swingDistance;
    }
    return false;
}

// An inactive area holds every point, so callers need no separate check for a match without a
// zone.
bool Autopilot::SafeArea::Holds(const glm::vec3& p) const {
    return !active || FlatDistanceSquared(centre, p) <= radius * radius;
}

// Returns an inactive area when the tuning ignores the zone, when zoning is not active, or when
// the zone or its collider is missing.
Autopilot::SafeArea Autopilot::SafeAreaOf(const ArenaController& arena) const {
    SafeArea area;
    if (!tuning_.keepInZone || !arena.ActiveZoning) return area;
    const vd::Zoning* zone = arena.Zoning();
    const Collider* safe = zone ? zone->SafeCollider() : nullptr;
    if (!safe) return area;
    // the ring drawn on the floor: what the player sees of the zone
    area.active = true;
    area.centre = zone->transform().position();
    // The margin pulls the edge inwards so that the fighter turns back early: an extent of 10 with
    // a zoneMargin of 1.5 gives a radius of 8.5. A zone smaller than the margin shrinks to its
    // centre point rather than to a negative radius, whose square would look like a real one.
    area.radius = std::max(0.0f, safe->bounds().extents.x - tuning_.zoneMargin);
    return area;
}

// Finds the closest rune of a wanted type that is in view, inside the safe area and nearer than
// `radius`. `position` is written only when a rune is found, so a caller can pass its goal
// directly and go on to the next choice on false.
template <typename Wanted>
bool Autopilot::NearestRune(const ArenaController& arena, const Camera* camera, const glm::vec3& from, float radius,
                            Wanted wanted, glm::vec3& position) const {
    float best = radius * radius;
    bool found = false;
    const SafeArea safe = SafeAreaOf(arena);
    for (const Ref<Rune>& entry : arena.Runes) {
        const Rune* rune = entry.get();
        if (!rune || !wanted(rune->type)) continue;
        const glm::vec3 p = rune->transform().position();
        if (!InView(camera, p) || !safe.Holds(p)) continue;
        if (const float d = FlatDistanceSquared(from, p); d < best) {
            best = d;
            position = p;
            found = true;
        }
    }
    return found;
}

// Picks a single goal. Earlier checks outrank later ones, so moving a block changes the fighter's
// priorities: zone, dodge, healing, retreat, boosting runes, opponents, chests, then holding
// ground.
Autopilot::Goal Autopilot::ChooseGoal(const Player& self, float healthFill) {
    const Camera* camera = View();
    const glm::vec3 from = self.transform().position();
    constexpr float kAnywhere = std::numeric_limits<float>::max() / 4.0f;  // no radius limit (squared stays finite)
    Goal goal;
    const ArenaController* arena = Arena(self);
    if (!arena) return goal;
    const SafeArea safe = SafeAreaOf(*arena);
    if (!safe.Holds(from)) {
        // outside the safe zone (or at its edge): back in towards its centre before anything else
        goal.position = safe.centre;
        return goal;
    }

    if (tuning_.dodge) {
        glm::vec3 centre(0.0f);
        float reach = 0.0f;
        if (IncomingBlow(*arena, camera, self, centre, reach)) {
            // straight away from the blow's middle, to just beyond its reach
            glm::vec3 away(from.x - centre.x, 0.0f, from.z - centre.z);
            const float length = glm::length(away);
            // In the exact middle of the blow no direction leads away from it, so the fighter
            // steps backwards.
            away = length > std::numeric_limits<float>::epsilon() ? away / length : -self.transform().forward();
            const glm::vec3 out = centre + away * (reach + tuning_.dodgeMargin);
            // A way out that would leave the safe area is dropped, and the choice goes on as if no
            // blow were coming.
            if (safe.Holds(out)) {
                goal.position = glm::vec3(out.x, from.y, out.z);
                goal.dodge = true;
                return goal;
            }
        }
    }

    // A hurt fighter goes for a healing rune at any distance, as long as it is in view and in the
    // zone, even before backing away from opponents.
    if (healthFill < tuning_.hurtHealth && NearestRune(*arena, camera, from, kAnywhere, IsHealRune, goal.position)) return goal;

    // the opponents in view: the nearest one, the one cheapest to finish, and those close enough
    // to gang up on the fighter (with their middle)
    seen_.clear();
    // Gathering and judging are separate passes because CrowdAround needs all positions in seen_
    // before the first opponent is weighed.
    std::vector<const Player*> inView;
    for (const Ref<Player>& entry : arena->Players) {
        const Player* other = entry.get();
        if (!other || other == &self || other->IsDead) continue;
        const glm::vec3 p = other->transform().position();
        if (!InView(camera, p)) continue;
        seen_.push_back(p);
        inView.push_back(other);
    }
    const Player* nearest = nullptr;
    const Player* weakest = nullptr;
    float nearestDistance = std::numeric_limits<float>::max();
    float weakestCost = std::numeric_limits<float>::max();
    int threats = 0;
    glm::vec3 threatCentre(0.0f);
    const bool brave = healthFill >= tuning_.braveHealth;
    // CrowdAround leaves out the opponent itself, so a groupSize of 3 means two others near it.
    // The minimum of 1 keeps a lone opponent from counting as a group.
    const int groupSize = std::max(1, tuning_.groupSize - 1);  // others round an opponent that make a group
    for (const Player* other : inView) {
        const glm::vec3 p = other->transform().position();
        const float distance = std::sqrt(FlatDistanceSquared(from, p));
        const bool pressing = distance < tuning_.dangerDistance;
        // an opponent out in the zone's damage is left there unless it presses in
        if (!pressing && !safe.Holds(p)) continue;
        const float fill = other->playerUi ? other->playerUi->healthFill : 1.0f;
        // full-strength opponents further off are left to come (or to wear each other down)
        if (distance > tuning_.engageDistance && fill >= tuning_.weakHealth) continue;
        const int crowd = tuning_.groupWeight > 0.0f ? CrowdAround(p) : 0;
        // one standing in a group is gone after only when weak, pressing, or the fighter is fresh
        if (crowd >= groupSize && tuning_.groupWeight > 0.0f && !pressing && !brave && fill >= tuning_.weakHealth) {
            continue;
        }
        // Lower is better: distance, raised by remaining health and by company. With healthWeight
        // 1 and groupWeight 0.5, an opponent at distance 4 with half health and two others round
        // it costs 4 * 1.5 * 2 = 12, while a lone one at distance 10 with a tenth of its health
        // costs 11 and is chosen.
        const float cost = distance * (1.0f + tuning_.healthWeight * fill) * (1.0f + tuning_.groupWeight * static_cast<float>(crowd));
        if (distance < nearestDistance) {
            nearestDistance = distance;
            nearest = other;
        }
        if (pressing) {
            // Only opponents within dangerDistance count as threats; their summed positions are
            // divided by this count to get the middle to retreat from.
            ++threats;
            threatCentre += p;
        }
        if (cost < weakestCost) {
            weakestCost = cost;
            weakest = other;
        }
    }

    // There are two reasons to retreat: low health with anyone pressing in, or enough threats at
    // once while below braveHealth, which may be a much higher mark.
    const bool hurtAndPressed = healthFill < tuning_.fleeHealth && threats > 0;
    const bool outnumbered = threats >= tuning_.crowdedThreats && healthFill < tuning_.braveHealth;
    if (nearest && (hurtAndPressed || outnumbered)) {
        // back away from the opponents pressing in
        glm::vec3 away = from - threatCentre / static_cast<float>(threats);
        away.y = 0.0f;
        const float length = glm::length(away);
        // In the exact middle of the threats any direction will do, so a fixed one is taken.
        away = length > std::numeric_limits<float>::epsilon() ? away / length : glm::vec3(0.0f, 0.0f, 1.0f);
        // Measured from where the fighter stands now, so the goal keeps moving ahead of it for as
        // long as the reason to retreat holds.
        goal.position = from + away * tuning_.fleeDistance;
        if (!safe.Holds(goal.position)) {
            // a retreat stays inside the zone: along its edge, the side away from the pressure
            glm::vec3 rim = goal.position - safe.centre;
            rim.y = 0.0f;
            const float rimLength = glm::length(rim);
            if (rimLength > std::numeric_limits<float>::epsilon()) {
                // Pulls the point back onto the circle. With radius 10, a goal offset from the
                // centre by (9, 12), a length of 15, becomes (6, 8).
                goal.position = safe.centre + rim / rimLength * safe.radius;
            } else {
                goal.position = safe.centre;
            }
        }
        return goal;
    }
    // A boosting rune nearer than runeDetour is fetched before going after an opponent; one
    // further off is ignored.
    if (NearestRune(*arena, camera, from, tuning_.runeDetour,
                    [](Rune::Type t) { return t == Rune::Type::Damage || t == Rune::Type::Haste; }, goal.position)) {
        return goal;
    }
    // The opponent with the lowest cost, which need not be the one with the least health. Setting
    // goal.opponent is what allows Read to aim, swing and cast.
    if (weakest) {
        goal.position = weakest->transform().position();
        goal.opponent = weakest;
        return goal;
    }

    // The search by tag runs once, on the first call that gets this far, even if it finds nothing.
    // Chests that appear later are not noticed, and those gone or switched off are skipped in the
    // loop below.
    if (!chestsFound_) {
        chestsFound_ = true;
        for (GameObject* chest : self.world().FindGameObjectsWithTag(kChestTag)) chests_.emplace_back(chest);
    }
    float best = std::numeric_limits<float>::max();
    for (const Ref<GameObject>& entry : chests_) {
        const GameObject* chest = entry.get();
        if (!chest || !chest->activeInHierarchy()) continue;
        const glm::vec3 p = chest->transform().position();
        if (!InView(camera, p) || !safe.Holds(p)) continue;
        if (const float d = FlatDistanceSquared(from, p); d < best) {
            best = d;
            goal.position = p;
            goal.chest = true;
        }
    }
    if (goal.chest) return goal;
    goal.position = from;  // nothing worth the walk: hold the ground and let the fight come
    if (tuning_.groupWeight > 0.0f && !brave) {
        // unless a group stands close by: step back from its middle, staying inside the zone
        for (const glm::vec3& p : seen_) {
            if (CrowdAround(p) < groupSize) continue;
            const float d = std::sqrt(FlatDistanceSquared(from, p));
            if (d > tuning_.groupDistance) continue;
            glm::vec3 away(from.x - p.x, 0.0f, from.z - p.z);
            const float length = glm::length(away);
            if (length <= std::numeric_limits<float>::epsilon()) continue;
            // Steps back just far enough to stand at groupDistance: with 6 wanted and 4 now, the
            // goal lies 2 further away. The distance is taken from the first crowded opponent
            // found, and the loop ends there even if the step would leave the zone.
            const glm::vec3 back = from + away / length * (tuning_.groupDistance - d);
            if (safe.Holds(back)) goal.position = back;
            break;
        }
    }
    return goal;
}

// Looks for a swing whose impact is still to come and whose sphere already covers the fighter. Of
// several, the one whose centre is closest wins. `centre` and `reach` are meaningful only when it
// returns true.
bool Autopilot::IncomingBlow(const ArenaController& arena, const Camera* camera, const Player& self, glm::vec3& centre,
                             float& reach) const {
    const glm::vec3 from = self.transform().position();
    float nearest = std::numeric_limits<float>::max();
    bool found = false;
    for (const Ref<Player>& entry : arena.Players) {
        const Player* other = entry.get();
        if (!other || other == &self || other->IsDead || other->IsStunned()) continue;
        const glm::vec3 p = other->transform().position();
        if (!InView(camera, p)) continue;
        const Animator* animator = other->animator();
        if (!animator || !animator->controller()) continue;
        const AnimatorStateInfo swing = animator->GetCurrentAnimatorStateInfo();
        if (!swing.IsTag(kSwingTag)) continue;
        // the moment of impact in the swing's clip: still to come?
        float impact = -1.0f;
        for (const AnimatorState& state : animator->controller()->states()) {
            // The state info carries no clip events, so the state is looked up in the controller
            // by its name hash.
            if (state.nameHash != swing.nameHash) continue;
            for (const AnimationEvent& e : state.clip.events) {
                if (e.functionName == kImpactEvent) {
                    impact = e.time;
                    break;
                }
            }
            break;
        }
        // The event's time is compared directly with the normalized time, so both must be
        // fractions of the clip. With an impact at 0.45, a swing at 0.2 is still a threat and one
        // at 0.5 is over. The -1 left by a clip without the event rules that swing out.
        if (impact < 0.0f || swing.normalizedTime >= impact) continue;
        // the blow's sphere, as the swing will sweep it: ahead of the swinger, round its reach
        const float blowReach = other->BlowReach();
        // With a blow reach of 2 and a back offset of 0.5 the centre lies 1.5 ahead of the
        // swinger. The radius is 2 plus bodyRadius, so touching the fighter's edge already counts
        // as being hit.
        const glm::vec3 c = p + other->transform().forward() * (blowReach - Player::kHitSphereBackOffset);
        const float r = blowReach + tuning_.bodyRadius;
        const float d = FlatDistanceSquared(from, c);
        if (d > r * r || d >= nearest) continue;
        nearest = d;
        centre = c;
        reach = r;
        found = true;
    }
    return found;
}

// Returns a flat unit direction towards the next corner of the route, or zero on arrival. Without
// a navigation mesh to plan on, and with no earlier route, it heads straight for the goal.
glm::vec3 Autopilot::Steer(const glm::vec3& from, const glm::vec3& goal) {
    const float now = Time::time();
    const NavMesh* mesh = Navigation::ActiveMesh();
    // Between plans the old route stays in use, so a new goal takes full effect only at the next
    // plan unless Read brings that forward. An empty route, such as from a failed path, is planned
    // again on the next call.
    if (mesh && (now >= nextPlan_ || route_.empty())) {
        nextPlan_ = now + tuning_.replanInterval;
        route_ = mesh->CalculatePath(from, goal).corners;
        // Corner 0 is where the path starts, so steering begins with the one after it.
        nextCorner_ = 1;
        routeGoal_ = goal;
    }
    // Stands when no corner remains before the last. On a route of four corners the fighter heads
    // for corners 1 and 2, then for the goal itself instead of corner 3.
    glm::vec3 target = goal;
    const float reached = tuning_.cornerReached * tuning_.cornerReached;
    while (nextCorner_ < route_.size() && FlatDistanceSquared(from, route_[nextCorner_]) <= reached) ++nextCorner_;
    // the route's last corner is the goal as it stood at the plan; the goal itself may have moved since
    if (nextCorner_ + 1 < route_.size()) target = route_[nextCorner_];
    glm::vec3 d(target.x - from.x, 0.0f, target.z - from.z);
    const float length = glm::length(d);
    if (length <= std::numeric_limits<float>::epsilon()) return glm::vec3(0.0f);
    return d / length;
}

// The camera is looked up again whenever the kept reference is empty, so the autopilot picks up a
// new one after the old is gone.
const Camera* Autopilot::View() {
    if (!camera_) camera_ = Camera::main();
    return camera_.get();
}

// The controller is expected on the fighter's parent object. Until it is found the result is null,
// ChooseGoal returns an empty goal, and the search is repeated on the next call.
ArenaController* Autopilot::Arena(const Player& self) {
    if (!arena_) {
        if (const Transform* parent = self.transform().parent()) arena_ = parent->gameObject().GetComponent<ArenaController>();
    }
    return arena_.get();
}

// Returns the index of the card with the lowest score; on a tie the earlier card stays. Empty
// slots are skipped, and with no card at all the answer is 0.
int Autopilot::ChooseCard(const SessionUpgrades& picker, const PlayerInfo* self) const {
    const bool fit = tuning_.fitCards && self;
    int best = 0;
    float bestScore = std::numeric_limits<float>::max();  // preference place less the fit bonus; lowest wins
    if (picker.isAbility) {
        // There are only two lists for abilities: a weapon below fastAttackSpeed uses the slow
        // one, even if it is not below slowAttackSpeed.
        const bool fastWeapon = self && self->AttackSpeed >= tuning_.fastAttackSpeed;
        const std::vector<std::string>& suits = fastWeapon ? tuning_.fastWeaponMechanics : tuning_.slowWeaponMechanics;
        for (std::size_t i = 0; i < picker.abilities.size(); ++i) {
            const Ability* ability = picker.abilities[i];
            if (!ability) continue;
            float score = static_cast<float>(RankOf(tuning_.abilityPreference, ability->descriptionKey));
            if (fit) {
                const std::string mechanic(EnumHelper::GetName(ability->mechanic));
                // With a fitBonus of 2 and three suited mechanics, the places earn 6, 4 and 2. An
                // ability ranked 5 with the best mechanic scores -1 and beats an unsuited one
                // ranked 0.
                const std::size_t place = RankOf(suits, mechanic);
                // the best suited mechanic gains the whole bonus, the next ones less
                if (place < suits.size()) score -= tuning_.fitBonus * static_cast<float>(suits.size() - place);
            }
            if (score < bestScore) {
                bestScore = score;
                best = static_cast<int>(i);
            }
        }
        return best;
    }
    for (std::size_t i = 0; i < picker.perks.size(); ++i) {
        if (!picker.perks[i]) continue;
        const SessionPerk::Modificator m = picker.perks[i]->modificator;
        float score = static_cast<float>(RankOf(tuning_.perkPreference, EnumHelper::GetStringValue(m).value_or("")));
        // Perks either suit or do not, so the bonus is flat: with a fitBonus of 2, a suited perk
        // ranked 3 scores 1 and beats an unsuited one ranked 2.
        if (fit && Suits(*self, m, tuning_)) score -= tuning_.fitBonus;
        if (score < bestScore) {
            bestScore = score;
            best = static_cast<int>(i);
        }
    }
    return best;
}

}  // namespace vd
