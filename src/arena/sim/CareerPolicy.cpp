/*
 * Acts as the player between two career matches: collects rewards, may watch an advert, then
 * equips, buys and upgrades. Items of one type are compared by Strength; Stronger filters an
 * armory list, and Strongest or CheapestPrice turns the result into a pick or a savings goal. The
 * steps keep no state of their own: they work on the shared armory, currency and preference
 * managers and note what they did in the Gap.
 */
#include "arena/sim/CareerPolicy.h"

#include <limits>

#include "combat/CharacterData.h"
#include "combat/Stats.h"
#include "combat/WeaponData.h"
#include "progression/ArmoryManager.h"
#include "progression/CurrencyManager.h"
#include "progression/DailyRewardManager.h"
#include "progression/Preferences.h"
#include "progression/QuestManager.h"
#include "progression/RankManager.h"

namespace vd {
namespace {

using M = Perk::Modificator;

// Perks of other kinds are ignored; with no match the sum is 0 and the callers' factor of 1 + sum
// stays neutral.
float PerkSum(const std::vector<Perk>& perks, std::initializer_list<M> kinds) {
    float sum = 0.0f;
    for (const Perk& perk : perks) {
        for (M kind : kinds) {
            if (perk.modificator == kind) sum += perk.value;
        }
    }
    return sum;
}

// Items the policy may equip: those bought or handed out by the daily rewards.
bool Earnable(ItemSource source) { return source == ItemSource::Rank || source == ItemSource::DailyReward; }

// Daily reward items pass Earnable but not this test, so the policy can equip them yet does not
// try to buy them.
bool ForSale(ItemSource source, bool opened, std::int32_t itemRank) {
    return source == ItemSource::Rank && !opened && ArmoryManager::IsUnlocked(itemRank, RankManager::Instance().Rank());
}

// The stronger records than `equipped` (by kBetterBy) among `records` that pass `wanted`.
template <typename Record, typename Wanted>
std::vector<const Record*> Stronger(const std::vector<Record>& records, const Record& equipped, Wanted wanted) {
    // The equipped item counts at its current level, so upgrading it raises the bar that others
    // have to clear.
    const float bar = CareerPolicy::Strength(equipped, equipped.lvl) * CareerPolicy::kBetterBy;
    std::vector<const Record*> out;
    for (const Record& r : records) {
        // The result points into `records`, so it is valid only while that vector keeps its
        // elements in place.
        if (r.name != equipped.name && wanted(r) && CareerPolicy::Strength(r, r.lvl) > bar) out.push_back(&r);
    }
    return out;
}

// On a tie the earlier record wins. An empty list gives null, which the callers take as "change
// nothing".
template <typename Record>
const Record* Strongest(const std::vector<const Record*>& records) {
    const Record* best = nullptr;
    for (const Record* r : records) {
        if (!best || CareerPolicy::Strength(*r, r->lvl) > CareerPolicy::Strength(*best, best->lvl)) best = r;
    }
    return best;
}

// Returns 0 when there is no candidate, which Upgrade reads as having nothing to save for.
template <typename Record>
std::int32_t CheapestPrice(const std::vector<const Record*>& records) {
    std::int32_t price = 0;
    for (const Record* r : records) {
        if (price == 0 || r->price < price) price = r->price;
    }
    return price;
}

auto OnSale = [](const auto& r) { return ForSale(r.source, r.isOpened, r.rank); };

}  // namespace

// Works on a copy, so a strength can be asked for at any level without touching the armory's
// record. Health 200 with Evasion 0.1 and Regen 0.05 rates 200 * 1.15 = 230.
float CareerPolicy::Strength(const CharacterData& character, std::int32_t lvl) {
    CharacterData at = character;
    at.lvl = lvl;
    return static_cast<float>(Stats::CharacterHealth(at)) * (1.0f + PerkSum(at.perks, {M::Evasion, M::Regen}));
}

// Damage 20 at speed 1.5 with Crit 0.2 rates 20 * 1.5 * 1.2 = 36. This scale has nothing to do
// with the characters' one, so compare weapons only with weapons.
float CareerPolicy::Strength(const WeaponData& weapon, std::int32_t lvl) {
    WeaponData at = weapon;
    at.lvl = lvl;
    return static_cast<float>(Stats::WeaponDamage(at)) * at.speed *
           (1.0f + PerkSum(at.perks, {M::Crit, M::Bleed, M::Vampirism}));
}

// The index is 0-based, so the death match closes each group: if kDeathMatchEvery were 5, indices
// 4 and 9 would be death matches. Once the leagues are completed, every match is one.
bool CareerPolicy::DeathMatchNext(std::int64_t index, bool leaguesCompleted) {
    return leaguesCompleted || (index + 1) % kDeathMatchEvery == 0;
}

// The order matters. Rewards and the advert come first so their coins can be spent in this gap,
// owned items are equipped before buying so that a purchase has to beat them, and upgrades come
// last so they go to the final equipment. An empty `advert` skips the offer.
CareerPolicy::Gap CareerPolicy::BetweenMatches(const CoinAdvert& advert) {
    Gap gap;
    CollectRewards(gap);
    if (advert) {
        const AdvertOutcome watched = advert();
        gap.advertOffered = watched.offered;
        gap.advertCoins = watched.coins;
    }
    EquipOwned(gap);
    Buy(gap);
    Upgrade(gap);
    return gap;
}

void CareerPolicy::CollectRewards(Gap& gap) {
    QuestManager& quests = QuestManager::Instance();
    const std::vector<Quest> active = quests.GetActiveQuests();  // a copy: collecting changes the list
    for (const Quest& quest : active) {
        if (QuestManager::Completed(quest) && !quest.collected) {
            quests.CollectReward(quest);
            ++gap.questsCollected;
        }
    }
    DailyRewardManager& daily = DailyRewardManager::Instance();
    if (daily.ShouldDisplayReward()) {
        // Position, balance and item name are read before Collect so that they describe the reward
        // being handed out, whatever Collect changes.
        const std::int32_t position = daily.Position();
        const std::int32_t coinsBefore = CurrencyManager::Instance().Coins();
        if (const CharacterData* c = daily.GetCharacterReward(position)) gap.dailyItem = c->name;
        if (const WeaponData* w = daily.GetWeaponReward(position)) gap.dailyItem = w->name;
        daily.Collect();
        gap.dailyCoins = CurrencyManager::Instance().Coins() - coinsBefore;
    }
    // the menu's start draws new quests when a draw is due
    quests.UpdateQuests();
}

void CareerPolicy::EquipOwned(Gap& gap) {
    ArmoryManager& armory = ArmoryManager::Instance();
    Preferences& prefs = Preferences::Instance();
    // Being open is not enough: an open item from any other source is passed over.
    auto owned = [](const auto& r) { return r.isOpened && Earnable(r.source); };
    if (const WeaponData* w = Strongest(Stronger(armory.weaponsData().data, armory.SelectedWeapon(), owned))) {
        prefs.SetWeapon(w->name);
        gap.equipped.push_back(w->name);
    }
    if (const CharacterData* c =
            Strongest(Stronger(armory.charactersData().data, armory.SelectedCharacter(), owned))) {
        prefs.SetCharacter(c->name);
        gap.equipped.push_back(c->name);
    }
}

void CareerPolicy::Buy(Gap& gap) {
    ArmoryManager& armory = ArmoryManager::Instance();
    Preferences& prefs = Preferences::Instance();
    // The balance is read on each call, so the character search sees what the weapon purchase
    // left. With 500 coins and a weapon bought for 400, a character at 150 is out of reach.
    auto affordable = [](const auto& r) {
        return OnSale(r) && r.price <= CurrencyManager::Instance().Coins();
    };
    const std::int32_t before = CurrencyManager::Instance().Coins();
    if (const WeaponData* w = Strongest(Stronger(armory.weaponsData().data, armory.SelectedWeapon(), affordable))) {
        // The name is copied first, so the steps after TryBuy do not depend on what the armory
        // does to the record.
        const std::string name = w->name;
        if (armory.TryBuy(*w) == ArmoryManager::Result::Done) {
            prefs.SetWeapon(name);
            gap.bought.push_back(name);
            gap.equipped.push_back(name);
        }
    }
    if (const CharacterData* c =
            Strongest(Stronger(armory.charactersData().data, armory.SelectedCharacter(), affordable))) {
        const std::string name = c->name;
        if (armory.TryBuy(*c) == ArmoryManager::Result::Done) {
            prefs.SetCharacter(name);
            gap.bought.push_back(name);
            gap.equipped.push_back(name);
        }
    }
    // Adds to the total because Upgrade counts its own spending into the same field.
    gap.coinsSpent += before - CurrencyManager::Instance().Coins();
}

void CareerPolicy::Upgrade(Gap& gap) {
    ArmoryManager& armory = ArmoryManager::Instance();
    CurrencyManager& currency = CurrencyManager::Instance();
    const std::int32_t before = currency.Coins();
    // Each pass makes one upgrade and then works everything out again, since a new level can
    // change the strength bar, the savings goal and the next price.
    for (;;) {
        const WeaponData& weapon = armory.SelectedWeapon();
        const CharacterData& character = armory.SelectedCharacter();
        // saving for the cheapest clearly stronger item on sale
        const std::int32_t weaponGoal = CheapestPrice(Stronger(armory.weaponsData().data, weapon, OnSale));
        const std::int32_t characterGoal = CheapestPrice(Stronger(armory.charactersData().data, character, OnSale));
        // The lower goal that is not 0 becomes the reserve: 500 and 300 give 300, 0 and 300 give
        // 300, 500 and 0 give 500. Two zeros reserve nothing.
        std::int32_t reserve = weaponGoal;
        if (reserve == 0 || (characterGoal > 0 && characterGoal < reserve)) reserve = characterGoal;

        const bool weaponOpen = ArmoryManager::CanUpgrade(weapon.lvl);
        const bool characterOpen = ArmoryManager::CanUpgrade(character.lvl);
        // Stands for "cannot be upgraded": as the largest value it loses to any lower price, and
        // when both items have it the loop ends.
        constexpr std::int32_t kNone = std::numeric_limits<std::int32_t>::max();
        const std::int32_t weaponPrice = weaponOpen ? ArmoryManager::UpgradePrice(weapon) : kNone;
        const std::int32_t characterPrice = characterOpen ? ArmoryManager::UpgradePrice(character) : kNone;
        const bool pickWeapon = weaponPrice <= characterPrice;
        const std::int32_t price = pickWeapon ? weaponPrice : characterPrice;
        // Spending may go down to the reserve but not below it: with 500 coins and 300 reserved,
        // an upgrade at 200 goes through and one at 201 stops the loop. Only the cheaper upgrade
        // is checked, as the dearer one would fail too.
        if (price == kNone || currency.Coins() - price < reserve) break;
        const ArmoryManager::Result done = pickWeapon ? armory.TryUpgrade(weapon) : armory.TryUpgrade(character);
        // A refused upgrade has to end the loop, or the next pass could make the same pick again
        // without end.
        if (done != ArmoryManager::Result::Done) break;
        ++gap.upgrades;
    }
    gap.coinsSpent += before - currency.Coins();
}

// Zero and empty fields are written too, so each gap has the same keys; ToText leaves them out.
nlohmann::ordered_json CareerPolicy::Gap::ToJson() const {
    nlohmann::ordered_json j;
    j["daily_coins"] = dailyCoins;
    j["daily_item"] = dailyItem;
    j["quests_collected"] = questsCollected;
    j["bought"] = bought;
    j["equipped"] = equipped;
    j["upgrades"] = upgrades;
    j["advert_offered"] = advertOffered;
    j["advert_coins"] = advertCoins;
    j["coins_spent"] = coinsSpent;
    return j;
}

std::string CareerPolicy::Gap::ToText() const {
    std::vector<std::string> parts;
    if (dailyCoins > 0) parts.push_back("daily +" + std::to_string(dailyCoins));
    if (!dailyItem.empty()) parts.push_back("daily " + dailyItem);
    if (questsCollected > 0) parts.push_back(std::to_string(questsCollected) + " quest(s)");
    // An offer that paid nothing still gets a mention, which tells it apart from a gap without an
    // offer.
    if (advertCoins > 0) {
        parts.push_back("advert +" + std::to_string(advertCoins));
    } else if (advertOffered) {
        parts.push_back("advert unpaid");
    }
    for (const std::string& b : bought) parts.push_back("bought " + b);
    for (const std::string& e : equipped) {
        // Buy lists a purchase under both `bought` and `equipped`, so it is skipped here and named
        // once.
        bool wasBought = false;
        for (const std::string& b : bought) wasBought = wasBought || b == e;
        if (!wasBought) parts.push_back("equipped " + e);
    }
    if (upgrades > 0) parts.push_back(std::to_string(upgrades) + " upgrade(s)");
    std::string text;
    // The separator goes before each part but the first, as in "daily +50, 2 upgrade(s)". A gap in
    // which nothing happened gives an empty string.
    for (const std::string& p : parts) text += (text.empty() ? "" : ", ") + p;
    return text;
}

}  // namespace vd
