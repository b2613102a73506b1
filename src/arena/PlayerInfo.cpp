/*
 * Does the arithmetic behind one fighter's match record. The constructor copies the stat block
 * into the public fields, which kills, chests, damage, heals and perks then change; stats_ stays
 * as built and still supplies the regeneration share. Kills and chests both go through AddXp,
 * which raises level, maximum health and upgrade choices together, and perks and abilities spend
 * those choices. Integer totals saturate instead of wrapping. TakeDamage stores the time that
 * Regenerate checks before it heals.
 */
#include "arena/PlayerInfo.h"

#include <algorithm>
#include <limits>

#include "core/Numbers.h"
#include "engine/Time.h"
#include "progression/CurrencyManager.h"

namespace vd {
namespace {

// Current health kept within 0..max (a max below 0 reads as 0).
float ClampHealth(float value, std::int32_t maxHealth) {
    return std::max(0.0f, std::min(value, static_cast<float>(maxHealth)));
}

}  // namespace

// Level 1 starts with the stat block's health, and each further level adds 30: level 4 gets 90
// more and 3 upgrade choices. The product is formed in 64 bits and clamped before narrowing, so it
// cannot overflow.
PlayerInfo::PlayerInfo(std::int32_t level, const CharacterData& characterData, const WeaponData& weaponData)
    : stats_(characterData, weaponData) {
    // Saturating: a damaged save's huge item level already puts the base health at the limit.
    Health = SaturatingAdd(stats_.Health, static_cast<std::int32_t>(std::clamp<std::int64_t>(
                                              static_cast<std::int64_t>(kHealthPerLevel) * (static_cast<std::int64_t>(level) - 1),
                                              std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max())));
    CurrentHealth = ClampHealth(static_cast<float>(Health), Health);
    Damage = stats_.Damage;
    AttackSpeed = stats_.AttackSpeed;
    MoveSpeed = stats_.MoveSpeed;
    CritChance = stats_.CritChance;
    BleedChance = stats_.BleedChance;
    Vampirism = stats_.Vampirism;
    Level = level;
    Xp = 0.0f;
    AvailableUpgrades = std::max(0, level - 1);
}

bool PlayerInfo::AddXp(float value) {
    const float x = Xp + value;
    // The threshold is Level + 1: from level 1 with no experience, the first point gives 1 < 2 and
    // the second reaches 2, which makes level 2 with 0 left over. The next level then takes 3
    // points.
    if (x < static_cast<float>(SaturatingAdd(Level, 1))) {
        Xp = x;
        return false;
    }
    // Subtracts the threshold of the old level, so this must come before Level is raised.
    Xp = x - static_cast<float>(Level) - 1.0f;
    Level = SaturatingAdd(Level, 1);
    AvailableUpgrades = SaturatingAdd(AvailableUpgrades, 1);
    Health = SaturatingAdd(Health, kHealthPerLevel);
    // Relies on Health being raised already: 50 of 100 becomes 80 of 130, and the cap is the new
    // maximum.
    CurrentHealth = std::min(CurrentHealth + static_cast<float>(kHealthPerLevel), static_cast<float>(Health));
    return true;
}

bool PlayerInfo::AddKill() {
    const bool up = AddXp(kXpPerKill);
    Kills = SaturatingAdd(Kills, 1);
    Coins = SaturatingAdd(Coins, CurrencyManager::KillCoins);
    return up;
}

bool PlayerInfo::OpenChest() {
    const bool up = AddXp(kXpPerChest);
    Coins = SaturatingAdd(Coins, CurrencyManager::ChestCoins);
    Chests = SaturatingAdd(Chests, 1);
    return up;
}

void PlayerInfo::AddCoins(std::int32_t value) { Coins = SaturatingAdd(Coins, value); }

void PlayerInfo::AddDamageDone(std::int32_t value) { DamageDone = SaturatingAdd(DamageDone, value); }

void PlayerInfo::TakeDamage(float value) {
    // Stamped on every call, even for a value of 0, so each call restarts the regeneration pause.
    lastDamageTaken = Time::time();
    CurrentHealth = ClampHealth(CurrentHealth - value, Health);
}

void PlayerInfo::Heal(std::int32_t value) {
    // Kept to measure the gain after clamping: healing 20 at 95 of 100 adds 5 to Healed.
    const float before = CurrentHealth;
    CurrentHealth = ClampHealth(CurrentHealth + static_cast<float>(value), Health);
    // Only the health actually gained counts: a heal at full health (regeneration while
    // standing still) heals nothing.
    Healed = SaturatingAdd(Healed, std::max(0, nearest(CurrentHealth - before)));
}

// The upper clamp stops one short of kNoKillTime, so a recorded time can't be mistaken for no
// kill, and the later cast to 32 bits loses nothing.
void PlayerInfo::NoteKillTime(std::int64_t secondsFromArenaStart) {
    // A kill in the arena's first second counts as one second: 0 is never a time taken.
    const std::int64_t seconds = std::clamp<std::int64_t>(secondsFromArenaStart, 1, kNoKillTime - 1);
    FirstKillTime = std::min(FirstKillTime, static_cast<std::int32_t>(seconds));
}

void PlayerInfo::Regenerate(bool allowRegen) {
    if (!allowRegen) return;
    const float now = Time::time();
    if (!(now - lastDamageTaken > kRegenPauseAfterDamage)) return;
    if (!(now - lastRegen > kRegenInterval)) return;
    // The interval restarts even when the heal below gains nothing.
    lastRegen = now;
    // The share is taken of the present maximum, so level-ups and health perks raise the tick:
    // 0.02 of 130 is 2.6, healed as 3. A product that rounds to 0 heals nothing.
    Heal(nearest(stats_.Regeneration * static_cast<float>(Health)));
}

void PlayerInfo::Upgrade() { AvailableUpgrades = std::max(0, AvailableUpgrades - 1); }

void PlayerInfo::AddBonusPerk() { AvailableUpgrades = SaturatingAdd(AvailableUpgrades, 1); }

void PlayerInfo::AddPerk(const SessionPerk& perk) {
    // The perk applies even when no choice is left; the count just stays at 0.
    AvailableUpgrades = std::max(0, AvailableUpgrades - 1);
    const float v = perk.value;
    using M = SessionPerk::Modificator;
    switch (perk.modificator) {
        case M::Health: {
            // The gain is a share of the maximum, added to both values: 0.2 on 150 of 200 gives
            // 190 of 240. Health has to grow first, because the clamp uses it.
            const std::int32_t a = nearest(v * static_cast<float>(Health));
            Health = SaturatingAdd(Health, a);
            CurrentHealth = ClampHealth(CurrentHealth + static_cast<float>(a), Health);
            break;
        }
        case M::Damage:
            // A share of the present damage, so repeated perks compound: 0.2 twice takes 50 to 60
            // and then 72.
            Damage = SaturatingAdd(Damage, nearest(v * static_cast<float>(Damage)));
            break;
        case M::AttackSpeed:
            AttackSpeed *= 1.0f + v;
            break;
        case M::CritChance:
            // Chances and vampirism add up plainly, unlike the two speeds, which are multiplied:
            // 0.1 plus 0.05 gives 0.15.
            CritChance += v;
            break;
        case M::Bleed:
            BleedChance += v;
            break;
        case M::Vampirism:
            Vampirism += v;
            break;
        case M::MoveSpeed:
            MoveSpeed *= 1.0f + v;
            break;
    }
}

void PlayerInfo::AddAbility(const std::string& abilityKey) {
    AvailableUpgrades = std::max(0, AvailableUpgrades - 1);
    // Keys are appended without a duplicate check, so the same key can appear twice.
    abilitiesKeys_.push_back(abilityKey);
}

void PlayerInfo::SetPosition(std::int32_t position) { Position = position; }

}  // namespace vd
