#pragma once
// The simulator's careers.
//
//   --career N [--seed S] [--ads fill|nofill|fail] [--skill novice|average|expert]
//              [--matches-per-day M] [--json]
//       one player's career: N matches in a row on one save (in memory unless --data-dir), as
//       CareerSession plays them. Prints one line per match as it ends, then the career table
//       (with --json one JSON object holding both, at the end).
//   --careers K [--career N] [--jobs J] ...
//       the progression report: K careers of N matches (default 200) with seeds S, S+1, ... in
//       J worker processes (copies of this program running one career each with --json), summed
//       up as percentiles (ProgressionReport; one JSON object with --json).
//
// Bad values or flags that do not apply give one line, the usage and exit status 2.

#include <optional>

namespace vd {

class CommandLine;
struct AppOptions;

class CareerCommand {
public:
    static constexpr const char* kCareer = "--career";
    static constexpr const char* kCareers = "--careers";
    static constexpr const char* kMatchesPerDay = "--matches-per-day";
    static constexpr long long kMaxCareerMatches = 100000;
    static constexpr long long kMaxCareers = 10000;
    static constexpr long long kMaxMatchesPerDay = 1000;
    static constexpr long long kDefaultReportMatches = 200;  // career length of a report without --career

    // Declares --career, --careers, --matches-per-day and --skill.
    static void AddFlags(CommandLine& cl);
    // Runs a career or a report when the flags ask for one; none otherwise.
    static std::optional<int> Dispatch(const CommandLine& cl, const AppOptions& options);
};

}  // namespace vd
