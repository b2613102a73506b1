#pragma once
// An observer of the moments of a match that a reader of a match log cares about: fighters
// placed, damage that may turn into a kill, kills, level-ups, upgrades taken, ability casts,
// runes appearing and taken, chests opened. The game calls the installed observer at those
// moments; none is installed by default (the desktop game), the simulator installs its trace
// writer. Every hook has an empty default, so an observer overrides only what it records.
//
// Who reports what:
//   Spawn, Kill, LevelUp (kills), RuneSpawn          ArenaController
//   Upgrade (bots)                                   BotController
//   AbilityCast (every fighter)                      Player::UseAbility (a use it accepted)
//   Upgrade (the player's fighter)                   PlayerController (the card it passes on)
//   Damage (blow, ability, bleeding, zone)           Player::TakeDamage / Dot / ZoneDamage
//   LevelUp (chests), ChestOpen                      Player::PickUpChest
//   RunePick                                         Player::ApplyRune
//   Revive, Result, ExtraReward, RankUp, SceneLoad   the match flow (GameController, the result screen)
//   ZoneActivate, ZoneScale                          Zoning
//   Teleport                                         BonusIsland::Teleport
//   VendorOffer                                      BonusAdsOfferController
//   Portal                                           Portal
// Call sites guard with `if (MatchTrace* trace = MatchTrace::Installed())`.

#include <cstdint>
#include <string_view>

#include <glm/glm.hpp>

#include "combat/Rune.h"
#include "core/EnumHelper.h"

namespace vd {

class Ability;
class Player;

class MatchTrace {
public:
    // What brought a fighter's health down.
    enum class Cause : std::int32_t { Blow = 0, Ability = 1, Bleed = 2, Zone = 3 };
    // What a level-up choice gave.
    enum class UpgradeKind : std::int32_t { Perk = 0, Ability = 1 };

    virtual ~MatchTrace() = default;

    // The observer the game reports to, or null.
    static MatchTrace* Installed() { return installed_; }
    // Installs `trace` (null: none). The caller keeps it alive while installed.
    static void Install(MatchTrace* trace) { installed_ = trace; }

    // A fighter was placed on spawn point `spawnIndex` with these records' names and levels.
    virtual void Spawn(const Player& fighter, int spawnIndex, std::string_view character, std::int32_t characterLvl,
                       std::string_view weapon, std::int32_t weaponLvl) {
        (void)fighter, (void)spawnIndex, (void)character, (void)characterLvl, (void)weapon, (void)weaponLvl;
    }
    // `victim` lost health through `cause` (from `from`, null for the zone). Reported before the
    // death it may cause, so the kill that follows knows its cause.
    virtual void Damage(const Player& victim, const Player* from, Cause cause, std::int32_t amount) {
        (void)victim, (void)from, (void)cause, (void)amount;
    }
    // `victim` fell; `killer` is null for zone damage.
    virtual void Kill(const Player* killer, const Player& victim) { (void)killer, (void)victim; }
    // The fighter's record went up a level.
    virtual void LevelUp(const Player& fighter) { (void)fighter; }
    // A level-up choice was taken: `what` is the perk kind's analytics name or the ability's key.
    virtual void Upgrade(const Player& fighter, UpgradeKind kind, std::string_view what) {
        (void)fighter, (void)kind, (void)what;
    }
    // The fighter started ability `ability` (its use was accepted).
    virtual void AbilityCast(const Player& fighter, const Ability& ability) { (void)fighter, (void)ability; }
    // A rune appeared at `position`.
    virtual void RuneSpawn(const Rune& rune, const glm::vec3& position) { (void)rune, (void)position; }
    // The fighter took a rune of `type`.
    virtual void RunePick(const Player& fighter, Rune::Type type) { (void)fighter, (void)type; }
    // The fighter broke a chest open.
    virtual void ChestOpen(const Player& fighter) { (void)fighter; }
    // The revive offer ended: `accepted` when the player's fighter is brought back.
    virtual void Revive(const Player& fighter, bool accepted) { (void)fighter, (void)accepted; }
    // The result screen paid the match out: its coins and rank points (before any doubling).
    virtual void Result(bool win, std::int32_t coins, std::int32_t xp) { (void)win, (void)coins, (void)xp; }
    // A watched advert paid the match's coins and rank points a second time.
    virtual void ExtraReward(std::int32_t coins, std::int32_t xp) { (void)coins, (void)xp; }
    // The account reached rank `rankNumber` (1-based, as the "rank_up" event reports it).
    virtual void RankUp(std::int32_t rankNumber) { (void)rankNumber; }
    // The match flow started loading scene `scene` (a restart, the next arena or the menu).
    virtual void SceneLoad(std::string_view scene) { (void)scene; }
    // The safe zone started to shrink, from `scale` (0..1).
    virtual void ZoneActivate(float scale) { (void)scale; }
    // The shrinking safe zone's scale, once a second of game time.
    virtual void ZoneScale(float scale) { (void)scale; }
    // The player's fighter was moved onto the bonus stage, landing at `position`.
    virtual void Teleport(const Player& fighter, const glm::vec3& position) { (void)fighter, (void)position; }
    // A bonus-stage advert offer of vendor `type` ("perk" or "heal") came to `outcome`
    // ("watched", "not_watched" or "declined").
    virtual void VendorOffer(std::string_view type, std::string_view outcome) { (void)type, (void)outcome; }
    // The player's fighter stepped into the bonus stage's portal.
    virtual void Portal(const Player& fighter) { (void)fighter; }

private:
    static inline MatchTrace* installed_ = nullptr;
};

template <>
struct EnumTable<MatchTrace::Cause> {
    using T = MatchTrace::Cause;
    static constexpr EnumEntry<T> entries[] = {
        {T::Blow, "Blow", "blow"},
        {T::Ability, "Ability", "ability"},
        {T::Bleed, "Bleed", "bleed"},
        {T::Zone, "Zone", "zone"},
    };
};

}  // namespace vd
