#pragma once
// The numbers of one fighter in one match: who it is, how strong it is now, how hurt it is and
// what it has achieved. Created from a character, a weapon and a starting level; it copies the
// base numbers of its stat block, and level-ups and in-match perks change those copies only.
// Plain data with no link to the scene. The player's record in a league zone outlives the
// arena scene (the league manager holds it from one arena to the next).

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "combat/CharacterData.h"
#include "combat/SessionPerk.h"
#include "combat/Stats.h"
#include "combat/WeaponData.h"

namespace vd {

class PlayerInfo {
public:
    static constexpr std::int32_t kHealthPerLevel = 30;   // max health gained per fighter level
    static constexpr float kXpPerKill = 1.0f;             // experience per kill
    static constexpr float kXpPerChest = 1.0f;            // experience per chest
    static constexpr float kRegenPauseAfterDamage = 3.0f; // seconds without damage before regeneration
    static constexpr float kRegenInterval = 1.0f;         // seconds between regeneration ticks
    static constexpr std::int32_t kNoKillTime = 2147483647;  // FirstKillTime before any kill

    PlayerInfo(std::int32_t level, const CharacterData& characterData, const WeaponData& weaponData);

    // Adds experience; true when the fighter went up a level (at most one level per call).
    bool AddXp(float value);
    // A kill: one experience point and the kill coins. Returns AddXp's result.
    bool AddKill();
    // A chest broken open: one experience point and the chest coins. Returns AddXp's result.
    bool OpenChest();
    void AddCoins(std::int32_t value);
    void AddDamageDone(std::int32_t value);
    // Loses health (clamped to 0..Health) and restarts the regeneration pause.
    void TakeDamage(float value);
    // Gains health (clamped to 0..Health); `Healed` counts the health actually gained.
    void Heal(std::int32_t value);
    // A kill this many seconds after the start of the arena it was made in: keeps the fastest
    // first kill over the arenas this record played (at least 1 second).
    void NoteKillTime(std::int64_t secondsFromArenaStart);
    // The regeneration tick, late in every frame while alive; false while dancing.
    void Regenerate(bool allowRegen);
    // Takes one level-up choice (never below 0).
    void Upgrade();
    // One more level-up choice (the advert bonus).
    void AddBonusPerk();
    // Takes one level-up choice and applies an in-match perk.
    void AddPerk(const SessionPerk& perk);
    // Takes one level-up choice and appends the ability key (an ability's descriptionKey).
    void AddAbility(const std::string& abilityKey);
    void SetPosition(std::int32_t position);
    // Armor takes no part in damage: these change nothing.
    void RepairArmor() {}
    void Repair(std::int32_t value) { (void)value; }

    // The stat block computed at creation (read for AttackRadius, EvadeChance, Regeneration).
    const vd::Stats& Stats() const { return stats_; }
    // The keys of the abilities gained, in order of gain.
    const std::vector<std::string>& AbilitiesKeys() const { return abilitiesKeys_; }

    std::string nick;                   // shown over the fighter and in the kill feed
    glm::vec4 color{1.0f};              // RGBA 0..1 from the match palette
    glm::vec3 spawn{0.0f};              // world position where the fighter is placed
    std::string tag;                    // "Player" or "Bot"; the fighter object takes it as its tag
    std::int32_t Kills = 0;             // fighters killed
    std::int32_t Coins = 0;             // coins earned in this match
    std::int32_t Chests = 0;            // chests broken open
    std::int32_t DamageDone = 0;        // damage dealt to other fighters, after their modifiers
    std::int32_t Position = 1;          // placing; no rule reads it
    std::int32_t Health = 0;            // maximum health, >= 0
    float CurrentHealth = 0.0f;         // 0..Health
    std::int32_t Damage = 0;            // damage of one blow before modifiers
    float AttackSpeed = 0.0f;           // attack animation speed multiplier
    float MoveSpeed = 0.0f;             // world units per second
    float CritChance = 0.0f;            // fraction; perks add without a cap
    float BleedChance = 0.0f;           // fraction; perks add without a cap
    float Vampirism = 0.0f;             // fraction of a blow's damage healed back
    std::int32_t Level = 1;             // fighter level in this match, from 1
    float Xp = 0.0f;                    // experience towards the next level, 0 <= Xp < Level + 1
    std::int32_t AvailableUpgrades = 0; // level-up choices not yet taken, >= 0
    std::int32_t Healed = 0;            // health actually gained by heals (nothing at full health)
    std::int32_t FirstKillTime = kNoKillTime;  // fewest whole seconds from an arena's start to a first kill there
    std::int32_t BleedKills = 0;        // kills made by this fighter's bleeding
    std::int32_t UltimateKills = 0;     // always 0
    std::int32_t HasteRuneKills = 0;    // kills made under this fighter's haste rune
    std::int32_t DamageRuneKills = 0;   // kills made under this fighter's damage rune
    std::int32_t BleedSurvive = 0;      // bleedings that ran out while this fighter lived
    std::int32_t Runes = 0;             // counted runes taken (damage, haste, major heal)

private:
    vd::Stats stats_;
    std::vector<std::string> abilitiesKeys_;
    float lastRegen = 0.0f;        // game-clock seconds of the last regeneration tick
    float lastDamageTaken = 0.0f;  // game-clock seconds of the last damage taken
};

}  // namespace vd
