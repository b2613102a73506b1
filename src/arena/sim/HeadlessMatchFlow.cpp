/*
 * Takes the place of the match screens with two callbacks and a per-frame poll. Start fills the
 * arena's revive action and the picker's perk event where they are still empty. Update then opens
 * the picker when an upgrade is waiting, and a perk taken there comes back through the event to
 * ReportPerk. A revive just raises a flag for the run to read.
 */
#include "arena/sim/HeadlessMatchFlow.h"

#include "arena/ArenaController.h"
#include "arena/Player.h"
#include "arena/PlayerInfo.h"
#include "combat/SessionPerk.h"
#include "combat/SessionUpgrades.h"
#include "core/Analytics.h"
#include "core/EnumHelper.h"
#include "core/Services.h"
#include "progression/Preferences.h"
#include "progression/RankManager.h"

namespace vd {

namespace {
constexpr const char* kSkillUpgrade = "skill_upgrade";
}  // namespace

void HeadlessMatchFlow::Start() {
    // A handler that is already set stays in place, and reviveOffered is then not raised from
    // here.
    if (ArenaController* arena = arenaController.get(); arena && !arena->ReviveAction) {
        Ref<HeadlessMatchFlow> self(this);
        arena->ReviveAction = [self] {
            if (self) self->reviveOffered = true;
        };
    }
    if (SessionUpgrades* picker = sessionUpgrades.get(); picker && !picker->perkUpgradeEvent) {
        Ref<ArenaController> arena = arenaController;
        picker->perkUpgradeEvent = [arena](const SessionPerk& perk) {
            const Player* fighter = arena ? arena->Player.get() : nullptr;
            // Without a fighter or its record the perk is still reported, at level 0.
            ReportPerk(perk, fighter && fighter->Info ? fighter->Info->Level : 0);
        };
    }
}

void HeadlessMatchFlow::Update() {
    const ArenaController* arena = arenaController.get();
    SessionUpgrades* picker = sessionUpgrades.get();
    const Player* fighter = arena ? arena->Player.get() : nullptr;
    if (!picker || !fighter || !fighter->Info) return;
    // The shown test keeps an open choice from being drawn again on later frames.
    if (!picker->shown && fighter->Info->AvailableUpgrades > 0) picker->GenerateUpgrades();
}

void HeadlessMatchFlow::ReportPerk(const SessionPerk& perk, int level) {
    const bool league = ArenaController::mode == ArenaController::Mode::League;
    Preferences& prefs = Preferences::Instance();
    AnalyticsEvent event;
    event.name = kSkillUpgrade;
    // The mode picks which battle counter is sent, and rank 0 goes out as account level 1.
    event.Add("game_mode", league ? "league" : "death_match")
        .Add("skill_name", EnumHelper::GetStringValue(perk.modificator).value_or(""))
        .Add("ingame_level", static_cast<std::int64_t>(level))
        .Add("battle_count", static_cast<std::int64_t>(league ? prefs.GetLeagueCount() : prefs.GetDeathMatchCount()))
        .Add("account_level", static_cast<std::int64_t>(RankManager::Instance().Rank() + 1));
    Analytics& analytics = Services::AnalyticsService();
    analytics.Report(event);
    analytics.Send();
}

}  // namespace vd
