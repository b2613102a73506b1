/*
 * Fills the league map from LeagueManager and starts league battles from it. Show turns the active
 * league and the number of passed zones into marker states, then scrolls to the due zone.
 * StartBattle identifies a zone by its place among its siblings and applies the same rule that
 * decides which play buttons show.
 */
#include "frontend/menu/LeagueScreen.h"

#include <algorithm>

#include "arena/ArenaController.h"
#include "arena/BattleAnalytics.h"
#include "combat/ItemTag.h"
#include "core/Analytics.h"
#include "engine/GameObject.h"
#include "engine/ui/UIText.h"
#include "frontend/AudioSetup.h"
#include "frontend/LoadingScreen.h"
#include "frontend/menu/LeagueIndicator.h"
#include "frontend/menu/LeagueZone.h"
#include "frontend/menu/MenuText.h"
#include "frontend/widgets/InfiniteScrollSnap.h"
#include "progression/ArmoryManager.h"
#include "progression/LeagueManager.h"
#include "progression/Localization.h"
#include "progression/Preferences.h"
#include "progression/RankManager.h"

namespace vd {
namespace {

using State = LeagueZone::State;

// A child's index is its zone number, so the order of the objects matters. An object without a
// parent also gives 0.
int PositionOf(const GameObject& child) {
    const Transform* parent = child.transform().parent();
    if (!parent) return 0;
    int i = 0;
    for (const Transform* sibling : parent->children()) {
        if (sibling == &child.transform()) return i;
        ++i;
    }
    return 0;
}

// "player_battle_start" of a league battle started from the map: the league's place first.
AnalyticsEvent BattleStartEvent() {
    // League, zone, arena and rank count from zero in the game and from one in the event, so
    // league 0, zone 2 is sent as 1 and 3. Item levels and the battle count go out unchanged.
    ArmoryManager& armory = ArmoryManager::Instance();
    const LeagueManager& league = LeagueManager::Instance();
    const WeaponData& weapon = armory.SelectedWeapon();
    const CharacterData& character = armory.SelectedCharacter();
    AnalyticsEvent event{BattleAnalytics::kBattleStart, {}};
    event.Add("game_mode", BattleAnalytics::kLeagueMode)
        .Add("league", std::int64_t{league.ActiveLeague()} + 1)
        .Add("zone", std::int64_t{league.ActiveZone()} + 1)
        .Add("arena", std::int64_t{league.ActiveArenaIndex()} + 1)
        .Add("weapon", ItemTag::Of(weapon))
        .Add("weapon_level", std::int64_t{weapon.lvl})
        .Add("skin", ItemTag::Of(character))
        .Add("skin_level", std::int64_t{character.lvl})
        .Add("battle_count", std::int64_t{Preferences::Instance().GetLeagueCount()})
        .Add("account_level", std::int64_t{RankManager::Instance().Rank()} + 1);
    return event;
}

}  // namespace

void LeagueScreen::Show() {
    const LeagueManager& league = LeagueManager::Instance();
    const std::int32_t L = league.ActiveLeague();
    const std::int32_t Z = league.ZonePassed();
    // The active league can run past the three titles once all are completed; the clamp then keeps
    // the last one, so 3 still reads as gold.
    MenuText::Set(leagueTitle.get(), Localization::Instance().Translate(kLeagueKeys[std::clamp(L, 0, 2)]));
    if (GameObject* markers = leagueIndicators.get()) {
        int i = 0;
        for (Transform* child : markers->transform().children()) {
            if (auto* marker = child->gameObject().GetComponent<LeagueIndicator>()) {
                // With league 1 active, marker 0 is passed, 1 is active and 2 is locked.
                marker->UpdateState(i < L ? State::Passed : i == L ? State::Active : State::Locked);
            }
            ++i;
        }
    }
    if (GameObject* zones = zoneIndicators.get()) {
        int z = 0;
        for (Transform* child : zones->transform().children()) {
            const auto& inner = child->children();
            LeagueZone* zone = inner.empty() ? nullptr : inner.front()->gameObject().GetComponent<LeagueZone>();
            if (zone) {
                // After the last league every zone counts as passed, whatever Z says.
                zone->UpdateState(L == LeagueManager::MaxLeague || z < Z ? State::Passed
                                  : z == Z                               ? State::Active
                                                                         : State::Locked);
                // the play button shows on every zone that can be started
                if (Transform* play = zone->transform().Find(kPlayButton)) {
                    play->gameObject().SetActive(z == Z || L == LeagueManager::MaxLeague);
                }
            }
            // Counted even for a child without a LeagueZone, so the later zones keep their
            // numbers.
            ++z;
        }
    }
    IsActive = true;
    gameObject().SetActive(true);
    if (InfiniteScrollSnap* snap = scrollSnap.get()) {
        snap->InitScroll(Z);
        // Skips just the remaining distance: with zone 4 due and page 1 showing it moves by 3, and
        // by a negative number when the page lies beyond the zone.
        if (snap->GetRelativePage() != Z) snap->SkipPages(Z - snap->GetRelativePage());
    }
}

void LeagueScreen::StartBattle(GameObject* zone) {
    if (!zone) return;
    LeagueManager& league = LeagueManager::Instance();
    const std::int32_t z = PositionOf(*zone);
    // Until the last league is completed, a zone other than the due one is ignored, before any
    // state changes.
    if (z != league.ZonePassed() && league.ActiveLeague() <= LeagueManager::MaxLeague - 1) return;
    league.SetActiveZone(z);
    ArenaController::mode = ArenaController::Mode::League;
    ArmoryManager& armory = ArmoryManager::Instance();
    armory.SelectedWeapon();
    armory.SelectedCharacter();
    Preferences& prefs = Preferences::Instance();
    // Raised before the event is built, so the reported battle count includes this battle. The
    // active zone is set earlier for the same reason.
    prefs.SetLeagueCount(prefs.GetLeagueCount() + 1);
    league.PrepareForBattle();
    BattleAnalytics::ReportAndSend(BattleStartEvent());
    if (LoadingScreen* loading = loadingScreen.get()) {
        loading->gameObject().SetActive(true);
        // The scene name has to be in place before loading begins.
        loading->screenName = league.ActiveArena();
        loading->StartSequence(loading->LoadSceneAsync());
    }
    AudioSetup::MatchStarts();
}

}  // namespace vd
