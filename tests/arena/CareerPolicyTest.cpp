// What the simulated player does at the menu between two career matches: its spending goes
// through the armory's buy and upgrade taps (coins, records and their analytics land in the
// save as a player's taps would), it saves for a clearly stronger item on sale, and the daily
// reward rolls with the career's days, and the menu's coin advert pays (before the shopping)
// only when an advert is watched.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "arena/sim/CareerClock.h"
#include "arena/sim/CareerMenuAdvert.h"
#include "frontend/menu/MenuController.h"
#include "arena/sim/CareerPolicy.h"
#include "progression/ArmoryManager.h"
#include "progression/CurrencyManager.h"
#include "progression/DailyRewardManager.h"
#include "platform/providers/LocalAdvertising.h"
#include "progression/Preferences.h"
#include "core/Services.h"
#include "support/GameFixture.h"

namespace vd {
namespace {

using testing_support::GameFixture;

class CareerPolicyTest : public GameFixture {
protected:
    void SetCoins(int coins) {
        Preferences::Instance().SetCoins(coins);
        Relaunch();
    }
    // The item ids of the coin changes of `category`, in order.
    std::vector<std::string> Spends(const std::string& category) const {
        std::vector<std::string> ids;
        for (const AnalyticsEvent& e : analytics->events) {
            if (e.name != CurrencyManager::kEvent) continue;
            std::string cat;
            std::string item;
            for (const auto& [key, value] : e.parameters) {
                if (key == "category") cat = std::get<std::string>(value);
                if (key == "item_id") item = std::get<std::string>(value);
            }
            if (cat == category) ids.push_back(item);
        }
        return ids;
    }
};

TEST_F(CareerPolicyTest, BuysAndUpgradesThroughTheArmoryAndTheSaveHoldsTheResult) {
    SetCoins(3000);
    const CareerPolicy::Gap gap = CareerPolicy::BetweenMatches();

    // Sword2 (37 x 1.6) beats Sword1 (45 x 1.0) and Cowboy (110 health) beats Warrior (100);
    // nothing stronger is on sale at rank 0, so the rest goes into upgrades, the cheaper first.
    EXPECT_EQ(gap.bought, (std::vector<std::string>{"Sword2", "Cowboy"}));
    EXPECT_EQ(Spends("buy"), (std::vector<std::string>{"weapon/Common_Sword2", "skin/Common_Cowboy"}));
    EXPECT_EQ(Spends("upgrade"), (std::vector<std::string>{"weapon/Common_Sword2/2", "skin/Common_Cowboy/2",
                                                           "weapon/Common_Sword2/3", "skin/Common_Cowboy/3"}));
    EXPECT_EQ(gap.upgrades, 4);
    EXPECT_EQ(gap.coinsSpent, 3000 - 140);  // 1000 + 1200 + 100 + 120 + 200 + 240

    Relaunch();  // what the save holds
    EXPECT_EQ(CurrencyManager::Instance().Coins(), 140);
    EXPECT_EQ(Preferences::Instance().GetWeapon(), "Sword2");
    EXPECT_EQ(Preferences::Instance().GetCharacter(), "Cowboy");
    ArmoryManager& armory = ArmoryManager::Instance();
    ASSERT_NE(armory.GetWeaponData("Sword2"), nullptr);
    EXPECT_TRUE(armory.GetWeaponData("Sword2")->isOpened);
    EXPECT_EQ(armory.GetWeaponData("Sword2")->lvl, 2);
    EXPECT_EQ(armory.GetCharacterData("Cowboy")->lvl, 2);
    EXPECT_EQ(armory.GetCharacterData("Warrior")->lvl, 0);
}

TEST_F(CareerPolicyTest, SavesForAStrongerItemOnSaleInsteadOfUpgrading) {
    SetCoins(900);  // Sword2 (1000) is on sale and clearly stronger: nothing is spent
    const CareerPolicy::Gap gap = CareerPolicy::BetweenMatches();
    EXPECT_TRUE(gap.bought.empty());
    EXPECT_EQ(gap.upgrades, 0);
    EXPECT_EQ(CurrencyManager::Instance().Coins(), 900);
    EXPECT_TRUE(Spends("upgrade").empty());
}

TEST_F(CareerPolicyTest, TheDailyRewardRollsWithTheCareersDays) {
    constexpr int kMatchesPerDay = 2;
    auto career = std::make_shared<CareerClock>(kMatchesPerDay);
    Clock::SetSource(career);
    Preferences::Instance().SetDeathMatchCount(1);  // the reward is offered once a death match is played
    Relaunch();

    std::vector<std::string> rewards;
    for (int match = 0; match < 6; ++match) {
        career->StartMatch(match);
        const CareerPolicy::Gap gap = CareerPolicy::BetweenMatches();
        rewards.push_back(gap.dailyCoins > 0 ? std::to_string(gap.dailyCoins) : gap.dailyItem);
    }
    // one reward a day, at the day's first visit to the menu: 250 coins, then the Barbarian
    EXPECT_EQ(rewards, (std::vector<std::string>{"250", "", "Barbarian", "", "750", ""}));
    EXPECT_EQ(DailyRewardManager::Instance().Day(), 3);
    EXPECT_TRUE(ArmoryManager::Instance().GetCharacterData("Barbarian")->isOpened);
}

TEST_F(CareerPolicyTest, EveryFourthMatchIsADeathMatchAndAllOnceTheLeaguesAreDone) {
    std::vector<bool> dm;
    for (int i = 0; i < 8; ++i) dm.push_back(CareerPolicy::DeathMatchNext(i, false));
    EXPECT_EQ(dm, (std::vector<bool>{false, false, false, true, false, false, false, true}));
    EXPECT_TRUE(CareerPolicy::DeathMatchNext(0, true));
}

TEST_F(CareerPolicyTest, TheMenusCoinAdvertPaysOnlyWhenWatchedAndBeforeTheShopping) {
    using O = LocalAdvertising::Outcome;
    struct Case {
        O outcome;
        std::int32_t paid;
        std::vector<std::string> bought;
    };
    // 800 coins: Sword2 (1000) is within reach only with the advert's 300
    const Case cases[] = {
        {O::Fill, MenuController::kAdvertCoins, {"Sword2"}},
        {O::NoFill, 0, {}},
        {O::Fail, 0, {}},
    };
    for (const Case& c : cases) {
        const std::string name(LocalAdvertising::OutcomeName(c.outcome));
        analytics->events.clear();
        store->Clear();
        Relaunch();
        SetCoins(800);
        Services::SetAdvertising(std::make_shared<LocalAdvertising>(c.outcome));
        const CareerPolicy::Gap gap = CareerPolicy::BetweenMatches([] {
            const CareerMenuAdvert::Outcome watched = CareerMenuAdvert::Watch();
            return CareerPolicy::AdvertOutcome{watched.offered, watched.coins};
        });
        Services::SetAdvertising(nullptr);
        EXPECT_TRUE(gap.advertOffered) << name;
        EXPECT_EQ(gap.advertCoins, c.paid) << name;
        EXPECT_EQ(gap.bought, c.bought) << name;
        // the menu's own payout: category "reward", item "ads_watch"
        const std::vector<std::string> rewards = Spends(MenuController::kAdvertCategory);
        const auto ads = std::count(rewards.begin(), rewards.end(), MenuController::kAdvertItemId);
        EXPECT_EQ(ads, c.paid > 0 ? 1 : 0) << name;
        EXPECT_NE(gap.ToText().find(c.paid > 0 ? "advert +300" : "advert unpaid"), std::string::npos) << gap.ToText();
    }
}

}  // namespace
}  // namespace vd
