/*
 * Plays league runs and balance reports, and decides which of three paths a command line takes.
 * Dispatch checks the flags, then calls RunLeague for a single league run, RunReport for a batch
 * of matches or RunWorker for one match of such a batch. RunReport starts worker processes with
 * the arguments from WorkerArgs; each one reaches RunWorker, plays one seed and prints its
 * MatchFigures as a JSON line. The parent parses that line, adds it to a BalanceReport and prints
 * the matches in seed order. Reports and workers serve both modes, so a change to MatchFigures or
 * WorkerArgs touches death matches too.
 */
#include "LeagueRun.h"

#include "arena/sim/FlowRunner.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "DeathMatchCommand.h"
#include "SimCommand.h"
#include "SimPlatform.h"
#include "Workers.h"
#include "arena/sim/BalanceReport.h"
#include "arena/sim/DeathMatchSession.h"
#include "arena/sim/LeagueSession.h"
#include "arena/sim/MatchStart.h"
#include "core/Random.h"
#include "engine/World.h"
#include "engine/ui/UiScript.h"
#include "platform/headless/HeadlessUi.h"
#include "platform/headless/AppOptions.h"
#include "platform/headless/CommandLine.h"
#include "platform/headless/ExitCode.h"
#include "progression/LeagueManager.h"

