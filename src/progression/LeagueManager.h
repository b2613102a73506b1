#pragma once
// The league campaign position: 3 leagues, each of 5 zones of 3 arenas. It answers which arena
// scene to load next, advances after every won arena and stores "league", "zone" and
// "best_stage". A run covers one zone: it starts at the zone's first arena, every win moves on
// to the next one, and a loss ends it. Within a run it also holds the player's fighter record
// from one arena scene to the next.
//
// Stored values are outside input (a save may hold a "league" of 99 or a negative "zone"): they
// read as stored, and every lookup into the arena table clamps its indices.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/Managers.h"
#include "progression/LeagueStatus.h"

namespace vd {

class PlayerInfo;

class LeagueManager {
public:
    // ActiveLeague once every league is completed; also the number of leagues.
    static constexpr std::int32_t MaxLeague = 3;

    // Scene names by zone (rows) and arena (columns), both counted from 0.
    static constexpr std::array<std::array<std::string_view, 3>, 5> Arenas = {{
        {"Arena_1_1", "Arena_1_2", "Arena_1_3"},
        {"Arena_2_1", "Arena_2_2", "Arena_2_3"},
        {"Arena_3_1", "Arena_3_2", "Arena_3_3"},
        {"Arena_4_1", "Arena_4_2", "Arena_4_3"},
        {"Arena_5_1", "Arena_5_2", "Arena_5_3"},
    }};

    // Reads "league", "zone" and "best_stage".
    LeagueManager();
    static LeagueManager& Instance() { return Manager<LeagueManager>::Instance(); }

    // The number of zones (rows of Arenas) and of arenas in a zone (a zone out of range is
    // clamped into the table).
    static std::int32_t ZoneCount();
    static std::int32_t ArenaCount(std::int32_t zone);
    // A zone and an arena index clamped into the table.
    static std::int32_t ClampZone(std::int32_t zone);
    static std::int32_t ClampArena(std::int32_t zone, std::int32_t arena);

    // Before a league battle starts or restarts: back to the zone's first arena, status
    // NextArena, no carried fighter record.
    void PrepareForBattle();
    // After the player is the last one standing in a league arena: advances the campaign,
    // stores it, and returns and records the status.
    LeagueStatus NextStage();

    // The scene of arena ActiveArenaIndex in zone ActiveZone.
    std::string ActiveArena() const;
    // The number of arenas in zone ActiveZone.
    std::int32_t TotalStages() const;
    // True when a battle in `zone` may start: the open zone, or any zone once all leagues are done.
    bool CanStartZone(std::int32_t zone) const;

    // 0..2 while playing, MaxLeague once completed; the setter stores "league".
    std::int32_t ActiveLeague() const { return activeLeague_; }
    void SetActiveLeague(std::int32_t league);
    // Zones passed in the active league = the zone open to play; the setter stores "zone".
    std::int32_t ZonePassed() const { return zonePassed_; }
    void SetZonePassed(std::int32_t zone);
    // Most arenas won in one run of the open zone, 0..3; the setter stores "best_stage".
    std::int32_t BestStage() const { return bestStage_; }
    void SetBestStage(std::int32_t stage);
    // The zone being played (memory only; the league screen sets it).
    std::int32_t ActiveZone() const { return activeZone_; }
    void SetActiveZone(std::int32_t zone) { activeZone_ = zone; }
    // Position of the arena being played within the run, 0..TotalStages-1 (memory only).
    std::int32_t ActiveArenaIndex() const { return activeArenaIndex_; }
    LeagueStatus LastStatus() const { return lastStatus_; }

    // The player's fighter record carried through the run; none before its first arena.
    const std::shared_ptr<PlayerInfo>& GetPlayerInfo() const { return playerInfo_; }
    void SetPlayerInfo(std::shared_ptr<PlayerInfo> info) { playerInfo_ = std::move(info); }

private:
    std::int32_t activeLeague_ = 0;
    std::int32_t zonePassed_ = 0;
    std::int32_t bestStage_ = 0;
    std::int32_t activeZone_ = 0;
    std::int32_t activeArenaIndex_ = 0;
    LeagueStatus lastStatus_ = LeagueStatus::NextArena;
    std::shared_ptr<PlayerInfo> playerInfo_;
};

}  // namespace vd
