/*
 * Checks CurrencyManager as the keeper of the coin balance: a change updates the balance in
 * memory, writes it to the store and reports one soft_currency event. The balance is loaded from
 * the store on first use and then kept, so a test that plants a stored value must do it before the
 * manager's first read or reset the managers.
 */
#include <gtest/gtest.h>

#include <limits>

#include "progression/CurrencyManager.h"
#include "progression/Preferences.h"
#include "progression/SaveFixture.h"

namespace vd {
namespace {

using testing_support::SaveFixture;

class CurrencyTest : public SaveFixture {
protected:
    CurrencyManager& currency() { return CurrencyManager::Instance(); }
    static AnalyticsEvent Expected(const char* category, const char* itemId, std::int64_t value, std::int64_t level) {
        AnalyticsEvent e{"soft_currency", {}};
        e.Add("category", category).Add("item_id", itemId).Add("value", value).Add("account_level", level);
        return e;
    }
};

TEST_F(CurrencyTest, EveryChangeStoresTheBalanceAndReportsIt) {
    struct Step {
        bool add;
        std::int32_t amount;
        const char* category;
        const char* itemId;
        std::int32_t balance;
        // Signed amount in the event: a spend of 300 is reported as -300.
        std::int64_t reported;
    };
    // Adding 0 coins still reports an event. The balance then runs 800, 800 - 300 = 500, 500 - 500
    // = 0, 250.
    const Step steps[] = {
        {true, 0, "reward", "battle_finish", 0, 0},
        {true, 800, "reward", "ads_watch", 800, 800},
        {false, 300, "upgrade", "weapon/Rare_Axe/2", 500, -300},
        {false, 500, "buy", "skin/Common_Sheriff", 0, -500},
        {true, 250, "reward", "daily_login/3", 250, 250},
    };
    std::vector<AnalyticsEvent> want;
    for (const auto& s : steps) {
        if (s.add) {
            currency().AddCoins(s.amount, s.category, s.itemId);
        } else {
            currency().SpendCoins(s.amount, s.category, s.itemId);
        }
        EXPECT_EQ(currency().Coins(), s.balance) << s.itemId;
        EXPECT_EQ(store->GetInt("coins"), s.balance) << s.itemId;
        want.push_back(Expected(s.category, s.itemId, s.reported, 1));
    }
    EXPECT_EQ(analytics->events, want);
    EXPECT_EQ(analytics->sends, 0) << "the buffer is not sent";
}

TEST_F(CurrencyTest, AccountLevelIsRankPlusOne) {
    // The rank is stored before the manager is used; 4 + 1 gives the account level 5.
    Preferences::Instance().SetRank(4);
    currency().AddCoins(CurrencyManager::QuestReward, "reward", "quest");
    ASSERT_EQ(analytics->events.size(), 1u);
    EXPECT_EQ(analytics->events[0], Expected("reward", "quest", 250, 5));
}

TEST_F(CurrencyTest, TheBalanceIsReadOnceAndANegativeOneReadsAsZero) {
    store->SetInt("coins", 70);
    EXPECT_EQ(currency().Coins(), 70);
    store->SetInt("coins", 999);  // later writes by others do not reach the loaded balance
    EXPECT_EQ(currency().Coins(), 70);

    // Spends are checked against the balance, so a negative one only comes from a damaged save.
    for (const std::int32_t damaged : {-1, -40, std::numeric_limits<std::int32_t>::min()}) {
        SCOPED_TRACE(damaged);
        // The managers are reset first, so that the damaged value is loaded instead of the balance
        // kept from the previous round.
        Managers::ResetAll();
        store->SetInt("coins", damaged);
        EXPECT_EQ(currency().Coins(), 0);
        currency().AddCoins(50, "marketing", "insta_follow");
        // Zero is the base for the addition too: -40 plus 50 gives 50, not 10.
        EXPECT_EQ(store->GetInt("coins"), 50);
    }
}

TEST_F(CurrencyTest, TheBalanceSaturatesInsteadOfWrapping) {
    // Ten below the maximum plus 300 would overflow; the balance stops at the maximum, while the
    // event still reports the full 300.
    store->SetInt("coins", std::numeric_limits<std::int32_t>::max() - 10);
    currency().AddCoins(CurrencyManager::RewardedADs, "reward", "ads_watch");
    EXPECT_EQ(currency().Coins(), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(std::get<std::int64_t>(analytics->events.back().parameters[2].second), 300);
}

TEST_F(CurrencyTest, Amounts) {
    EXPECT_EQ(CurrencyManager::KillCoins, 25);
    EXPECT_EQ(CurrencyManager::ChestCoins, 40);
    EXPECT_EQ(CurrencyManager::QuestReward, 250);
    EXPECT_EQ(CurrencyManager::RewardedADs, 300);
}

}  // namespace
}  // namespace vd
