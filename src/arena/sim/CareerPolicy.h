#pragma once
// How the simulated player of a career spends the time between two matches, and which match
// it plays next. It does what a person does at the menu, through the same product code the
// screens call:
//   1. collects every completed quest (QuestManager::CollectReward), then the daily reward
//      when one is offered (DailyRewardManager::Collect), then lets the menu refresh the quests;
//   1b. taps the menu's coin offer once (the advert step the caller hands in: CareerMenuAdvert),
//      which pays only when the advert is watched;
//   2. equips the strongest item it owns of those it earned (bought or from the daily rewards),
//      when it is clearly stronger than the one equipped at its level (the four items owned from
//      the first launch are never chosen: the policy climbs from the starting pair);
//   3. buys, for the weapon and then the character, the strongest item on sale (unlocked, not
//      owned, of source Rank) that it can afford and that is clearly stronger than the one
//      equipped at its level, and equips it (ArmoryManager::TryBuy);
//   4. upgrades the equipped pair, the cheaper upgrade first, while the balance allows, keeping
//      back the price of the cheapest clearly stronger item on sale: it saves for that item
//      (ArmoryManager::TryUpgrade).
// "Clearly stronger" compares a rough strength: health x (1 + evasion + regeneration) for a
// character, damage x attack speed x (1 + crit + bleed + vampirism) for a weapon, each at its
// upgrade level, and asks for kBetterBy times the equipped one's.
// The next match is the league zone open in the save; every kDeathMatchEvery-th match (and
// every match once all leagues are completed) is a death match.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace vd {

struct CharacterData;
struct WeaponData;

class CareerPolicy {
public:
    static constexpr std::int64_t kDeathMatchEvery = 4;  // every 4th match is a death match
    static constexpr float kBetterBy = 1.05f;            // strength ratio that makes an item worth taking

    // What the player did between two matches.
    struct Gap {
        std::int32_t dailyCoins = 0;        // coins of the daily reward collected
        std::string dailyItem;              // the item the daily reward handed out, if any
        std::int32_t questsCollected = 0;
        std::vector<std::string> bought;    // items bought, in order
        std::vector<std::string> equipped;  // items newly equipped (bought or owned)
        std::int32_t upgrades = 0;          // upgrades made
        bool advertOffered = false;         // the menu's coin offer was tapped
        std::int32_t advertCoins = 0;       // coins it paid (0 when no advert was watched)
        std::int32_t coinsSpent = 0;

        nlohmann::ordered_json ToJson() const;
        // "daily +250, 2 quest(s), advert +300, bought Sword2, 3 upgrade(s)" ("advert unpaid"
        // when the offer was tapped but paid nothing); empty when nothing was done.
        std::string ToText() const;
    };

    // True when match `index` (0-based) of a career is a death match.
    static bool DeathMatchNext(std::int64_t index, bool leaguesCompleted);

    // The menu's coin offer: taps it and returns whether it was offered and what it paid.
    struct AdvertOutcome {
        bool offered = false;
        std::int32_t coins = 0;
    };
    using CoinAdvert = std::function<AdvertOutcome()>;

    // Does everything between two matches, in the order described above; an unset `advert`
    // skips the coin offer.
    static Gap BetweenMatches(const CoinAdvert& advert = {});

    // The rough strength of an item at upgrade level `lvl`.
    static float Strength(const CharacterData& character, std::int32_t lvl);
    static float Strength(const WeaponData& weapon, std::int32_t lvl);

private:
    static void CollectRewards(Gap& gap);
    static void EquipOwned(Gap& gap);
    static void Buy(Gap& gap);
    static void Upgrade(Gap& gap);
};

}  // namespace vd
