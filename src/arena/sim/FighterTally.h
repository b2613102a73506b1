#pragma once
// A match observer for the simulator's summaries: it notes which character and weapon every
// placed fighter carries, counts kills and deaths by weapon and by character for all fighters,
// and keeps the flow's moments a run summary reports (revives, payouts, rank-ups, scenes,
// bonus-stage offers). Every moment is passed on unchanged to the observer it wraps (the trace
// writer, or none), so one run can both be traced and summed up.

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "arena/MatchTrace.h"

namespace vd {

class FighterTally final : public MatchTrace {
public:
    struct Record {
        std::int32_t kills = 0;
        std::int32_t deaths = 0;
    };
    struct Offer {
        std::string type;     // "perk" or "heal"
        std::string outcome;  // "watched", "not_watched" or "declined"
    };

    explicit FighterTally(MatchTrace* inner = nullptr) : inner_(inner) {}

    std::map<std::string, Record> byWeapon;     // weapon name -> kills made and deaths suffered with it
    std::map<std::string, Record> byCharacter;  // character name -> the same
    // The bots alone (the fighters of the arena's own level and gear): bots placed with each
    // weapon and character, and the kills they made with it.
    struct Share {
        std::int32_t placed = 0;
        std::int32_t kills = 0;
    };
    std::map<std::string, Share> botsByWeapon;
    std::map<std::string, Share> botsByCharacter;
    std::int32_t spawns = 0;                    // fighters placed, the player's included
    std::int32_t kills = 0;                     // every death with a killer
    std::int32_t deaths = 0;                    // every death, zone deaths included
    std::int32_t revivesOffered = 0;            // revive offers that ended
    std::int32_t revivesTaken = 0;
    std::int32_t coinsPaid = 0;                 // coins the result screens paid, doubling included
    std::int32_t xpPaid = 0;                    // rank points the same
    std::vector<bool> results;                  // each result screen's win, in order
    std::vector<std::int32_t> rankUps;          // ranks reached (1-based)
    std::vector<std::string> scenes;            // scenes the flow started to load
    std::vector<Offer> vendorOffers;
    std::int32_t teleports = 0;
    std::int32_t portals = 0;

    void Spawn(const Player& fighter, int spawnIndex, std::string_view character, std::int32_t characterLvl,
               std::string_view weapon, std::int32_t weaponLvl) override;
    void Damage(const Player& victim, const Player* from, Cause cause, std::int32_t amount) override;
    void Kill(const Player* killer, const Player& victim) override;
    void LevelUp(const Player& fighter) override;
    void Upgrade(const Player& fighter, UpgradeKind kind, std::string_view what) override;
    void AbilityCast(const Player& fighter, const Ability& ability) override;
    void RuneSpawn(const Rune& rune, const glm::vec3& position) override;
    void RunePick(const Player& fighter, Rune::Type type) override;
    void ChestOpen(const Player& fighter) override;
    void Revive(const Player& fighter, bool accepted) override;
    void Result(bool win, std::int32_t coins, std::int32_t xp) override;
    void ExtraReward(std::int32_t coins, std::int32_t xp) override;
    void RankUp(std::int32_t rankNumber) override;
    void SceneLoad(std::string_view scene) override;
    void ZoneActivate(float scale) override;
    void ZoneScale(float scale) override;
    void Teleport(const Player& fighter, const glm::vec3& position) override;
    void VendorOffer(std::string_view type, std::string_view outcome) override;
    void Portal(const Player& fighter) override;

private:
    struct Equipment {
        std::string character;
        std::string weapon;
        bool bot = false;
    };
    void Count(const Player& fighter, bool kill);

    MatchTrace* inner_;
    // What each fighter body carries now. Nothing is ever forgotten: a body is placed (Spawn)
    // before it can kill or die, and placing it overwrites what an earlier body at the same
    // address carried, in this scene or in one before. (The fighters that open an arena are
    // placed while its scene loads, so a clear at the scene change would lose them.)
    std::unordered_map<const Player*, Equipment> equipment_;
};

}  // namespace vd