namespace vd {
namespace {

long long Cores() {
    const unsigned n = std::thread::hardware_concurrency();
    // hardware_concurrency may return 0 when the count is unknown. Taking that as one core keeps
    // the range for --jobs from being empty.
    return n > 0 ? static_cast<long long>(n) : 1;
}

// Workers beyond the processor cores only slow every match down.
std::optional<std::string> CheckJobs(std::string_view value) {
    const long long cores = Cores();
    // Integer builds a checker that is called at once, and a returned text means refusal. That
    // text is dropped for one that names the cores: with 8 of them, 9 gives "expected 1 to 8
    // jobs".
    if (FlagSpec::Integer(1, cores)(value)) {
        return "expected 1 to " + std::to_string(cores) + " jobs (this machine has " + std::to_string(cores) +
               " processor cores)";
    }
    return std::nullopt;
}

// Returns an optional because 0 is a valid league and a valid zone, so no number could stand for a
// flag that was not given.
std::optional<std::int32_t> IntFlag(const CommandLine& cl, const char* flag) {
    const std::optional<std::string> v = cl.Value(flag);
    if (!v) return std::nullopt;
    return static_cast<std::int32_t>(std::strtol(v->c_str(), nullptr, 10));
}

// An empty optional never equals a value, so a command line without --mode is not a league run.
bool IsLeague(const CommandLine& cl) { return cl.Value(SimCommand::kMode) == LeagueRun::kLeagueMode; }

LeagueSession::Config LeagueConfig(const CommandLine& cl, std::uint64_t seed) {
    LeagueSession::Config config;
    // Both flags are resolved together, since either may be given without the other. The code
    // below uses the resolved position, so messages name the league and zone actually asked of the
    // session.
    const MatchStart::LeaguePosition position =
        MatchStart::League(IntFlag(cl, LeagueRun::kLeague), IntFlag(cl, LeagueRun::kZone));
    config.league = position.league;
    config.zone = position.zone;
    config.seconds = SimCommand::Seconds(cl, LeagueSession::kDefaultSeconds);
    config.player = SimCommand::PlayerControl(cl);
    config.seed = seed;
    config.ads = SimPlatform::AdsName(cl);
    config.skill = cl.Value(SimCommand::kSkill).value_or("");
    if (InvariantChecker* invariants = SimCommand::Invariants(cl)) config.frame = invariants->Step();
    return config;
}

// ---------------------------------------------------------------- one league run

int RunLeague(const CommandLine& cl, const AppOptions& options) {
    // --input answers the run's prompts on the HUD (the fighter is the autopilot's unless
    // --player says otherwise); --dump-ui prints the screen after the last frame.
    std::unique_ptr<UiScriptPlayer> script;
    if (!HeadlessUi::LoadScript(options, SimCommand::kProgram, script)) return ExitCode::kFailure;
    bool scriptFailed = false;
    const int status = SimCommand::RunTraced(
        cl, options,
        [&cl, &options, &script, &scriptFailed](World& world, MatchTraceWriter* trace,
                                                 std::uint64_t seed) -> std::optional<SimCommand::Summary> {
            LeagueSession::Config config = LeagueConfig(cl, seed);
            std::unique_ptr<HeadlessUi> screen;
            if (script || options.dumpUi) {
                // Read before the script is moved into the screen on the next line; afterwards the
                // test would no longer tell whether there was one.
                config.screenAnswers = script != nullptr;
                screen = std::make_unique<HeadlessUi>(world, std::move(script), options.SafeArea(HeadlessUi::kScreenSize));
                // Wraps the hook that LeagueConfig may have set for the invariant check, so both
                // run. The session is built after this and gets the combined hook.
                config.frame = screen->AroundFrame(config.frame);
            }
            LeagueSession session(config);
            const bool ran = session.Run(world, trace);
            if (screen && !screen->Finish(options.dumpUi, SimCommand::kProgram)) scriptFailed = true;
            // Reported before the test of ran, so the user learns that the campaign was moved even
            // when the run then failed. The old position comes from the summary, the new one from
            // config.
            if (session.campaignMoved()) {
                const LeagueSummary::Position& p = session.summary().before;
                std::fprintf(stderr,
                             "%s: the saved campaign stood at league %d, zone %d; it was moved to league %d, zone %d "
                             "to play it\n",
                             SimCommand::kProgram, p.league, p.zonePassed, config.league, config.zone);
            }
            if (!ran) {
                std::fprintf(stderr, "%s: league %d zone %d could not be played\n", SimCommand::kProgram, config.league,
                             config.zone);
                // Returning nothing tells RunTraced that there is no summary to print.
                return std::nullopt;
            }
            return SimCommand::Summary{session.summary().ToJson(), session.summary().ToText()};
        });
    return scriptFailed ? ExitCode::kFailure : status;
}

// ---------------------------------------------------------------- one match of a report

int RunWorker(const CommandLine& cl, const AppOptions& options) {
    // Kept outside the block below, because the figures are printed after the session, world and
    // platform in it have been destroyed.
    BalanceReport::MatchFigures figures;
    bool ran = false;
    {
        // Declared before the world, so it is destroyed after it and the world never outlives the
        // platform.
        SimPlatform platform;
        if (!platform.Start(cl, options)) return platform.exitCode();
        // Stored before the match is played, so the failure message below can name the seed.
        figures.seed = platform.seed();
        World world;
        if (IsLeague(cl)) {
            LeagueSession session(LeagueConfig(cl, platform.seed()));
            ran = session.Run(world);
            const LeagueSummary& s = session.summary();
            figures.mode = LeagueSession::kModeName;
            figures.result = s.result;
            // A win depends on the mode: here the run must have been won, while a death match
            // counts one that lasted until its time ran out.
            figures.win = s.result == LeagueSummary::kWon;
            figures.kills = s.player.kills;
            figures.seconds = s.simulatedSeconds;
            figures.arenas = static_cast<std::int32_t>(s.arenas.size());
            // Has to be done inside this branch, since the session that holds the tally ends with
            // it.
            figures.TakeTables(session.tally());
        } else {
            DeathMatchSession session(DeathMatchCommand::SessionConfig(cl, platform.seed()));
            ran = session.Run(world);
            const DeathMatchSummary& s = session.summary();
            figures.mode = DeathMatchSession::kModeName;
            figures.result = s.result;
            figures.win = s.result == DeathMatchSummary::kTimeout;  // still standing at the cap
            figures.kills = s.player.kills;
            figures.seconds = s.simulatedSeconds;
            figures.arenas = 1;
            figures.TakeTables(session.tally());
        }
    }
    // On failure stdout stays empty. The parent sees the exit status and quotes the first stderr
    // line, so the reason belongs on that line.
    if (!ran) {
        std::fprintf(stderr, "%s: the match with seed %llu could not be played\n", SimCommand::kProgram,
                     static_cast<unsigned long long>(figures.seed));
        return ExitCode::kFailure;
    }
    // The parent parses the worker's whole stdout as one set of figures, so nothing else may be
    // printed there.
    std::printf("%s\n", figures.ToJson().dump().c_str());
    return ExitCode::kOk;
}

// ---------------------------------------------------------------- the balance report

// The worker's flags: the match flags as given, the seed, an in-memory save.
std::vector<std::string> WorkerArgs(const CommandLine& cl, std::uint64_t seed) {
    // For seed 7 with --mode league and --zone 2, the worker gets its own flag, the in-memory
    // save, seed 7, then the mode and the zone. Parallel matches thus never write to a common
    // save.
    std::vector<std::string> args = {LeagueRun::kWorker, AppOptions::kMemory, AppOptions::kSeed, std::to_string(seed)};
    // A flag missing from this list does not reach the workers, so a new one that changes how a
    // match plays has to be added here.
    for (const char* flag : {SimCommand::kMode, DeathMatchCommand::kArena, SimCommand::kSeconds,
                             SimCommand::kPlayer, LeagueRun::kLeague, LeagueRun::kZone, SimCommand::kAds, SimCommand::kSkill,
                             AppOptions::kLang}) {
        if (const std::optional<std::string> v = cl.Value(flag)) {
            args.emplace_back(flag);
            args.push_back(*v);
        }
    }
    return args;
}

// Keeps a failure message to one line however much the worker wrote to stderr.
std::string FirstLine(const std::string& text) {
    const std::string line = text.substr(0, text.find('\n'));
    return line.empty() ? "no output" : line;
}

int RunReport(const CommandLine& cl, const AppOptions& options, const char* argv0) {
    // The value is used without a test because Dispatch comes here only when --matches is present.
    const auto matches = static_cast<std::size_t>(std::strtoll(cl.Value(LeagueRun::kMatches)->c_str(), nullptr, 10));
    const auto jobs = static_cast<std::size_t>(IntFlag(cl, LeagueRun::kJobs).value_or(1));
    const bool json = cl.Has(SimCommand::kJson);
    std::uint64_t base = 0;
    if (options.seed) {
        base = *options.seed;
    } else {
        base = Random::ClockSeed();
        std::fprintf(stderr, "seed %llu (from the clock; --seed %llu replays this report)\n",
                     static_cast<unsigned long long>(base), static_cast<unsigned long long>(base));
    }
    std::vector<std::vector<std::string>> argvs;
    argvs.reserve(matches);
    // Match i gets seed base + i: base 100 and three matches give 100, 101 and 102. The callback
    // works a match's seed out again from its index in the same way.
    for (std::size_t i = 0; i < matches; ++i) argvs.push_back(WorkerArgs(cl, base + i));

    // Lines go out in seed order: a match that ends early waits for the ones before it.
    BalanceReport report;
    // A failed match is stored as an empty optional. It needs an entry too, or nextToPrint would
    // stop at its index and hold back all matches after it.
    std::map<std::size_t, std::optional<BalanceReport::MatchFigures>> pending;
    std::size_t nextToPrint = 0;
    int failures = 0;
    auto flush = [&] {
        // The map's first key is the lowest waiting index. If matches end in the order 2, 0, 1,
        // the first call prints nothing, the second prints match 0, and the third prints 1 and
        // then 2.
        while (!pending.empty() && pending.begin()->first == nextToPrint) {
            const std::optional<BalanceReport::MatchFigures>& figures = pending.begin()->second;
            if (figures) {
                report.Add(*figures);
                if (json) {
                    std::printf("%s\n", figures->ToJson().dump().c_str());
                } else {
                    std::printf("%s\n", BalanceReport::MatchLine(nextToPrint + 1, *figures).c_str());
                }
                // Lets a reader at the other end of a pipe see each match as soon as its turn
                // comes.
                std::fflush(stdout);
            }
            // Erased only now, because figures refers to the value inside this entry.
            pending.erase(pending.begin());
            ++nextToPrint;
        }
    };
    Workers::Run(Workers::SelfPath(argv0), argvs, jobs, [&](Workers::Result r) {
        std::optional<BalanceReport::MatchFigures> figures;
        std::string error;
        // Output is parsed only after a clean exit. If parsing fails, its reason in error is used;
        // otherwise the message is built from the exit status and stderr.
        if (r.exitStatus == ExitCode::kOk) figures = BalanceReport::MatchFigures::Parse(r.out, error);
        if (!figures) {
            ++failures;
            if (error.empty()) error = "exit status " + std::to_string(r.exitStatus) + ": " + FirstLine(r.err);
            std::fprintf(stderr, "%s: match %zu (seed %llu) failed: %s\n", SimCommand::kProgram, r.index + 1,
                         static_cast<unsigned long long>(base + r.index), error.c_str());
        }
        // Stored for failures as well, then flushed at once, since this match may be the one that
        // others were waiting for.
        pending[r.index] = std::move(figures);
        flush();
    });
    if (json) {
        // With --json this object follows the lines of the single matches, and its "report" key
        // tells it apart from them.
        nlohmann::ordered_json j;
        j["report"] = report.ToJson();
        j["report"]["mode"] = cl.Value(SimCommand::kMode).value_or("");
        j["report"]["first_seed"] = base;
        j["report"]["jobs"] = jobs;
        j["report"]["failed"] = failures;
        std::printf("%s\n", j.dump().c_str());
    } else {
        std::printf("\n%s", report.ToText().c_str());
        if (failures > 0) std::printf("%d match(es) failed and are left out\n", failures);
    }
    // A single failed match makes the whole command fail, even though the report over the rest is
    // complete.
    return failures > 0 ? ExitCode::kFailure : ExitCode::kOk;
}

}  // namespace

void LeagueRun::AddFlags(CommandLine& cl) {
    cl.Add({SimCommand::kMode, "MODE",
            "play whole matches instead of a scene: deathmatch (to its result screen), or league (a zone run; "
            "--seconds then caps the whole run, default 1800)",
            FlagSpec::OneOf([] { return std::vector<std::string>{DeathMatchCommand::kDeathMatch, kLeagueMode}; })});
    // Leagues and zones count from zero, so the highest accepted value is one below the number of
    // them.
    cl.Add({kLeague, "L",
            "league mode: the league, 0 .. " + std::to_string(LeagueManager::MaxLeague - 1) +
                " (default: the one open in the save)",
            FlagSpec::Integer(0, LeagueManager::MaxLeague - 1)});
    cl.Add({kZone, "Z",
            "league mode: the zone, 0 .. " + std::to_string(LeagueManager::ZoneCount() - 1) +
                " (default: the one open in the save)",
            FlagSpec::Integer(0, LeagueManager::ZoneCount() - 1)});
    cl.Add({SimCommand::kAds, "OUTCOME",
            "how rewarded adverts turn out (revives, the double reward, vendor offers): fill (watched to the end), "
            "nofill (none loads, default) or fail (none shows)",
            FlagSpec::OneOf([] { return std::vector<std::string>{"fill", "nofill", "fail"}; })});
    cl.Add({kMatches, "N", "balance report: play N matches with seeds seed, seed+1, ... and sum them up",
            FlagSpec::Integer(1, kMaxMatches)});
    // The upper limit depends on the machine, so this flag has a checker of its own instead of a
    // fixed range.
    cl.Add({kJobs, "J", "balance report: run J matches at once in worker processes (default 1, at most the cores)",
            CheckJobs});
    cl.Add({kWorker, "", "internal: play one match of a balance report and print its figures as one JSON line", {}});
}

std::optional<int> LeagueRun::Dispatch(const CommandLine& cl, const AppOptions& options) {
    const bool league = IsLeague(cl);
    const bool report = cl.Has(kMatches);
    const bool worker = cl.Has(kWorker);
    // Checked before the early return below, which would otherwise let a stray --league or --zone
    // pass without a word.
    for (const char* flag : {kLeague, kZone}) {
        if (cl.Has(flag) && !league) return SimCommand::UsageError(cl, std::string(flag) + " needs --mode league");
    }
    // the menu's own adverts (coins, the not-enough-coins offer) follow --ads too
    if (cl.Has(SimCommand::kAds) && !cl.Has(SimCommand::kMode) && options.scene != FlowRunner::kMenuScene) {
        return SimCommand::UsageError(cl, std::string(SimCommand::kAds) +
                                              " needs --mode deathmatch, --mode league or the menu scene");
    }
    // A career report takes --jobs without --matches, so CareerCommand::Dispatch has to have
    // handled such a command line before this check.
    if (cl.Has(kJobs) && !report) return SimCommand::UsageError(cl, std::string(kJobs) + " needs --matches");
    // A plain death match also leaves here with no result, which lets the caller go on to
    // DeathMatchCommand::Dispatch.
    if (!league && !report && !worker) return std::nullopt;

    // Only a report or a worker can get here without a mode, because a league run has one by
    // definition.
    if (!cl.Has(SimCommand::kMode)) {
        return SimCommand::UsageError(cl, std::string(report ? kMatches : kWorker) + " needs --mode deathmatch or --mode league");
    }
    for (const char* sceneFlag : {AppOptions::kScene, AppOptions::kFrames}) {
        if (cl.Has(sceneFlag)) return SimCommand::UsageError(cl, std::string(sceneFlag) + " does not apply to --mode");
    }
    if (league && cl.Has(DeathMatchCommand::kArena)) {
        return SimCommand::UsageError(cl, "--arena does not apply to --mode league (use --league and --zone)");
    }
    // WorkerArgs does not pass --trace on, so it is refused here and not dropped.
    if ((report || worker) && cl.Has(SimCommand::kTrace)) {
        return SimCommand::UsageError(cl, std::string(SimCommand::kTrace) + " does not apply to --matches");
    }
    if (report && worker) return SimCommand::UsageError(cl, std::string(kWorker) + " does not take --matches");
    // A worker plays one match and a report many. If it is neither, the early return above leaves
    // only a league run, which the last line plays.
    if (worker) return RunWorker(cl, options);
    if (report) return RunReport(cl, options, SimCommand::kProgram);
    return RunLeague(cl, options);
}

}  // namespace vd
