/*
 * Draws the daily quests, measures them against running match counters and pays for the ones
 * completed. The constructor loads catalogue, active quests and counters from Preferences into
 * members, and later steps work on those and write them back. After a match the caller runs
 * RecordMatch, which only changes the counters in memory, then CheckQuestsCompletion, which turns
 * them into progress and stores them. CollectReward then clears the waiting quests, which is what
 * lets UpdateQuests draw again. Goals are never stored: they follow from the rule table and a
 * quest's completion count.
 */
#include "progression/QuestManager.h"

#include <algorithm>
#include <array>
#include <limits>

#include "arena/PlayerInfo.h"
#include "core/Clock.h"
#include "core/Format.h"
#include "core/Log.h"
#include "core/Random.h"
#include "progression/CurrencyManager.h"
#include "progression/Localization.h"
#include "progression/Preferences.h"
#include "progression/RankManager.h"

namespace vd {
namespace {

constexpr std::string_view kQuestManagerLog = "quests";
constexpr std::int32_t kNoLimit = std::numeric_limits<std::int32_t>::max();

using Counter = std::int32_t QuestStats::*;

// One row of the quest table: the counter(s) a quest measures and its goal, base + step x c
// for a quest completed c times, kept within [minGoal, maxGoal].
struct QuestRule {
    std::string_view id;
    Counter counter;
    Counter extraCounter;  // added to `counter` when set
    std::int32_t base;
    std::int32_t step;
    std::int32_t minGoal;
    std::int32_t maxGoal;
};

// Goals grow with the completion count c: "q_9" asks for 3, 6, 9 kills for c = 0, 1, 2. "q_18" has
// a negative step, so its time limit tightens through 30, 26, 22, 18, 14 to 10, where minGoal
// holds it from c = 5 on.
constexpr std::array<QuestRule, 19> kRules = {{
    {"q_1", &QuestStats::damage, nullptr, 300, 200, 0, kNoLimit},
    {"q_2", &QuestStats::chests, nullptr, 1, 2, 0, kNoLimit},
    {"q_3", &QuestStats::bestKills, nullptr, 1, 3, 0, kNoLimit},
    {"q_4", &QuestStats::runes, nullptr, 1, 2, 0, kNoLimit},
    {"q_6", &QuestStats::characterUpgrades, nullptr, 1, 0, 0, kNoLimit},
    {"q_7", &QuestStats::weaponUpgrades, nullptr, 1, 0, 0, kNoLimit},
    {"q_8", &QuestStats::bestLevel, nullptr, 2, 1, 0, kNoLimit},
    {"q_9", &QuestStats::kills, nullptr, 3, 3, 0, kNoLimit},
    {"q_10", &QuestStats::hasteRuneKills, nullptr, 1, 1, 0, kNoLimit},
    {"q_11", &QuestStats::bleedKills, nullptr, 1, 1, 0, kNoLimit},
    {"q_12", &QuestStats::heal, nullptr, 100, 100, 0, kNoLimit},
    {"q_13", &QuestStats::coins, nullptr, 100, 100, 0, kNoLimit},
    {"q_14", &QuestStats::bestCoins, nullptr, 40, 25, 0, kNoLimit},
    {"q_15", &QuestStats::dominatingCount, nullptr, 1, 1, 0, kNoLimit},
    {"q_16", &QuestStats::deathMatchPlayed, &QuestStats::battleRoyalePlayed, 3, 2, 0, kNoLimit},
    {"q_17", &QuestStats::battleRoyalePlayed, nullptr, 1, 2, 0, kNoLimit},
    {"q_18", &QuestStats::firstKillTime, nullptr, 30, -4, 10, 30},
    {"q_19", &QuestStats::bleedSurvive, nullptr, 1, 0, 0, kNoLimit},
    {"q_20", &QuestStats::damageRuneKills, nullptr, 1, 1, 0, kNoLimit},
}};

// Null for an id without a row, so callers must test the result. The pointer leads into the
// constant table and stays valid.
const QuestRule* RuleOf(std::string_view id) {
    const auto it = std::find_if(kRules.begin(), kRules.end(), [&](const QuestRule& r) { return r.id == id; });
    return it == kRules.end() ? nullptr : &*it;
}

// Sums and products in 64 bits, saturated to the 32-bit range (a damaged save may hold huge counts).
std::int32_t Saturate(std::int64_t v) {
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

// `value` is 64-bit, so the sum is widened before it is saturated; a counter at its maximum stays
// there instead of wrapping.
void Add(std::int32_t& counter, std::int64_t value) { counter = Saturate(counter + value); }
void Raise(std::int32_t& counter, std::int32_t value) { counter = std::max(counter, value); }

std::int32_t CountWaiting(const std::vector<Quest>& quests) {
    return static_cast<std::int32_t>(
        std::count_if(quests.begin(), quests.end(), [](const Quest& q) { return QuestManager::Completed(q) && !q.collected; }));
}

}  // namespace

QuestManager::QuestManager() {
    const Preferences& prefs = Preferences::Instance();
    questList_ = prefs.GetQuestList();
    activeQuests_ = prefs.GetActiveQuests();
    questStats_ = prefs.GetQuestStats();
    // The waiting count has no key of its own: it is rebuilt here, then kept in step by CheckQuest
    // (up) and CollectReward (down).
    completeQuestsCount_ = CountWaiting(activeQuests_);
}

void QuestManager::UpdateQuests() {
    // With no stored date the default is a day ago, so a first run draws at once.
    if (!(Clock::LocalNow() > Preferences::Instance().GetUpdateQuestDate())) return;
    // The draw waits until every completed quest is collected.
    if (CountWaiting(activeQuests_) > 0) return;
    GenerateNewQuests();
}

bool QuestManager::CanDraw(const Quest& entry, std::int32_t rank) const {
    // The gate is exclusive: rank 3 is still refused, rank 4 is the first that can draw it.
    if (entry.id == kRankGatedId && rank <= kRankGate) return false;
    // Group 0 means ungrouped, so such quests only exclude their own id.
    return std::none_of(activeQuests_.begin(), activeQuests_.end(), [&](const Quest& q) {
        return q.id == entry.id || (entry.group != 0 && q.group == entry.group);
    });
}

void QuestManager::GenerateNewQuests() {
    const std::int32_t rank = RankManager::Instance().Rank();
    // Must come before the draw, because CanDraw compares against this list and yesterday's quests
    // would block their own ids and groups.
    activeQuests_.clear();
    while (static_cast<int>(activeQuests_.size()) < kActiveQuests) {
        // A damaged or too small catalogue could never fill the draw: stop with what it gave.
        if (std::none_of(questList_.begin(), questList_.end(), [&](const Quest& q) { return CanDraw(q, rank); })) {
            Log::Warn(kQuestManagerLog, Format("the quest catalogue offers only {0} quests to draw", activeQuests_.size()));
            break;
        }
        // Picks at random and simply tries again when the entry is barred. The check above ensures
        // that some entry can still be drawn, and also leaves the loop on an empty catalogue
        // before it is indexed.
        const Quest& entry = questList_[static_cast<size_t>(Random::Engine().Range(0, static_cast<int>(questList_.size())))];
        // The copy carries the completion count of this moment, which fixes the quest's goal until
        // the next draw.
        if (CanDraw(entry, rank)) activeQuests_.push_back(entry.Clone());
    }

    Preferences& prefs = Preferences::Instance();
    questStats_ = QuestStats{};
    prefs.SetQuestStats(questStats_);
    prefs.SetActiveQuests(activeQuests_);
    // Set after a short draw too, so the next attempt also waits for the next day.
    prefs.SetUpdateQuestDate(NineOClockNextDay(Clock::LocalNow()));
}

void QuestManager::CheckQuestsCompletion() {
    for (Quest& quest : activeQuests_) {
        // A completed quest keeps the progress it completed with.
        if (!Completed(quest)) CheckQuest(quest);
    }
    Preferences& prefs = Preferences::Instance();
    // Stored even when no quest was completed, since RecordMatch leaves its changes in memory.
    prefs.SetQuestStats(questStats_);
    prefs.SetActiveQuests(activeQuests_);
}

// Expects a quest not yet completed; calling it on a completed one would count the completion
// twice.
void QuestManager::CheckQuest(Quest& quest) {
    if (const auto progress = Progress(quest.id, questStats_)) quest.progress = *progress;
    if (!Completed(quest)) return;
    const auto entry = std::find_if(questList_.begin(), questList_.end(), [&](const Quest& q) { return q.id == quest.id; });
    // Raises the catalogue's count, not the active copy's, so the goal just reached does not move.
    // A "q_9" completed at 3 kills still shows 3, and asks for 6 when next drawn.
    if (entry != questList_.end()) Add(entry->completeCount, 1);
    ++completeQuestsCount_;
    Preferences::Instance().SetQuestList(questList_);
}

void QuestManager::CollectReward(const Quest& quest) {
    bool collected = false;
    for (Quest& q : activeQuests_) {
        // Only the id is taken from the argument; whether there is something to collect is judged
        // on the manager's own entries.
        if (q.id != quest.id || q.collected || !Completed(q)) continue;
        q.collected = true;
        --completeQuestsCount_;
        collected = true;
    }
    if (!collected) {
        Log::Warn(kQuestManagerLog, "nothing to collect for quest \"" + quest.id + "\"");
        return;
    }
    // Outside the loop, so the reward is paid once even if several entries share the id.
    CurrencyManager::Instance().AddCoins(QuestReward, kRewardCategory, kRewardItemId);
    Preferences::Instance().SetActiveQuests(activeQuests_);
}

void QuestManager::RecordMatch(const PlayerInfo& info, bool leagueBattle) {
    QuestStats& s = questStats_;
    // "q_16" adds both counters together, while "q_17" reads the league one alone.
    Add(leagueBattle ? s.battleRoyalePlayed : s.deathMatchPlayed, 1);
    Add(s.kills, info.Kills);
    Add(s.bleedKills, info.BleedKills);
    Add(s.hasteRuneKills, info.HasteRuneKills);
    Add(s.damageRuneKills, info.DamageRuneKills);
    Add(s.damage, info.DamageDone);
    Add(s.heal, info.Healed);
    Add(s.chests, info.Chests);
    Add(s.coins, info.Coins);
    Add(s.bleedSurvive, info.BleedSurvive);
    Add(s.runes, info.Runes);
    // A match without a kill leaves the time as it was ("not yet" until a first kill).
    s.firstKillTime = std::min(s.firstKillTime, info.FirstKillTime);
    // Kills, coins and level feed single-match records here, so they keep the highest match rather
    // than a sum.
    Raise(s.bestKills, info.Kills);
    Raise(s.bestCoins, info.Coins);
    Raise(s.bestLevel, info.Level);
    // Strictly more: 3 kills count, 2 do not.
    if (info.Kills > kDominatingKills) Add(s.dominatingCount, 1);
}

std::int32_t QuestManager::Goal(const Quest& quest) {
    const QuestRule* rule = RuleOf(quest.id);
    if (!rule) return 0;
    // A damaged negative completion count counts as none.
    const std::int64_t c = std::max<std::int32_t>(quest.completeCount, 0);
    // For example "q_1" completed twice: 300 + 200 x 2 = 700 damage.
    const std::int64_t goal = static_cast<std::int64_t>(rule->base) + static_cast<std::int64_t>(rule->step) * c;
    return std::clamp(Saturate(goal), rule->minGoal, rule->maxGoal);
}

bool QuestManager::Completed(const Quest& quest) {
    const std::int32_t goal = Goal(quest);
    // Progress 0 means no time yet, and the "not yet" mark is far above any goal, so neither
    // passes. With a goal of 26, a time of 26 completes and 27 does not.
    if (quest.id == kFastestId) return quest.progress > 0 && quest.progress <= goal;
    return quest.progress >= goal;
}

std::string QuestManager::Description(const Quest& quest) {
    return Localization::Instance().Translate(quest.id, {Goal(quest)});
}

std::int32_t QuestManager::ShownProgress(const Quest& quest) {
    if (quest.id == kFastestId) {
        // Before any first kill the counter holds its "not yet" mark, which is no time to show.
        if (quest.progress == QuestStats::kNoFirstKillTime) return 0;
        return std::max(quest.progress, 0);
    }
    // 450 damage against a goal of 300 shows as 300. The upper bound is kept at 0 or more because
    // clamp needs its bounds in order.
    return std::clamp(quest.progress, 0, std::max(Goal(quest), 0));
}

std::optional<std::int32_t> QuestManager::Progress(std::string_view id, const QuestStats& stats) {
    const QuestRule* rule = RuleOf(id);
    if (!rule) return std::nullopt;
    // Widened before the second counter is added. For "q_16", 2 death matches and 1 league battle
    // give 3, its first goal.
    std::int64_t value = stats.*(rule->counter);
    if (rule->extraCounter) value += stats.*(rule->extraCounter);
    return Saturate(value);
}

}  // namespace vd
