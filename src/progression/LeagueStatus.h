#pragma once
// The outcome of the last won league arena, stored and compared as a 32-bit integer.

#include <cstdint>

#include "core/EnumHelper.h"

namespace vd {

enum class LeagueStatus : std::int32_t {
    NextArena = 0,   // the zone goes on with its next arena
    NextZone = 1,    // the zone is passed; the next zone of the same league is open
    NextLeague = 2,  // the league's last zone is passed; the next league has begun
    Completed = 3,   // the last league is passed
};

template <>
struct EnumTable<LeagueStatus> {
    static constexpr EnumEntry<LeagueStatus> entries[] = {
        {LeagueStatus::NextArena, "NextArena", ""},
        {LeagueStatus::NextZone, "NextZone", ""},
        {LeagueStatus::NextLeague, "NextLeague", ""},
        {LeagueStatus::Completed, "Completed", ""},
    };
};

}  // namespace vd
