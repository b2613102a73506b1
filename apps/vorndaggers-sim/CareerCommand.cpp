/*
 * Plays simulated careers either singly inside this process or as a batch spread over worker
 * processes and merged into one report. AddFlags declares the flags, and Dispatch checks how they
 * combine before it hands over to RunCareer or RunReport. The two are linked through the command
 * line: RunReport starts workers with the single-career flag and JSON output, so each worker lands
 * in RunCareer, and the object printed there is what RunReport parses. In JSON mode RunCareer must
 * therefore write one object with a "table" key to stdout and nothing else.
 */
#include "CareerCommand.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "DeathMatchCommand.h"
#include "LeagueRun.h"
#include "SimCommand.h"
#include "SimPlatform.h"
#include "Workers.h"
#include "arena/Autopilot.h"
#include "arena/sim/CareerSession.h"
#include "arena/sim/ProgressionReport.h"
#include "core/EnumHelper.h"
#include "core/KeyValueStore.h"
#include "core/Random.h"
#include "core/Services.h"
#include "platform/headless/AppOptions.h"
#include "platform/headless/CommandLine.h"
#include "platform/headless/ExitCode.h"

namespace vd {
namespace {

// No range is checked here, and strtoll gives 0 for text without digits, so callers rely on the
// check declared with each flag. The fallback applies only when the flag has no value.
long long IntValue(const CommandLine& cl, const char* flag, long long fallback) {
    const std::optional<std::string> v = cl.Value(flag);
    return v ? std::strtoll(v->c_str(), nullptr, 10) : fallback;
}

// Fills in the default level, so the report names a level even when --skill was left out.
std::string Skill(const CommandLine& cl) { return cl.Value(SimCommand::kSkill).value_or(Autopilot::kAverage); }

int RunCareer(const CommandLine& cl, AppOptions options) {
    // options is a copy, so this change does not reach the caller. With a data directory given,
    // the memory setting stays as it was parsed.
    if (!options.dataDir) options.memory = true;  // a career plays on a save of its own
    const bool json = cl.Has(SimCommand::kJson);
    SimPlatform platform;
    // Has to come before the config is filled, because the seed is read from the started platform.
    // A failed start brings its own exit code.
    if (!platform.Start(cl, options)) return platform.exitCode();

    CareerSession::Config config;
    config.matches = IntValue(cl, CareerCommand::kCareer, 1);
    config.matchesPerDay =
        static_cast<std::int32_t>(IntValue(cl, CareerCommand::kMatchesPerDay, CareerSession::kDefaultMatchesPerDay));
    config.seed = platform.seed();
    config.ads = SimPlatform::AdsName(cl);
    config.skill = Skill(cl);
    // With --json no callback is set, which keeps stdout down to the final object. In text mode
    // each line is flushed at once, so a long career shows its progress even through a pipe.
    if (!json) {
        config.onMatch = [](const CareerSummary::Match& m) {
            std::fputs(m.ToText().c_str(), stdout);
            std::fflush(stdout);
        };
    }
    CareerSession career(config);
    const bool ran = career.Run();

    int status = ran ? ExitCode::kOk : ExitCode::kFailure;
    KeyValueStore& store = Services::Store();
    // RetryKept comes before the status is read, so the state reported below is the one after that
    // last call.
    store.RetryKept(true);
    const SaveStatus saved = store.Status();
    nlohmann::ordered_json j = career.summary().ToJson();
    j["save"] = std::string(EnumHelper::GetStringValue(saved).value_or("failed"));
    if (saved != SaveStatus::Saved) {
        std::fprintf(stderr, "%s: progress could not be saved (%s)\n", SimCommand::kProgram,
                     j["save"].get<std::string>().c_str());
        // A stopped career outranks an unsaved one: if both happen, both messages appear but the
        // exit status stays kFailure.
        if (status == ExitCode::kOk) status = ExitCode::kNotSaved;
    }
    // The summary is printed even when the career stopped early, so only the exit status and
    // stderr tell the two cases apart.
    if (json) {
        std::printf("%s\n", j.dump().c_str());
    } else {
        const CareerSummary& s = career.summary();
        std::printf("\n%s", s.table.ToText().c_str());
        std::printf("seed %llu, ads %s, skill %s, %d match(es) a day; played in %.1f s\n",
                    static_cast<unsigned long long>(s.seed), s.ads.c_str(), s.skill.c_str(), s.matchesPerDay,
                    s.wallSeconds);
    }
    if (!ran) std::fprintf(stderr, "%s: the career stopped at a match that could not be played\n", SimCommand::kProgram);
    return status;
}

// Without a newline, find returns npos and substr takes the whole text. "a\nb" gives "a", while an
// empty text or one that starts with a newline gives "no output".
std::string FirstLine(const std::string& text) {
    const std::string line = text.substr(0, text.find('\n'));
    return line.empty() ? "no output" : line;
}

int RunReport(const CommandLine& cl, const AppOptions& options) {
    const long long careers = IntValue(cl, CareerCommand::kCareers, 1);
    const long long matches = IntValue(cl, CareerCommand::kCareer, CareerCommand::kDefaultReportMatches);
    const auto jobs = static_cast<std::size_t>(IntValue(cl, LeagueRun::kJobs, 1));
    std::uint64_t base = 0;
    if (options.seed) {
        base = *options.seed;
    } else {
        base = Random::ClockSeed();
        // Goes to stderr so that stdout holds only the report.
        std::fprintf(stderr, "seed %llu (from the clock; --seed %llu replays this report)\n",
                     static_cast<unsigned long long>(base), static_cast<unsigned long long>(base));
    }
    std::vector<std::vector<std::string>> argvs;
    for (long long i = 0; i < careers; ++i) {
        // Career i plays with seed base + i, so base 40 and three careers give 40, 41 and 42. The
        // in-memory save keeps parallel workers from sharing a save, and --json makes each one
        // print the object parsed below.
        std::vector<std::string> args = {CareerCommand::kCareer, std::to_string(matches), AppOptions::kMemory,
                                         AppOptions::kSeed, std::to_string(base + static_cast<std::uint64_t>(i)),
                                         SimCommand::kJson};
        // Only flags that carry a value are passed on; for the others the worker applies its own
        // default.
        for (const char* flag : {SimCommand::kAds, SimCommand::kSkill, CareerCommand::kMatchesPerDay, AppOptions::kLang}) {
            if (const std::optional<std::string> v = cl.Value(flag)) {
                args.emplace_back(flag);
                args.push_back(*v);
            }
        }
        argvs.push_back(std::move(args));
    }
    // Workers can finish in any order. Keyed by index, the tables reach report.Add in the same
    // sequence whatever the number of jobs.
    std::map<std::size_t, CareerSummary::Table> tables;  // in seed order
    int failures = 0;
    Workers::Run(Workers::SelfPath(SimCommand::kProgram), argvs, jobs, [&](Workers::Result r) {
        std::string error;
        std::optional<CareerSummary::Table> table;
        if (r.exitStatus == ExitCode::kOk) {
            // The last argument turns parse exceptions off. Malformed output becomes a discarded
            // value, which is not an object, and so ends as a failed career instead of an
            // exception.
            const nlohmann::json j = nlohmann::json::parse(r.out, nullptr, false);
            if (j.is_object() && j.contains("table")) {
                table = CareerSummary::Table::FromJson(j["table"], error);
            } else {
                error = "the career printed no table";
            }
        }
        if (!table) {
            ++failures;
            // A reason found while reading the output is kept; the exit status and the first
            // stderr line are used only when there is none.
            if (error.empty()) error = "exit status " + std::to_string(r.exitStatus) + ": " + FirstLine(r.err);
            std::fprintf(stderr, "%s: career %zu (seed %llu) failed: %s\n", SimCommand::kProgram, r.index + 1,
                         static_cast<unsigned long long>(base + r.index), error.c_str());
            return;
        }
        // Only careers with a readable table get here, so failed ones have no part in the
        // percentiles.
        tables.emplace(r.index, *table);
        if (!cl.Has(SimCommand::kJson)) {
            // Counts the careers finished so far, not the index: if the fifth one ends first, the
            // line says career 1.
            std::fprintf(stderr, "career %zu of %lld done\n", tables.size(), careers);
        }
    });
    ProgressionReport report;
    for (const auto& [index, table] : tables) report.Add(table);
    if (cl.Has(SimCommand::kJson)) {
        nlohmann::ordered_json j;
        j["report"] = report.ToJson();
        j["report"]["career_matches"] = matches;
        j["report"]["first_seed"] = base;
        j["report"]["ads"] = SimPlatform::AdsName(cl);
        j["report"]["skill"] = Skill(cl);
        j["report"]["jobs"] = jobs;
        j["report"]["failed"] = failures;
        std::printf("%s\n", j.dump().c_str());
    } else {
        std::printf("%s", report.ToText().c_str());
        std::printf("careers of %lld matches from seed %llu, ads %s, skill %s\n", matches,
                    static_cast<unsigned long long>(base), SimPlatform::AdsName(cl).c_str(), Skill(cl).c_str());
        if (failures > 0) std::printf("%d career(s) failed and are left out\n", failures);
    }
    // One failed career is enough for kFailure, although the report over the others has been
    // printed.
    return failures > 0 ? ExitCode::kFailure : ExitCode::kOk;
}

}  // namespace

void CareerCommand::AddFlags(CommandLine& cl) {
    cl.Add({kCareer, "N",
            "play one player's career of N matches on one save (in memory unless --data-dir): the open league "
            "zone, a death match every " +
                std::to_string(CareerPolicy::kDeathMatchEvery) +
                "th, collecting, buying and upgrading between them; a line per match, then the career table",
            FlagSpec::Integer(1, kMaxCareerMatches)});
    cl.Add({kCareers, "K",
            "progression report: K careers (of --career N matches, default " + std::to_string(kDefaultReportMatches) +
                ") with seeds seed, seed+1, ... in --jobs worker processes, as percentiles",
            FlagSpec::Integer(1, kMaxCareers)});
    cl.Add({kMatchesPerDay, "M",
            "career: matches played a day, so days pass on the local clock (default " +
                std::to_string(CareerSession::kDefaultMatchesPerDay) + ")",
            FlagSpec::Integer(1, kMaxMatchesPerDay)});
    // Declared here, although the death match and league code read --skill as well.
    cl.Add({SimCommand::kSkill, "LEVEL", "how well the autopilot plays: novice, average (default) or expert",
            FlagSpec::OneOf([] { return Autopilot::Skills(); })});
}

std::optional<int> CareerCommand::Dispatch(const CommandLine& cl, const AppOptions& options) {
    const bool career = cl.Has(kCareer);
    const bool report = cl.Has(kCareers);
    if (!career && !report) {
        if (cl.Has(kMatchesPerDay)) return SimCommand::UsageError(cl, std::string(kMatchesPerDay) + " needs --career");
        return std::nullopt;
    }
    // With both flags the report wins: --careers 10 --career 50 means ten careers of 50 matches
    // each, and errors name --careers.
    const char* what = report ? kCareers : kCareer;
    // Flags of the other modes are refused, not silently ignored. The first one found ends the
    // command.
    for (const char* flag : {SimCommand::kMode, LeagueRun::kMatches, LeagueRun::kWorker, SimCommand::kTrace,
                             SimCommand::kSeconds, SimCommand::kPlayer, DeathMatchCommand::kArena, LeagueRun::kLeague,
                             LeagueRun::kZone, AppOptions::kScene, AppOptions::kFrames, SimCommand::kCheckInvariants}) {
        if (cl.Has(flag)) return SimCommand::UsageError(cl, std::string(flag) + " does not apply to " + what);
    }
    if (report) {
        // Each career of a report runs on its own in-memory save, so a directory would have no
        // use.
        if (cl.Has(AppOptions::kDataDir)) {
            return SimCommand::UsageError(cl, std::string(AppOptions::kDataDir) + " does not apply to --careers");
        }
        return RunReport(cl, options);
    }
    if (cl.Has(LeagueRun::kJobs)) return SimCommand::UsageError(cl, std::string(LeagueRun::kJobs) + " needs --careers");
    return RunCareer(cl, options);
}

}  // namespace vd
