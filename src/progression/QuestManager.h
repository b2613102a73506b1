#pragma once
// The daily quests: the catalogue with each quest's completion count, the five quests on
// offer and the counters they measure. A fresh draw replaces the five at the first menu start
// after 09:00 of the day after the last draw, but only once every completed quest has been
// collected. Each completion raises the quest's goal for the next time it is drawn.
//
// The catalogue, the active quests, the counters and the next draw date are stored through
// Preferences ("quest_list", "active_quests", "quest_stats", "update_quest_date").

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Managers.h"
#include "progression/CurrencyManager.h"
#include "progression/Quest.h"
#include "progression/QuestStats.h"

namespace vd {

class PlayerInfo;

class QuestManager {
public:
    static constexpr int kActiveQuests = 5;                // quests on offer after a draw
    static constexpr std::int32_t QuestReward = CurrencyManager::QuestReward;  // coins per collected quest
    static constexpr std::string_view kRewardCategory = "reward";
    static constexpr std::string_view kRewardItemId = "quest";
    static constexpr std::string_view kRankGatedId = "q_17";   // drawn only above kRankGate
    static constexpr std::int32_t kRankGate = 3;               // account rank, counted from 0
    static constexpr std::string_view kFastestId = "q_18";     // the one quest where less is better: the first kill's time
    static constexpr std::int32_t kDominatingKills = 2;        // a match with more kills dominates

    // Reads the catalogue (the shipped "quests" resource on a first run), the active quests and
    // the counters, and counts the completed quests waiting to be collected.
    QuestManager();
    static QuestManager& Instance() { return Manager<QuestManager>::Instance(); }

    // Each menu start: draws new quests when the draw date has passed and nothing completed
    // waits to be collected.
    void UpdateQuests();
    // Replaces the active quests with a fresh draw, restarts the counters and sets the next
    // draw date to 09:00 of the next day.
    void GenerateNewQuests();
    // After the counters change: evaluates every active quest not yet completed, then stores
    // the counters and the active quests.
    void CheckQuestsCompletion();
    // Collects a completed quest: marks every active quest with its id collected and pays
    // 250 coins. A quest with nothing to collect (not completed, or collected already) pays
    // nothing.
    void CollectReward(const Quest& quest);

    // Feeds the counters from the player's fighter record at the end of a match; the fastest
    // first kill is the record's FirstKillTime (whole seconds from an arena's start to the
    // player's first kill there; a match without a kill changes nothing). The caller then
    // calls CheckQuestsCompletion.
    void RecordMatch(const PlayerInfo& info, bool leagueBattle);

    const std::vector<Quest>& GetQuestList() const { return questList_; }
    const std::vector<Quest>& GetActiveQuests() const { return activeQuests_; }
    // The counters; the upgrade actions raise characterUpgrades / weaponUpgrades here directly.
    QuestStats& GetQuestStats() { return questStats_; }
    const QuestStats& GetQuestStats() const { return questStats_; }
    void SetQuestStats(const QuestStats& stats) { questStats_ = stats; }
    // Active quests completed and not yet collected (the main menu's badge).
    std::int32_t CompleteQuestsCount() const { return completeQuestsCount_; }

    // What a quest derives from its id and completion count.
    // The goal; 0 for an id outside the quest table.
    static std::int32_t Goal(const Quest& quest);
    // Reached the goal ("q_18": a time above 0 and within the goal).
    static bool Completed(const Quest& quest);
    // The localised text of the id with the goal as {0}.
    static std::string Description(const Quest& quest);
    // The progress a row shows: clamped to 0..Goal, except "q_18", which is not capped (and
    // shows 0 until a first kill).
    static std::int32_t ShownProgress(const Quest& quest);
    // The counter value a quest measures; none for an id outside the quest table.
    static std::optional<std::int32_t> Progress(std::string_view id, const QuestStats& stats);

private:
    bool CanDraw(const Quest& entry, std::int32_t rank) const;
    void CheckQuest(Quest& quest);

    std::vector<Quest> questList_;
    std::vector<Quest> activeQuests_;
    QuestStats questStats_;
    std::int32_t completeQuestsCount_ = 0;
};

}  // namespace vd
