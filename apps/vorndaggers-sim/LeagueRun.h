#pragma once
// The simulator's league run and balance report.
//
//   --mode league [--league L] [--zone Z] [--ads fill|nofill|fail] [--seconds S]
//                 [--player auto|idle] [--json] [--trace FILE]
//       plays zone Z of league L (both 0-based; default: the zone open in the save) from its
//       first arena through the bonus stages to the result, with the local advertising service
//       answering as --ads says (default nofill). Prints the run's summary (one JSON object
//       with --json) and writes the trace as JSON Lines.
//   --ads applies to both modes (SimPlatform installs the advertising service it names).
//   --mode deathmatch|league ... --matches N [--jobs J]
//       the balance report: N matches with seeds seed, seed+1, ... in J worker processes (copies
//       of this program started with --worker); one summary line per match in seed order, then
//       the final table (JSON Lines with --json: one object per match, then the report).
//
// Bad values (a league or zone out of range, another --ads word, --matches 0, more jobs than
// processor cores) give one line, the usage and exit status 2.

#include <optional>

namespace vd {

class CommandLine;
struct AppOptions;

class LeagueRun {
public:
    static constexpr const char* kLeagueMode = "league";
    static constexpr const char* kLeague = "--league";
    static constexpr const char* kZone = "--zone";
    static constexpr const char* kMatches = "--matches";
    static constexpr const char* kJobs = "--jobs";
    static constexpr const char* kWorker = "--worker";
    static constexpr long long kMaxMatches = 100000;  // matches one report may ask for

    // Declares the league and report flags (after the death match's: --mode gains "league").
    static void AddFlags(CommandLine& cl);
    // Runs what the flags ask for when it is a league run, a report or a worker; none otherwise.
    static std::optional<int> Dispatch(const CommandLine& cl, const AppOptions& options);
};

}  // namespace vd
