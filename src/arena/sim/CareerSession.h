#pragma once
// One player's career without a window: N matches in a row on the save in force, as a person
// plays them. Before each match the clocks are set to its moment of the career (CareerClock:
// M matches a day from a fixed first day, so daily rewards, quest draws and reminders roll),
// and at the menu the player does what CareerPolicy says (collects the daily reward and the
// quests, equips, buys and upgrades). Each match is a LeagueSession on the open zone or, now
// and then, a DeathMatchSession on a random arena, each in a fresh world, through the same
// flow, revive offers, adverts and result screens as a single run. A CoinLedger keeps the
// books of every coin change.
//
// The platform (store, random sources, the advertising service) is the caller's to start
// (SimPlatform); the session installs its clock and ledger for the run and takes them away.

#include <cstdint>
#include <functional>
#include <string>

#include "arena/sim/CareerSummary.h"

namespace vd {

class CareerSession {
public:
    static constexpr std::int32_t kDefaultMatchesPerDay = 10;
    static constexpr double kLeagueSeconds = 1800.0;     // game-time cap of a league run
    static constexpr double kDeathMatchSeconds = 300.0;  // game-time cap of a death match

    struct Config {
        std::int64_t matches = 1;
        std::int32_t matchesPerDay = kDefaultMatchesPerDay;
        std::uint64_t seed = 0;  // the seed the random sources were given (reported only)
        std::string ads;         // the advertising outcome's name (reported only)
        std::string skill;       // the autopilot's skill level (empty: the average)
        // Called as each match ends, with its record (the app prints it at once).
        std::function<void(const CareerSummary::Match&)> onMatch;
    };

    explicit CareerSession(Config config) : config_(std::move(config)) {}

    // Plays the career. False when a match could not be played (logged); the summary then
    // holds the matches before it.
    bool Run();

    const CareerSummary& summary() const { return summary_; }

private:
    Config config_;
    CareerSummary summary_;
};

}  // namespace vd
