#pragma once
// The analytics events of a battle: its start ("player_battle_start"), its end
// ("player_battle_finish", from the result screen or from leaving the match) and an in-match
// perk taken by the player ("skill_upgrade"). Each builder reads the current match mode, the
// selected items, the stored battle counter and the account rank at the moment it is called;
// the caller reports the event and asks for a send.

#include <cstdint>
#include <string_view>

#include "core/Analytics.h"

namespace vd {

class PlayerInfo;
struct SessionPerk;

class BattleAnalytics {
public:
    static constexpr const char* kBattleStart = "player_battle_start";
    static constexpr const char* kBattleFinish = "player_battle_finish";
    static constexpr const char* kSkillUpgrade = "skill_upgrade";
    static constexpr const char* kLeagueMode = "league";
    static constexpr const char* kDeathMatchMode = "death_match";
    static constexpr const char* kLeaveResult = "leave";
    static constexpr const char* kWinResult = "win";
    static constexpr const char* kLoseResult = "lose";
    static constexpr const char* kDeathMatchResult = "normal";

    // The 1-based league, zone and arena numbers a league event carries.
    struct LeaguePlace {
        std::int32_t league = 1;
        std::int32_t zone = 1;
        std::int32_t arena = 1;
    };

    // Where "result" goes in "player_battle_finish": the result screen reports it last, after
    // the league numbers; leaving the match reports it before "account_level".
    enum class ResultPlacement { BeforeAccountLevel, Last };

    // "league" in league mode, "death_match" otherwise.
    static const char* GameMode();
    static bool IsLeague();
    // The stored battle counter of the current mode.
    static std::int32_t BattleCount();
    // The league manager's position now, each + 1.
    static LeaguePlace CurrentLeaguePlace();

    // "player_battle_start", read after the mode's battle counter was raised (and, in a
    // league, after the league manager prepared the battle).
    static AnalyticsEvent BattleStart();
    // "player_battle_finish" for the player's record of this match. `startTime` is the match
    // start in Unix seconds; `accountLevel` the rank + 1 to report.
    static AnalyticsEvent BattleFinish(const PlayerInfo& info, std::int64_t startTime, bool revived,
                                       std::string_view result, ResultPlacement placement, const LeaguePlace& place,
                                       std::int32_t accountLevel);
    // "skill_upgrade" for a perk the player took.
    static AnalyticsEvent SkillUpgrade(const SessionPerk& perk, const PlayerInfo& info);

    // Reports `event` and asks the service to send its buffer at once.
    static void ReportAndSend(const AnalyticsEvent& event);
};

}  // namespace vd
