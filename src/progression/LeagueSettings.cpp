/*
 * Supplies the tuning for an arena by league, zone and arena index. Awake fills the table from the
 * shipped content if the scene gave none, and the lookups all end in the static SettingFor, which
 * clamps each index against the actual list sizes. Results are returned by value, so callers
 * cannot alter the table.
 */
#include "progression/LeagueSettings.h"

#include <algorithm>

#include "progression/LeagueContent.h"
#include "progression/LeagueManager.h"

namespace vd {

const std::vector<std::vector<ArenaSetting>>& LeagueSettings::Setting::Settings() const {
    // The list always has five entries once built, even if every zone is empty, so emptiness means
    // "not built yet". It holds copies: changes made to zone1..zone5 after the first call do not
    // show up here.
    if (settings_.empty()) settings_ = {zone1, zone2, zone3, zone4, zone5};
    return settings_;
}

void LeagueSettings::Awake() {
    if (!ClaimInstance()) return;
    if (leagues.empty()) {
        LeagueContent content = LeagueContent::Load();
        leagues = std::move(content.leagues);
        contentErrors_ = std::move(content.errors);
    }
}

ArenaSetting LeagueSettings::GetSetting() const {
    const LeagueManager& league = LeagueManager::Instance();
    return SettingFor(league.ActiveLeague(), league.ActiveZone(), league.ActiveArenaIndex());
}

ArenaSetting LeagueSettings::Current() {
    if (const LeagueSettings* settings = Instance()) return settings->GetSetting();
    // The static is initialised on the first call that finds no instance, so the file is read and
    // its errors are logged once for all such calls.
    static const std::vector<Setting> shipped = LeagueContent::Load().leagues;
    const LeagueManager& league = LeagueManager::Instance();
    return SettingFor(shipped, league.ActiveLeague(), league.ActiveZone(), league.ActiveArenaIndex());
}

ArenaSetting LeagueSettings::SettingFor(int league, int zone, int arena) const {
    return SettingFor(leagues, league, zone, arena);
}

ArenaSetting LeagueSettings::SettingFor(const std::vector<Setting>& table, int league, int zone, int arena) {
    // Each emptiness test must precede its clamp: a size of 0 would make the upper bound -1, below
    // the lower bound 0, which std::clamp does not allow.
    if (table.empty()) return ArenaSetting{};
    // Replays after completion (league 3) use the last league's tuning.
    const int l = std::clamp(league, 0, static_cast<int>(table.size()) - 1);
    const auto& zones = table[static_cast<size_t>(l)].Settings();
    if (zones.empty()) return ArenaSetting{};
    const auto& arenas = zones[static_cast<size_t>(std::clamp(zone, 0, static_cast<int>(zones.size()) - 1))];
    if (arenas.empty()) return ArenaSetting{};
    return arenas[static_cast<size_t>(std::clamp(arena, 0, static_cast<int>(arenas.size()) - 1))];
}

}  // namespace vd
