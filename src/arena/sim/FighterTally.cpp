/*
 * Turns the moments of a match into running totals and hands each one on to the wrapped observer
 * when there is one. Spawn files a fighter's equipment under its address, and Kill later looks it
 * up through Count to credit the right weapon and character. The payout and revive totals are read
 * by FlowRunner once its frames have run, and the death match takes its result from whether any
 * result screen was noted.
 */
#include "arena/sim/FighterTally.h"

#include "arena/Player.h"
#include "arena/PlayerInfo.h"

namespace vd {

// Counts placements, not distinct bodies: a bot placed three times adds three to spawns and to the
// placed counts of what it carried each time. The fighter's Info decides whether it is a bot; only
// without one is the body itself asked.
void FighterTally::Spawn(const Player& fighter, int spawnIndex, std::string_view character,
                         std::int32_t characterLvl, std::string_view weapon, std::int32_t weaponLvl) {
    ++spawns;
    // a pooled body that comes back carries new equipment
    const bool bot = fighter.Info ? fighter.Info->tag == Player::kBotTag : !fighter.IsHumanPlayer();
    equipment_[&fighter] = Equipment{std::string(character), std::string(weapon), bot};
    if (bot) {
        ++botsByWeapon[std::string(weapon)].placed;
        ++botsByCharacter[std::string(character)].placed;
    }
    if (inner_) inner_->Spawn(fighter, spawnIndex, character, characterLvl, weapon, weaponLvl);
}

// A bot's kill raises four counters, by weapon and by character in both the general and the bot
// maps; any other kill, and every death, raises two. A fighter that was never placed is skipped
// here, though Kill has already counted it in the overall totals.
void FighterTally::Count(const Player& fighter, bool kill) {
    const auto found = equipment_.find(&fighter);
    if (found == equipment_.end()) return;
    Record& w = byWeapon[found->second.weapon];
    Record& c = byCharacter[found->second.character];
    ++(kill ? w.kills : w.deaths);
    ++(kill ? c.kills : c.deaths);
    if (kill && found->second.bot) {
        ++botsByWeapon[found->second.weapon].kills;
        ++botsByCharacter[found->second.character].kills;
    }
}

// A death without a killer raises deaths but not kills, so kills can never exceed deaths.
void FighterTally::Kill(const Player* killer, const Player& victim) {
    if (killer) {
        ++kills;
        Count(*killer, true);
    }
    ++deaths;
    Count(victim, false);
    if (inner_) inner_->Kill(killer, victim);
}

void FighterTally::Damage(const Player& victim, const Player* from, Cause cause, std::int32_t amount) {
    if (inner_) inner_->Damage(victim, from, cause, amount);
}
void FighterTally::LevelUp(const Player& fighter) {
    if (inner_) inner_->LevelUp(fighter);
}
void FighterTally::Upgrade(const Player& fighter, UpgradeKind kind, std::string_view what) {
    if (inner_) inner_->Upgrade(fighter, kind, what);
}
void FighterTally::AbilityCast(const Player& fighter, const Ability& ability) {
    if (inner_) inner_->AbilityCast(fighter, ability);
}
void FighterTally::RuneSpawn(const Rune& rune, const glm::vec3& position) {
    if (inner_) inner_->RuneSpawn(rune, position);
}
void FighterTally::RunePick(const Player& fighter, Rune::Type type) {
    if (inner_) inner_->RunePick(fighter, type);
}
void FighterTally::ChestOpen(const Player& fighter) {
    if (inner_) inner_->ChestOpen(fighter);
}

void FighterTally::Revive(const Player& fighter, bool accepted) {
    ++revivesOffered;
    if (accepted) ++revivesTaken;
    if (inner_) inner_->Revive(fighter, accepted);
}

// Adds one entry to results per result screen, whether won or lost; an empty list is what the
// death match reports as a timeout.
void FighterTally::Result(bool win, std::int32_t coins, std::int32_t xp) {
    results.push_back(win);
    coinsPaid += coins;
    xpPaid += xp;
    if (inner_) inner_->Result(win, coins, xp);
}

// Adds to the same totals as Result but leaves results alone: 50 coins from Result and 50 more
// from here make 100 coins and still one result.
void FighterTally::ExtraReward(std::int32_t coins, std::int32_t xp) {
    coinsPaid += coins;
    xpPaid += xp;
    if (inner_) inner_->ExtraReward(coins, xp);
}

void FighterTally::RankUp(std::int32_t rankNumber) {
    rankUps.push_back(rankNumber);
    if (inner_) inner_->RankUp(rankNumber);
}

void FighterTally::SceneLoad(std::string_view scene) {
    scenes.emplace_back(scene);
    if (inner_) inner_->SceneLoad(scene);
}

void FighterTally::ZoneActivate(float scale) {
    if (inner_) inner_->ZoneActivate(scale);
}
void FighterTally::ZoneScale(float scale) {
    if (inner_) inner_->ZoneScale(scale);
}

void FighterTally::Teleport(const Player& fighter, const glm::vec3& position) {
    ++teleports;
    if (inner_) inner_->Teleport(fighter, position);
}

void FighterTally::VendorOffer(std::string_view type, std::string_view outcome) {
    vendorOffers.push_back({std::string(type), std::string(outcome)});
    if (inner_) inner_->VendorOffer(type, outcome);
}

void FighterTally::Portal(const Player& fighter) {
    ++portals;
    if (inner_) inner_->Portal(fighter);
}

}  // namespace vd
