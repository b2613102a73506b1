/*
 * Moves the player through the campaign and saves the progress. League, zones passed and best
 * stage are read once from the preferences and written back as they change, while the active zone
 * and arena index live in memory for the current run. PrepareForBattle resets the run, after which
 * each NextStage call counts one won arena and may roll over into the next zone or league. Stored
 * values are kept unclamped, so table lookups go through the Clamp helpers.
 */
#include "progression/LeagueManager.h"

#include <algorithm>

#include "progression/Preferences.h"

namespace vd {

LeagueManager::LeagueManager() {
    const Preferences& prefs = Preferences::Instance();
    activeLeague_ = prefs.GetLeague();
    zonePassed_ = prefs.GetZone();
    bestStage_ = prefs.GetBestStage();
}

std::int32_t LeagueManager::ZoneCount() { return static_cast<std::int32_t>(Arenas.size()); }

std::int32_t LeagueManager::ArenaCount(std::int32_t zone) {
    return static_cast<std::int32_t>(Arenas[static_cast<size_t>(ClampZone(zone))].size());
}

std::int32_t LeagueManager::ClampZone(std::int32_t zone) { return std::clamp(zone, 0, ZoneCount() - 1); }

std::int32_t LeagueManager::ClampArena(std::int32_t zone, std::int32_t arena) {
    return std::clamp(arena, 0, ArenaCount(zone) - 1);
}

void LeagueManager::PrepareForBattle() {
    lastStatus_ = LeagueStatus::NextArena;
    activeArenaIndex_ = 0;
    // This drops the manager's share of the record, so a restarted run does not carry over the
    // fighter from the last one.
    playerInfo_.reset();
}

LeagueStatus LeagueManager::NextStage() {
    Preferences& prefs = Preferences::Instance();
    // The step's keys go to disk together, so the save never holds half a step.
    const Preferences::Transaction together;
    LeagueStatus status = LeagueStatus::NextArena;

    ++activeArenaIndex_;
    // The index now equals the arenas won in this run, so the best stage rises only when a run
    // gets further than before. In a three-arena zone the third win makes it 3.
    if (activeArenaIndex_ > bestStage_) {
        bestStage_ = activeArenaIndex_;
        prefs.SetBestStage(bestStage_);
    }

    // With three arenas, wins one and two give 1 and 2 and fall through as NextArena; the third
    // gives 3 and closes the zone.
    if (activeArenaIndex_ >= ArenaCount(activeZone_)) {
        // The zone is passed.
        activeArenaIndex_ = 0;
        ++zonePassed_;
        // Passing the fifth zone raises zonePassed_ from 4 to 5, which equals ZoneCount, so the
        // league branch runs instead of storing a zone that does not exist.
        if (zonePassed_ < ZoneCount()) {
            bestStage_ = 0;
            prefs.SetBestStage(bestStage_);
            prefs.SetZone(zonePassed_);
            status = LeagueStatus::NextZone;
        } else {
            // The league is passed.
            zonePassed_ = 0;
            ++activeLeague_;
            if (activeLeague_ >= MaxLeague) {
                // Every league is done. "zone" and "best_stage" keep what they held, so replays
                // after completion go on from the stored zone after a restart.
                activeLeague_ = MaxLeague;
                prefs.SetLeague(activeLeague_);
                status = LeagueStatus::Completed;
            } else {
                bestStage_ = 0;
                prefs.SetBestStage(bestStage_);
                prefs.SetZone(zonePassed_);
                prefs.SetLeague(activeLeague_);
                status = LeagueStatus::NextLeague;
            }
        }
    }

    lastStatus_ = status;
    return status;
}

std::string LeagueManager::ActiveArena() const {
    const std::int32_t zone = ClampZone(activeZone_);
    // The arena index is clamped against the zone already clamped above, so both indices belong to
    // the same row.
    return std::string(Arenas[static_cast<size_t>(zone)][static_cast<size_t>(ClampArena(zone, activeArenaIndex_))]);
}

std::int32_t LeagueManager::TotalStages() const { return ArenaCount(activeZone_); }

bool LeagueManager::CanStartZone(std::int32_t zone) const {
    return zone == zonePassed_ || activeLeague_ >= MaxLeague;
}

void LeagueManager::SetActiveLeague(std::int32_t league) {
    activeLeague_ = league;
    Preferences::Instance().SetLeague(league);
}

void LeagueManager::SetZonePassed(std::int32_t zone) {
    zonePassed_ = zone;
    Preferences::Instance().SetZone(zone);
}

void LeagueManager::SetBestStage(std::int32_t stage) {
    bestStage_ = stage;
    Preferences::Instance().SetBestStage(stage);
}

}  // namespace vd
