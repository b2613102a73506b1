/*
 * Builds the field lists of a battle's analytics events from the live managers (mode, armory,
 * preferences, rank, league) and from what the caller passes in. Small helpers append the groups
 * of fields that both battle events share, so equipment and league numbers keep the same keys at
 * start and finish. Nothing is cached: a builder called after a counter or selection has changed
 * reports the changed value.
 */
#include "arena/BattleAnalytics.h"

#include <string>

#include "arena/ArenaController.h"
#include "arena/PlayerInfo.h"
#include "combat/ItemTag.h"
#include "combat/SessionPerk.h"
#include "core/Clock.h"
#include "core/EnumHelper.h"
#include "core/Services.h"
#include "progression/ArmoryManager.h"
#include "progression/LeagueManager.h"
#include "progression/Preferences.h"
#include "progression/RankManager.h"

namespace vd {
namespace {

// Takes the armory's selection at the moment of the call, so start and finish agree only while the
// selection stays the same. Item levels go out as stored, without the + 1 that league and rank
// numbers get.
void AddEquipment(AnalyticsEvent& event) {
    ArmoryManager& armory = ArmoryManager::Instance();
    const WeaponData& weapon = armory.SelectedWeapon();
    const CharacterData& character = armory.SelectedCharacter();
    event.Add("weapon", ItemTag::Of(weapon));
    event.Add("weapon_level", static_cast<std::int64_t>(weapon.lvl));
    event.Add("skin", ItemTag::Of(character));
    event.Add("skin_level", static_cast<std::int64_t>(character.lvl));
}

void AddLeaguePlace(AnalyticsEvent& event, const BattleAnalytics::LeaguePlace& place) {
    event.Add("league", static_cast<std::int64_t>(place.league));
    event.Add("zone", static_cast<std::int64_t>(place.zone));
    event.Add("arena", static_cast<std::int64_t>(place.arena));
}

// The rank counts from zero: rank 0 is reported as level 1.
std::int64_t AccountLevelNow() { return static_cast<std::int64_t>(RankManager::Instance().Rank()) + 1; }

}  // namespace

bool BattleAnalytics::IsLeague() { return ArenaController::mode == ArenaController::Mode::League; }

const char* BattleAnalytics::GameMode() { return IsLeague() ? kLeagueMode : kDeathMatchMode; }

std::int32_t BattleAnalytics::BattleCount() {
    const Preferences& prefs = Preferences::Instance();
    return IsLeague() ? prefs.GetLeagueCount() : prefs.GetDeathMatchCount();
}

// The manager's indexes count from zero: 0, 2, 1 become league 1, zone 3, arena 2. Once the
// manager moves on, this gives the new place, so a finished battle's place has to be taken earlier
// and handed to BattleFinish.
BattleAnalytics::LeaguePlace BattleAnalytics::CurrentLeaguePlace() {
    const LeagueManager& league = LeagueManager::Instance();
    return {league.ActiveLeague() + 1, league.ActiveZone() + 1, league.ActiveArenaIndex() + 1};
}

AnalyticsEvent BattleAnalytics::BattleStart() {
    AnalyticsEvent event;
    event.name = kBattleStart;
    event.Add("game_mode", GameMode());
    AddEquipment(event);
    event.Add("battle_count", static_cast<std::int64_t>(BattleCount()));
    event.Add("account_level", AccountLevelNow());
    if (IsLeague()) AddLeaguePlace(event, CurrentLeaguePlace());
    return event;
}

AnalyticsEvent BattleAnalytics::BattleFinish(const PlayerInfo& info, std::int64_t startTime, bool revived,
                                             std::string_view result, ResultPlacement placement,
                                             const LeaguePlace& place, std::int32_t accountLevel) {
    AnalyticsEvent event;
    event.name = kBattleFinish;
    event.Add("game_mode", GameMode());
    // Both times are in Unix seconds: a start at 1000 and a finish at 1180 report 180.
    event.Add("time", Clock::UnixSeconds() - startTime);
    event.Add("ingame_level", static_cast<std::int64_t>(info.Level));
    event.Add("kills", static_cast<std::int64_t>(info.Kills));
    AddEquipment(event);
    event.Add("exp", static_cast<std::int64_t>(RankManager::CalculateXp(info)));
    event.Add("reward_soft", static_cast<std::int64_t>(info.Coins));
    event.Add("shattered_chest", static_cast<std::int64_t>(info.Chests));
    event.Add("damage", static_cast<std::int64_t>(info.DamageDone));
    event.Add("battle_count", static_cast<std::int64_t>(BattleCount()));
    event.Add("continue", static_cast<std::int64_t>(revived ? 1 : 0));
    // This test and the one below exclude each other, so the event carries "result" once, wherever
    // it is placed.
    if (placement == ResultPlacement::BeforeAccountLevel) event.Add("result", std::string(result));
    event.Add("account_level", static_cast<std::int64_t>(accountLevel));
    // Outside league mode `place` is ignored, so its value does not matter there.
    if (IsLeague()) AddLeaguePlace(event, place);
    if (placement == ResultPlacement::Last) event.Add("result", std::string(result));
    return event;
}

AnalyticsEvent BattleAnalytics::SkillUpgrade(const SessionPerk& perk, const PlayerInfo& info) {
    AnalyticsEvent event;
    event.name = kSkillUpgrade;
    event.Add("game_mode", GameMode());
    // A perk modificator without a string value still sends the event, with an empty skill name.
    event.Add("skill_name", EnumHelper::GetStringValue(perk.modificator).value_or(std::string()));
    event.Add("ingame_level", static_cast<std::int64_t>(info.Level));
    event.Add("battle_count", static_cast<std::int64_t>(BattleCount()));
    event.Add("account_level", AccountLevelNow());
    return event;
}

void BattleAnalytics::ReportAndSend(const AnalyticsEvent& event) {
    Analytics& analytics = Services::AnalyticsService();
    analytics.Report(event);
    analytics.Send();
}

}  // namespace vd
