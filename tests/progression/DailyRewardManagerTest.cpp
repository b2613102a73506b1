/*
 * Follows the daily reward through its five-day cycle on a settable clock: when it is offered,
 * what the timeline contains, what collecting pays out and when the next one is due. Tests plant
 * keys such as reward_day, reward_date and reward_timeline in the store and then call Restart, so
 * that a newly started manager reads them. Collect pays coins through CurrencyManager or opens an
 * item, reports a daily_login event, stores the advanced day and due date, and schedules
 * reminders. reward_day keeps counting past the cycle; the place in the timeline is derived from
 * it.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Analytics.h"
#include "core/Clock.h"
#include "core/Managers.h"
#include "core/MemoryStore.h"
#include "core/Services.h"
#include "platform/providers/LocalNotifications.h"
#include "progression/ArmoryManager.h"
#include "progression/CurrencyManager.h"
#include "progression/DailyRewardManager.h"
#include "progression/Language.h"
#include "support/GameFixture.h"

namespace vd {
namespace {

using Timeline = std::vector<std::string>;

class DailyRewardManagerTest : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        Services::SetNotifications(notifications_);
        clock->Set(MakeLocal(2026, 6, 1, 12, 0, 0));
    }

    // The next app start: every manager reads the save again.
    DailyRewardManager& Restart() {
        Managers::ResetAll();
        return DailyRewardManager::Instance();
    }

    // Picks events by name because collecting coins reports a soft_currency event besides the
    // daily_login one.
    std::vector<AnalyticsEvent> Events(const std::string& name) const {
        std::vector<AnalyticsEvent> out;
        for (const auto& e : analytics->events) {
            if (e.name == name) out.push_back(e);
        }
        return out;
    }

    // number is the running day count and not the place in the cycle; value is the coin amount, or
    // 1 when the reward is an item.
    static AnalyticsEvent Login(std::string name, std::int64_t value, std::int64_t number, std::int64_t level = 1) {
        AnalyticsEvent e{"daily_login", {}};
        return e.Add("name", std::move(name)).Add("value", value).Add("number", number).Add("account_level", level);
    }

    std::shared_ptr<LocalNotifications> notifications_ = std::make_shared<LocalNotifications>();
};

TEST_F(DailyRewardManagerTest, TheRewardIsOfferedWhenDueAfterADeathMatch) {
    struct Case {
        const char* what;
        int deathMatches;
        std::optional<std::string> rewardDate;
        bool offered;
    };
    // Two conditions must hold: at least one death match and a due date that has been reached. The
    // exact second counts as reached, and a missing or unreadable date counts as due.
    const Case cases[] = {
        {"new player, due but no death match", 0, std::nullopt, false},
        {"new player after a death match", 1, std::nullopt, true},
        {"due date in the past", 3, "2026-05-30T09:00:00", true},
        {"due this very second", 1, "2026-06-01T12:00:00", true},
        {"due a second from now", 1, "2026-06-01T12:00:01", false},
        {"tomorrow at nine", 5, "2026-06-02T09:00:00", false},
        {"a date that does not parse", 1, "soon", true},
    };
    for (const Case& c : cases) {
        store->Clear();
        store->SetInt("death_match_count", c.deathMatches);
        if (c.rewardDate) store->SetString("reward_date", *c.rewardDate);
        EXPECT_EQ(Restart().ShouldDisplayReward(), c.offered) << c.what;
    }
}

TEST_F(DailyRewardManagerTest, ACycleStartBuildsTheTimelineFromWhatIsOwned) {
    struct Case {
        bool ownsBarbarian, ownsAxe;
        Timeline timeline;
    };
    // Places 1 and 3 hold items as long as they are not owned; an owned Barbarian becomes 500
    // coins and an owned Axe1 becomes 1000.
    const Case cases[] = {
        {false, false, {"250", "Barbarian", "750", "Axe1", "1500"}},
        {false, true, {"250", "Barbarian", "750", "1000", "1500"}},
        {true, false, {"250", "500", "750", "Axe1", "1500"}},
        {true, true, {"250", "500", "750", "1000", "1500"}},
    };
    for (const Case& c : cases) {
        store->Clear();
        // Drops managers still holding the previous round's records, so the armory starts from the
        // cleared store.
        Managers::ResetAll();
        ArmoryManager& armory = ArmoryManager::Instance();
        if (c.ownsBarbarian) armory.OpenCharacter(*armory.GetCharacterData("Barbarian"));
        if (c.ownsAxe) armory.OpenWeapon(*armory.GetWeaponData("Axe1"));
        // The timeline is built when the manager starts a cycle, so the items must be opened
        // before this restart.
        DailyRewardManager& m = Restart();
        EXPECT_EQ(m.Timeline(), c.timeline);
        EXPECT_EQ(store->GetStringArray("reward_timeline"), std::optional<Timeline>(c.timeline));
        // A record on the timeline is a reward; a coin entry is none.
        EXPECT_EQ(m.GetCharacterReward(1) != nullptr, !c.ownsBarbarian);
        EXPECT_EQ(m.GetWeaponReward(3) != nullptr, !c.ownsAxe);
        EXPECT_EQ(m.GetCharacterReward(0), nullptr);
        EXPECT_EQ(m.GetWeaponReward(1), nullptr);
    }
}

TEST_F(DailyRewardManagerTest, MidCycleTheStoredTimelineStands) {
    const Timeline stored = {"250", "Barbarian", "750", "Axe1", "1500"};
    struct Case {
        int day;
        Timeline inStore;
        Timeline want;
    };
    // A complete stored timeline is kept on days 2 and 4; one entry or none is not a full cycle
    // and leads to a rebuild.
    const Case cases[] = {
        {2, stored, stored},
        // Both items are owned by now, yet the cycle keeps what it started with.
        {4, stored, stored},
        // A damaged timeline is rebuilt from ownership.
        {2, {"250"}, {"250", "500", "750", "1000", "1500"}},
        {3, {}, {"250", "500", "750", "1000", "1500"}},
    };
    ArmoryManager& armory = ArmoryManager::Instance();
    armory.OpenCharacter(*armory.GetCharacterData("Barbarian"));
    armory.OpenWeapon(*armory.GetWeaponData("Axe1"));
    for (const Case& c : cases) {
        store->SetInt("reward_day", c.day);
        store->SetStringArray("reward_timeline", c.inStore);
        EXPECT_EQ(Restart().Timeline(), c.want) << c.day;
    }
}

TEST_F(DailyRewardManagerTest, AFullCycleHandsOutCoinsAndItems) {
    struct Step {
        AnalyticsEvent login;
        std::int32_t coinsAfter;
        bool paysCoins;
    };
    // Coins add up as 250, then 250 + 750 = 1000, then 1000 + 1500 = 2500; the two item days leave
    // the balance as it was.
    const Step steps[] = {
        {Login("soft_currency", 250, 0), 250, true},
        {Login("1_Barbarian", 1, 1), 250, false},
        {Login("soft_currency", 750, 2), 1000, true},
        {Login("2_Axe1", 1, 3), 1000, false},
        {Login("soft_currency", 1500, 4), 2500, true},
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE("collection " + std::to_string(i));
        analytics->events.clear();
        DailyRewardManager& m = Restart();  // a new launch every day
        m.Collect();
        const auto logins = Events("daily_login");
        ASSERT_EQ(logins.size(), 1u);
        EXPECT_EQ(logins[0], steps[i].login);
        EXPECT_EQ(CurrencyManager::Instance().Coins(), steps[i].coinsAfter);
        EXPECT_EQ(store->GetInt("reward_day"), static_cast<int>(i) + 1);
        EXPECT_EQ(Events("soft_currency").size(), steps[i].paysCoins ? 1u : 0u);
        clock->Advance(std::chrono::days(1));
    }
    EXPECT_TRUE(ArmoryManager::Instance().GetCharacterData("Barbarian")->isOpened);
    EXPECT_TRUE(ArmoryManager::Instance().GetWeaponData("Axe1")->isOpened);
    // The next cycle starts with a fresh timeline: both items are owned now.
    DailyRewardManager& m = Restart();
    // Five collections bring reward_day to 5, and 5 modulo 5 is place 0 again.
    EXPECT_EQ(m.Position(), 0);
    EXPECT_EQ(m.Timeline(), (Timeline{"250", "500", "750", "1000", "1500"}));
}

TEST_F(DailyRewardManagerTest, ACycleThatWrapsWhileTheGameRunsStartsAFreshTimeline) {
    DailyRewardManager& m = Restart();  // one launch for six days
    // Without a restart in between, the running manager itself has to rebuild the timeline once
    // the fifth collection closes the cycle.
    for (int day = 0; day < DailyRewardManager::kCycleLength; ++day) {
        m.Collect();
        clock->Advance(std::chrono::days(1));
    }
    EXPECT_EQ(m.Position(), 0);
    EXPECT_EQ(m.Timeline(), (Timeline{"250", "500", "750", "1000", "1500"})) << "both items are owned by now";
    EXPECT_EQ(store->GetStringArray("reward_timeline"), std::optional<Timeline>(m.Timeline()));

    const std::int32_t coinsBefore = CurrencyManager::Instance().Coins();
    m.Collect();  // day 0 of the new cycle
    m.Collect();  // day 1: the Barbarian's place, paid in coins now
    EXPECT_EQ(CurrencyManager::Instance().Coins(), coinsBefore + 250 + 500);
    // The first five collections used numbers 0 to 4, so the new cycle's first two carry 5 and 6.
    EXPECT_EQ(Events("daily_login").back(), Login("soft_currency", 500, 6));
}

TEST_F(DailyRewardManagerTest, ACoinRewardNamesItsCyclePosition) {
    // 7 modulo 5 is 2, which selects the 750 entry. The coin event names place 2, while the login
    // event keeps the running number 7.
    store->SetInt("reward_day", 7);
    store->SetStringArray("reward_timeline", {"250", "500", "750", "1000", "1500"});
    Restart().Collect();
    const auto coins = Events("soft_currency");
    ASSERT_EQ(coins.size(), 1u);
    EXPECT_EQ(coins[0], AnalyticsEvent("soft_currency", {})
                            .Add("category", "reward")
                            .Add("item_id", "daily_login/2")
                            .Add("value", std::int64_t{750})
                            .Add("account_level", std::int64_t{1}));
    EXPECT_EQ(Events("daily_login")[0], Login("soft_currency", 750, 7));
}

TEST_F(DailyRewardManagerTest, TheNextRewardFallsDueAtNineTomorrow) {
    struct Case {
        LocalDateTime collectedAt;
        const char* due;
    };
    // The due time is nine on the next calendar day, even when the collection happens before nine:
    // 08:00 on June 1 leads to June 2 and not to the same morning. The February case checks that
    // the day rolls over into the next month.
    const Case cases[] = {
        {MakeLocal(2026, 6, 1, 23, 59, 0), "2026-06-02T09:00:00"},
        {MakeLocal(2026, 6, 1, 8, 0, 0), "2026-06-02T09:00:00"},
        {MakeLocal(2026, 6, 1, 8, 59, 59), "2026-06-02T09:00:00"},
        {MakeLocal(2026, 2, 28, 10, 0, 0), "2026-03-01T09:00:00"},
    };
    for (const Case& c : cases) {
        clock->Set(c.collectedAt);
        Restart().Collect();
        EXPECT_EQ(store->GetString("reward_date"), std::optional<std::string>(c.due)) << ToIsoText(c.collectedAt);
    }
}

TEST_F(DailyRewardManagerTest, ADamagedDayStaysInsideTheCycle) {
    struct Case {
        int day;
        std::int32_t position;
        std::int32_t coins;
    };
    // The place stays within 0 to 4 for negative days too: -6 gives a remainder of -1 in C++,
    // which needs 5 added to become 4. 99 modulo 5 is 4 directly.
    for (const Case c : {Case{-5, 0, 250}, Case{-6, 4, 1500}, Case{-1, 4, 1500}, Case{99, 4, 1500}}) {
        store->Clear();
        store->SetInt("reward_day", c.day);
        DailyRewardManager& m = Restart();
        EXPECT_EQ(m.Position(), c.position) << c.day;
        EXPECT_EQ(DailyRewardManager::GetCoinsReward(c.day), c.coins) << c.day;
        m.Collect();
        // The stored day moves on by one from the damaged value instead of being corrected: -6
        // becomes -5.
        EXPECT_EQ(store->GetInt("reward_day"), c.day + 1) << c.day;
    }
}

TEST_F(DailyRewardManagerTest, CollectingSchedulesTheTwoReminders) {
    clock->Set(MakeLocal(2026, 6, 1, 20, 30, 0));
    Restart().Collect();
    const auto scheduled = notifications_->ScheduledNotifications();
    ASSERT_EQ(scheduled.size(), 2u);
    // Both reminders fall at nine, one and two days after the collection date, even though it
    // happened at 20:30.
    EXPECT_EQ(scheduled[0].notification.fireTime, MakeLocal(2026, 6, 2, 9, 0, 0));
    EXPECT_EQ(scheduled[1].notification.fireTime, MakeLocal(2026, 6, 3, 9, 0, 0));
}

}  // namespace
}  // namespace vd
