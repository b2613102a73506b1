/*
 * Covers the life of the daily quests: drawing five from the catalogue, feeding match results into
 * counters, detecting completion, paying the reward and timing the next draw. RecordMatch only
 * changes the counters; CheckQuestsCompletion copies them into the active quests, raises the
 * catalogue's completion count and saves. UpdateQuests draws again when the stored date has passed
 * and no finished quest is waiting to be collected, and a draw resets the counters. Tests prepare
 * a save through Preferences, reset the managers so that the state is loaded anew, and then
 * compare both the manager and the stored documents.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "arena/PlayerInfo.h"
#include "combat/CharactersData.h"
#include "combat/WeaponsData.h"
#include "core/Analytics.h"
#include "core/Clock.h"
#include "core/Managers.h"
#include "core/MemoryStore.h"
#include "core/Random.h"
#include "core/Services.h"
#include "progression/CurrencyManager.h"
#include "progression/Language.h"
#include "progression/Preferences.h"
#include "progression/QuestManager.h"
#include "support/GameFixture.h"

namespace vd {
namespace {

// The value firstKillTime holds while there has been no kill.
constexpr std::int32_t kNever = std::numeric_limits<std::int32_t>::max();

// The parameter order differs from the field order of Quest: here completeCount comes before
// progress. Q("q_9", 1, 0, 3) is a quest of group 1 with no completions and a progress of 3.
Quest Q(std::string id, std::int32_t group = 0, std::int32_t completeCount = 0, std::int32_t progress = 0,
        bool collected = false) {
    return Quest{std::move(id), group, progress, completeCount, collected};
}

class QuestManagerTest : public testing_support::GameFixture {
protected:
    static constexpr std::uint64_t kSeed = 11;
    void SetUp() override {
        GameFixture::SetUp();
        clock->Set(MakeLocal(2026, 5, 4, 15, 0, 0));
    }
    std::uint64_t Seed() const override { return kSeed; }

    // A manager over a save that already holds these documents.
    QuestManager& Start(const std::vector<Quest>& active, const std::vector<Quest>* catalogue = nullptr) {
        Preferences::Instance().SetActiveQuests(active);
        // Without a catalogue the key stays absent and the manager uses the shipped list. The
        // documents have to be written before the reset, because the manager created afterwards
        // loads them.
        if (catalogue) Preferences::Instance().SetQuestList(*catalogue);
        Managers::ResetAll();
        return QuestManager::Instance();
    }

    static PlayerInfo Record() { return PlayerInfo(1, CharactersData::Catalogue().data.at(0), WeaponsData::Catalogue().data.at(0)); }
};

// The goal follows from the id and the number of completions. The rows for q_1 grow by 200 each
// time, 300 at 0 and 700 at 2, while q_18 tightens from 30 seconds and stops at 10. A negative
// count is treated as 0, and a huge one stops at the 32-bit maximum instead of wrapping around.
TEST_F(QuestManagerTest, GoalsGrowWithEachCompletion) {
    struct Case {
        const char* id;
        std::int32_t c;
        std::int32_t goal;
    };
    const Case cases[] = {
        {"q_1", 0, 300},  {"q_1", 2, 700},  {"q_2", 1, 3},   {"q_3", 2, 7},   {"q_4", 0, 1},    {"q_6", 5, 1},
        {"q_7", 3, 1},    {"q_8", 4, 6},    {"q_9", 2, 9},   {"q_9", 3, 12},  {"q_10", 2, 3},   {"q_11", 0, 1},
        {"q_12", 1, 200}, {"q_13", 2, 300}, {"q_14", 2, 90}, {"q_15", 1, 2},  {"q_16", 0, 3},   {"q_16", 1, 5},
        {"q_17", 2, 5},   {"q_18", 0, 30},  {"q_18", 5, 10}, {"q_18", 6, 10}, {"q_19", 4, 1},   {"q_20", 3, 4},
        // Outside the table, and damaged counts: no goal, no negative growth, no overflow.
        {"q_5", 0, 0},    {"q_18", -3, 30}, {"q_9", -1, 3},  {"q_1", kNever, kNever},
    };
    for (const Case& c : cases) EXPECT_EQ(QuestManager::Goal(Q(c.id, 0, c.c)), c.goal) << c.id << " c=" << c.c;
}

// Ordinary quests complete when progress reaches the goal, and the shown number is held between 0
// and that goal: with a goal of 3, a progress of 7 shows as 3 and -4 as 0.
TEST_F(QuestManagerTest, CompletionAndTheShownProgress) {
    struct Case {
        const char* id;
        std::int32_t c, progress;
        bool completed;
        std::int32_t shown;
    };
    const Case cases[] = {
        {"q_1", 0, 299, false, 299}, {"q_1", 0, 300, true, 300}, {"q_9", 0, 7, true, 3}, {"q_9", 0, -4, false, 0},
        // Less is better for q_18: a time above 0 and within the goal, shown uncapped.
        {"q_18", 0, 0, false, 0},    {"q_18", 0, 12, true, 12}, {"q_18", 0, 30, true, 30}, {"q_18", 0, 31, false, 31},
        {"q_18", 0, kNever, false, 0},  // no kill yet reads as 0, not as the "never" mark
        {"q_5", 0, 0, true, 0},  // an id outside the table completes at once
    };
    for (const Case& c : cases) {
        const Quest q = Q(c.id, 0, c.c, c.progress);
        EXPECT_EQ(QuestManager::Completed(q), c.completed) << c.id << " " << c.progress;
        EXPECT_EQ(QuestManager::ShownProgress(q), c.shown) << c.id << " " << c.progress;
    }
}

TEST_F(QuestManagerTest, DescriptionsCarryTheGoal) {
    // Two earlier completions of q_9 raise its goal from 3 to 9, and the text takes its number
    // from there.
    EXPECT_EQ(QuestManager::Description(Q("q_9", 0, 2)), "Kill 9 enemies");
    EXPECT_EQ(QuestManager::Description(Q("q_18", 0, 6)), "Make your first kill within 10 seconds of a battle's start");
}

TEST_F(QuestManagerTest, TheShippedCatalogueHoldsEveryQuestOnceWithItsText) {
    const auto catalogue = QuestManager::Instance().GetQuestList();
    std::set<std::string> ids;
    for (const Quest& q : catalogue) {
        EXPECT_TRUE(ids.insert(q.id).second) << q.id;
        // Progress() returns no value for an id it does not know, which makes it usable as a
        // membership test for the quest table.
        EXPECT_TRUE(QuestManager::Progress(q.id, QuestStats{}).has_value()) << q.id << " is not a quest of the table";
        EXPECT_EQ(q.progress, 0) << q.id;
        EXPECT_EQ(q.completeCount, 0) << q.id;
        EXPECT_FALSE(q.collected) << q.id;
        for (const char* code : {"EN", "RU"}) {
            Language::SetOverride(code);
            // The managers are dropped after the language changes, so the next description is
            // built in that language.
            Managers::ResetAll();
            const std::string text = QuestManager::Description(q.Clone());
            // Searching for the goal's digits catches a translation that lost its number without
            // tying the test to the wording.
            EXPECT_NE(text.find(std::to_string(QuestManager::Goal(q))), std::string::npos) << q.id << " " << code << ": " << text;
        }
    }
    EXPECT_EQ(ids.size(), 19u) << "q_1 to q_20 without q_5";
}

TEST_F(QuestManagerTest, DrawsKeepIdsAndGroupsApartAndGateQ17ByRank) {
    struct Case {
        std::int32_t rank;
        bool q17Possible;
    };
    for (const Case c : {Case{0, false}, Case{3, false}, Case{4, true}}) {
        bool q17Seen = false;
        // The property must hold for whatever the generator produces, so it is tried over 200
        // seeds at each rank. The seeds are fixed, so the run is repeatable, and they are enough
        // for q_17 to turn up at least once at rank 4.
        for (std::uint64_t seed = 1; seed <= 200; ++seed) {
            store->Clear();
            store->SetInt("rank", c.rank);
            Managers::ResetAll();
            // Seeded just before the draw, after the store was emptied and the managers were
            // reset, so the rank and the seed are what the draw depends on.
            Random::Engine().Seed(seed);
            QuestManager& m = QuestManager::Instance();
            m.GenerateNewQuests();
            const auto& active = m.GetActiveQuests();
            ASSERT_EQ(active.size(), 5u) << "seed " << seed;
            std::set<std::string> ids;
            std::set<std::int32_t> groups;
            for (const Quest& q : active) {
                EXPECT_TRUE(ids.insert(q.id).second) << "duplicate " << q.id << ", seed " << seed;
                // Group 0 means that a quest belongs to no group, so several of them may be active
                // together. Other groups may appear once.
                if (q.group != 0) {
                    EXPECT_TRUE(groups.insert(q.group).second) << "group " << q.group << ", seed " << seed;
                }
                q17Seen = q17Seen || q.id == "q_17";
            }
        }
        EXPECT_EQ(q17Seen, c.q17Possible) << "rank " << c.rank;
    }
}

TEST_F(QuestManagerTest, ATooSmallCatalogueEndsTheDrawWithWhatItHas) {
    const std::vector<Quest> catalogue = {Q("q_1", 0), Q("q_2", 1), Q("q_3", 1), Q("q_17", 0), Q("q_4", 0)};
    QuestManager& m = Start({}, &catalogue);
    // Five quests cannot be found here, and the draw must still end and not keep looking for more.
    m.GenerateNewQuests();
    // q_1, q_4 and one of the group-1 pair; q_17 is gated at rank 0.
    ASSERT_EQ(m.GetActiveQuests().size(), 3u);
    EXPECT_EQ(Preferences::Instance().GetActiveQuests().size(), 3u);
}

TEST_F(QuestManagerTest, AFirstMenuStartDrawsAndStoresEverything) {
    QuestManager& m = QuestManager::Instance();
    m.GetQuestStats().kills = 40;  // left over from before; a draw starts the counters afresh
    // No draw date is stored yet, so the draw happens at once.
    m.UpdateQuests();
    EXPECT_EQ(m.GetActiveQuests().size(), 5u);
    EXPECT_EQ(Preferences::Instance().GetActiveQuests(), m.GetActiveQuests());
    EXPECT_EQ(Preferences::Instance().GetQuestStats(), QuestStats{});
    EXPECT_EQ(m.GetQuestStats(), QuestStats{});
    // Drawn on 4 May at 15:00, so the next draw is due on 5 May at 09:00.
    EXPECT_EQ(store->GetString("update_quest_date"), std::optional<std::string>("2026-05-05T09:00:00"));
    // The catalogue is first stored when a quest completes.
    EXPECT_FALSE(store->HasKey("quest_list"));
}

// The date is 09:00 on the calendar day after the draw, not a span of 24 hours. A draw at 23:59 is
// followed by one 9 hours and 1 minute later, and a draw at 08:00 does not come due at 09:00 the
// same morning.
TEST_F(QuestManagerTest, TheNextDrawFallsAtNineTheNextDay) {
    struct Case {
        LocalDateTime drawAt;
        const char* next;
    };
    const Case cases[] = {
        {MakeLocal(2026, 5, 4, 23, 59, 0), "2026-05-05T09:00:00"},
        {MakeLocal(2026, 5, 4, 8, 0, 0), "2026-05-05T09:00:00"},
        {MakeLocal(2026, 12, 31, 9, 0, 0), "2027-01-01T09:00:00"},
    };
    for (const Case& c : cases) {
        store->Clear();
        Managers::ResetAll();
        clock->Set(c.drawAt);
        QuestManager::Instance().UpdateQuests();
        EXPECT_EQ(store->GetString("update_quest_date"), std::optional<std::string>(c.next)) << ToIsoText(c.drawAt);
    }
}

TEST_F(QuestManagerTest, AnotherDrawComesOnlyStrictlyAfterTheDate) {
    QuestManager& m = QuestManager::Instance();
    clock->Set(MakeLocal(2026, 5, 4, 8, 0, 0));
    // This first draw sets the date to 5 May 09:00, so 09:00:00 on that day is still too early and
    // 09:00:01 is late enough.
    m.UpdateQuests();
    const auto first = m.GetActiveQuests();
    struct Case {
        LocalDateTime at;
        bool draws;
    };
    for (const Case c : {Case{MakeLocal(2026, 5, 4, 9, 30, 0), false}, Case{MakeLocal(2026, 5, 5, 9, 0, 0), false},
                         Case{MakeLocal(2026, 5, 5, 9, 0, 1), true}}) {
        clock->Set(c.at);
        Random::Engine().Seed(99);  // a different sequence from the first draw
        // The kill count serves as a marker: a draw resets the counters, so 0 afterwards means
        // that a draw took place and 1 that none did.
        m.GetQuestStats().kills = 1;
        m.UpdateQuests();
        EXPECT_EQ(m.GetQuestStats().kills, c.draws ? 0 : 1) << ToIsoText(c.at);
    }
}

TEST_F(QuestManagerTest, AnUncollectedQuestHoldsTheDrawBack) {
    // The first quest is loaded as complete, with 3 of 3 kills, but not collected. The count of
    // such quests is worked out from the saved documents on load.
    QuestManager& m = Start({Q("q_9", 1, 0, 3), Q("q_1"), Q("q_2"), Q("q_4", 2), Q("q_8")});
    EXPECT_EQ(m.CompleteQuestsCount(), 1);
    // Well past the draw date, so the waiting reward is the one thing left that can stop the draw.
    clock->Advance(std::chrono::days(10));
    m.UpdateQuests();
    EXPECT_EQ(m.GetActiveQuests()[0].id, "q_9");
    m.CollectReward(m.GetActiveQuests()[0]);
    m.UpdateQuests();
    EXPECT_EQ(m.GetQuestStats(), QuestStats{}) << "collected: the draw runs";
}

TEST_F(QuestManagerTest, CompletingRaisesTheCatalogueCountButNotTheActiveGoal) {
    // With two completions behind it q_9 asks for 9 kills, so 8 leaves it open and 9 finishes it.
    std::vector<Quest> catalogue = {Q("q_9", 1, 2), Q("q_1"), Q("q_2"), Q("q_4", 2), Q("q_8"), Q("q_12")};
    QuestManager& m = Start({Q("q_9", 1, 2), Q("q_1"), Q("q_2"), Q("q_4", 2), Q("q_8")}, &catalogue);
    m.GetQuestStats().kills = 8;
    m.CheckQuestsCompletion();
    EXPECT_EQ(m.GetActiveQuests()[0].progress, 8);
    EXPECT_EQ(m.CompleteQuestsCount(), 0);
    m.GetQuestStats().kills = 9;
    m.CheckQuestsCompletion();
    EXPECT_TRUE(QuestManager::Completed(m.GetActiveQuests()[0]));
    EXPECT_EQ(m.CompleteQuestsCount(), 1);
    // Active quests are copies of catalogue entries. Raising the count on the active copy as well
    // would lift its goal to 12 and turn the finished quest back into an unfinished one.
    EXPECT_EQ(QuestManager::Goal(m.GetActiveQuests()[0]), 9) << "the quest on offer keeps its goal";
    EXPECT_EQ(m.GetQuestList()[0].completeCount, 3);
    EXPECT_EQ(Preferences::Instance().GetQuestList()[0].completeCount, 3);
    EXPECT_EQ(QuestManager::Goal(m.GetQuestList()[0]), 12) << "the next draw's copy needs 12";
    // A completed quest keeps the progress it completed with and is not counted twice.
    m.GetQuestStats().kills = 20;
    m.CheckQuestsCompletion();
    EXPECT_EQ(m.GetActiveQuests()[0].progress, 9);
    EXPECT_EQ(m.CompleteQuestsCount(), 1);
    // The counters are still saved at 20 although the finished quest stays frozen at 9.
    EXPECT_EQ(Preferences::Instance().GetQuestStats().kills, 20);
    EXPECT_EQ(Preferences::Instance().GetActiveQuests(), m.GetActiveQuests());
}

TEST_F(QuestManagerTest, TheFirstKillQuestMeasuresTheTimeToTheFirstKill) {
    QuestManager& m = Start({Q("q_18", 6), Q("q_1"), Q("q_2"), Q("q_4", 2), Q("q_8")});
    // With no kill recorded the progress is the largest 32-bit value, which lies far beyond the 30
    // second goal and so does not count as complete.
    m.CheckQuestsCompletion();
    EXPECT_EQ(m.GetActiveQuests()[0].progress, kNever);
    EXPECT_EQ(m.CompleteQuestsCount(), 0) << "no match yet";

    const auto killingAfter = [&](std::int64_t seconds) {
        PlayerInfo info = Record();
        info.NoteKillTime(seconds);
        return info;
    };
    m.RecordMatch(Record(), false);  // a quick loss without a kill is not done
    // One second over the goal of 30, so the time is recorded but the quest stays open.
    m.RecordMatch(killingAfter(31), false);
    m.CheckQuestsCompletion();
    EXPECT_EQ(m.GetActiveQuests()[0].progress, 31);
    EXPECT_EQ(m.CompleteQuestsCount(), 0);
    m.RecordMatch(killingAfter(24), true);
    m.RecordMatch(killingAfter(40), false);  // a slower match later does not undo the best time
    m.RecordMatch(Record(), false);          // nor does one without a kill
    m.CheckQuestsCompletion();
    EXPECT_EQ(m.GetActiveQuests()[0].progress, 24);
    EXPECT_EQ(m.CompleteQuestsCount(), 1);
}

// The smallest time is kept over all calls. Times below 1 are raised to 1, because the first-kill
// quest treats a progress of 0 as not done, and a very fast kill would otherwise earn nothing.
TEST(PlayerInfoKillTime, KeepsTheFastestFirstKillAndNeverZero) {
    PlayerInfo info(1, CharactersData::Catalogue().data[0], WeaponsData::Catalogue().data[0]);
    EXPECT_EQ(info.FirstKillTime, PlayerInfo::kNoKillTime);
    info.NoteKillTime(40);
    info.NoteKillTime(55);  // a later kill of the same arena
    EXPECT_EQ(info.FirstKillTime, 40);
    info.NoteKillTime(12);  // the next arena's first kill came faster
    EXPECT_EQ(info.FirstKillTime, 12);
    info.NoteKillTime(0);   // within the first second
    EXPECT_EQ(info.FirstKillTime, 1);
    info.NoteKillTime(-3);  // a clock that stepped back
    EXPECT_EQ(info.FirstKillTime, 1);
}

TEST_F(QuestManagerTest, CollectingPaysOnceAndLowersTheBadge) {
    QuestManager& m = Start({Q("q_9", 1, 0, 3), Q("q_1", 0, 0, 300), Q("q_2"), Q("q_4", 2), Q("q_8")});
    ASSERT_EQ(m.CompleteQuestsCount(), 2);
    // A copy, so its collected flag stays false after the first payment. The second call must be
    // refused on the strength of the manager's own record, not of the quest passed in.
    const Quest tapped = m.GetActiveQuests()[0];
    m.CollectReward(tapped);
    m.CollectReward(tapped);        // a second tap pays nothing
    m.CollectReward(Q("q_2"));      // nor does an unfinished quest
    EXPECT_EQ(CurrencyManager::Instance().Coins(), 250);
    EXPECT_EQ(m.CompleteQuestsCount(), 1);
    EXPECT_TRUE(m.GetActiveQuests()[0].collected);
    EXPECT_TRUE(Preferences::Instance().GetActiveQuests()[0].collected);
    // One event for one payment: neither the repeated tap nor the unfinished quest may report
    // income.
    ASSERT_EQ(analytics->events.size(), 1u);
    EXPECT_EQ(analytics->events[0], AnalyticsEvent("soft_currency", {})
                                         .Add("category", "reward")
                                         .Add("item_id", "quest")
                                         .Add("value", std::int64_t{250})
                                         .Add("account_level", std::int64_t{1}));
}

TEST_F(QuestManagerTest, AMatchFeedsEveryCounter) {
    QuestManager& m = QuestManager::Instance();
    PlayerInfo info = Record();
    info.Kills = 3;
    info.BleedKills = 1;
    info.HasteRuneKills = 2;
    info.DamageRuneKills = 4;
    info.DamageDone = 500;
    info.Healed = 70;
    info.Chests = 2;
    info.Coins = 155;
    info.BleedSurvive = 1;
    info.Runes = 5;
    info.Level = 4;
    info.NoteKillTime(90);
    // The same record is used for both matches, so fields left unchanged in between are counted
    // twice, such as 500 damage adding up to 1000.
    m.RecordMatch(info, false);
    info.Kills = 1;
    info.Coins = 25;
    info.Level = 2;
    // Slower than the 90 seconds already noted, so the record and the counters keep 90.
    info.NoteKillTime(120);
    m.RecordMatch(info, true);
    const QuestStats& s = m.GetQuestStats();
    EXPECT_EQ(s.deathMatchPlayed, 1);
    EXPECT_EQ(s.battleRoyalePlayed, 1);
    EXPECT_EQ(s.kills, 4);
    EXPECT_EQ(s.bleedKills, 2);
    EXPECT_EQ(s.hasteRuneKills, 4);
    EXPECT_EQ(s.damageRuneKills, 8);
    // Sums and bests are kept separately. Kills of 3 and 1 give a total of 4 with a best of 3, and
    // coins of 155 and 25 give 180 with a best of 155.
    EXPECT_EQ(s.damage, 1000);
    EXPECT_EQ(s.heal, 140);
    EXPECT_EQ(s.chests, 4);
    EXPECT_EQ(s.coins, 180);
    EXPECT_EQ(s.bleedSurvive, 2);
    EXPECT_EQ(s.runes, 10);
    EXPECT_EQ(s.firstKillTime, 90);
    EXPECT_EQ(s.bestKills, 3);
    EXPECT_EQ(s.bestCoins, 155);
    EXPECT_EQ(s.bestLevel, 4);
    EXPECT_EQ(s.dominatingCount, 1);
}

// The draw clears what the first two matches added, so q_16 counts just the one played after it.
TEST_F(QuestManagerTest, MatchesBeforeADrawDoNotCount) {
    QuestManager& m = QuestManager::Instance();
    m.RecordMatch(Record(), false);
    m.RecordMatch(Record(), false);
    m.UpdateQuests();
    m.RecordMatch(Record(), false);
    EXPECT_EQ(QuestManager::Progress("q_16", m.GetQuestStats()), 1);
}

TEST_F(QuestManagerTest, DamagedDocumentsReadAsAbsent) {
    store->SetString("active_quests", "{not json");
    store->SetString("quest_list", "[1, 2");
    // This is valid JSON, but a text where an object is needed, so the counters read as their
    // defaults.
    store->SetString("quest_stats", "\"nope\"");
    QuestManager& m = QuestManager::Instance();
    EXPECT_TRUE(m.GetActiveQuests().empty());
    EXPECT_EQ(m.GetQuestList().size(), 19u) << "the shipped catalogue";
    EXPECT_EQ(m.GetQuestStats(), QuestStats{});
    // No draw date is stored, so the update draws at once and replaces the damaged documents.
    m.UpdateQuests();
    EXPECT_EQ(m.GetActiveQuests().size(), 5u);
    // The fresh documents are stored over the damaged ones; their text was kept aside first.
    EXPECT_NE(store->GetString("active_quests"), "{not json");
    EXPECT_EQ(store->GetString("active_quests_unreadable"), "{not json");
    EXPECT_EQ(store->GetString("quest_stats_unreadable"), "\"nope\"");
    EXPECT_EQ(store->GetString("quest_list_unreadable"), "[1, 2");
}

}  // namespace
}  // namespace vd
