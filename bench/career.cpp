// Cost of one player's career in the simulator.
//
// BM_Career/N runs `vorndaggers-sim --career N --seed 1 --ads nofill --json` (the simulator next
// to this benchmark in the build's bin folder; the average autopilot, 10 matches a day) as a
// process and times it. A career plays one match after another on one thread, so the figure
// that counts is the processor time the process used (user + system, from wait4): it is what
// one core spends, and moves much less than the wall time when other work shares the machine.
// Counters: cpu_s (processor seconds of the whole career, start-up included), game_min (game
// minutes played, from the career's JSON), realtime (game seconds per processor second) and
// cpu_s_per_200 (the processor time scaled to 200 matches). The goal is a 200-match career in
// under a minute of one core.

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

extern char** environ;

namespace {

constexpr int kCareerScale = 200;  // the goal's career length, matches

std::string SimPath() {
    return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "vorndaggers-sim").string();
}

struct Finished {
    int status = -1;         // exit status, -1 when it did not run
    double cpuSeconds = 0;   // user + system time of the process
};

// Runs the simulator with `args`, its standard output into `out`, its log thrown away.
Finished RunSim(const std::vector<std::string>& args, const std::string& out) {
    std::vector<std::string> storage = args;
    storage.insert(storage.begin(), SimPath());
    std::vector<char*> argv;
    for (std::string& a : storage) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    Finished done;
    if (spawned != 0) return done;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) < 0) return done;
    done.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + 1e-6 * static_cast<double>(t.tv_usec); };
    done.cpuSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    return done;
}

// Game seconds of every match in the career's JSON, or a negative number when it cannot be read.
double GameSeconds(const std::string& path) {
    std::ifstream in(path);
    const nlohmann::json career = nlohmann::json::parse(in, nullptr, false);
    if (!career.is_object() || !career.contains("matches") || !career["matches"].is_array()) return -1.0;
    double seconds = 0.0;
    for (const auto& match : career["matches"]) seconds += match.value("seconds", 0.0);
    return seconds;
}

void BM_Career(benchmark::State& state) {
    const auto matches = static_cast<int>(state.range(0));
    const std::vector<std::string> args = {"--career", std::to_string(matches), "--seed", "1", "--ads", "nofill", "--json"};
    const std::string out = (std::filesystem::temp_directory_path() / ("vd-bench-career-" + std::to_string(getpid()) + ".json")).string();
    double cpu = 0.0;
    double game = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const Finished done = RunSim(args, out);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (done.status != 0) {
            state.SkipWithError("the simulator failed (is it built next to this benchmark?)");
            std::remove(out.c_str());
            return;
        }
        const double seconds = GameSeconds(out);
        if (seconds < 0.0) {
            state.SkipWithError("the career's JSON could not be read");
            std::remove(out.c_str());
            return;
        }
        cpu += done.cpuSeconds;
        game += seconds;
    }
    std::remove(out.c_str());
    const auto runs = static_cast<double>(state.iterations());
    state.counters["cpu_s"] = cpu / runs;
    state.counters["game_min"] = game / runs / 60.0;
    state.counters["realtime"] = game / cpu;
    state.counters["cpu_s_per_200"] = cpu / runs * kCareerScale / matches;
}

}  // namespace

BENCHMARK(BM_Career)->Arg(20)->Arg(kCareerScale)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);
