// How the simulator's balance report scales with its worker processes.
//
// BM_BalanceReport/J runs `vorndaggers-sim --mode league --league 0 --zone 0 --ads fill
// --matches N --jobs J --seed 1` (the simulator next to this benchmark in the build's bin
// folder) with the same N = kMatches zone runs for every J, and times the whole report: starting
// the workers, the matches, collecting the lines and the table. Counters: matches per second,
// and for J > 1 the speed-up over J = 1 (run first) and the efficiency (speed-up / J). The goal
// is an efficiency of 0.8 or more on J free cores; a loaded machine shows less.

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

constexpr int kMatches = 96;  // zone runs per report, the same for every J (enough that the last, longest runs weigh little)

std::string SimPath() {
    return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "vorndaggers-sim").string();
}

// Runs the simulator with `args`, output thrown away; its exit status (-1 when it did not run).
int RunSim(const std::vector<std::string>& args) {
    std::vector<std::string> storage = args;
    storage.insert(storage.begin(), SimPath());
    std::vector<char*> argv;
    for (std::string& a : storage) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) < 0) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

double serialSeconds = 0.0;  // the J = 1 report's time, for the speed-ups

void BM_BalanceReport(benchmark::State& state) {
    const auto jobs = static_cast<int>(state.range(0));
    const std::vector<std::string> args = {"--mode",    "league", "--league", "0",    "--zone", "0",
                                           "--ads",     "fill",   "--seed",   "1",    "--matches",
                                           std::to_string(kMatches), "--jobs", std::to_string(jobs)};
    double seconds = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const int status = RunSim(args);
        const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(elapsed);
        seconds += elapsed;
        if (status != 0) {
            state.SkipWithError("the simulator failed (is it built next to this benchmark?)");
            return;
        }
    }
    seconds /= static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations() * kMatches);
    if (jobs == 1) serialSeconds = seconds;
    if (jobs > 1 && serialSeconds > 0.0) {
        state.counters["speedup"] = serialSeconds / seconds;
        state.counters["efficiency"] = serialSeconds / seconds / jobs;
    }
}

void Jobs(benchmark::internal::Benchmark* b) {
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    for (int j = 1; j <= cores; j *= 2) b->Arg(j);
    if ((cores & (cores - 1)) != 0) b->Arg(cores);
}

}  // namespace

BENCHMARK(BM_BalanceReport)->Apply(Jobs)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);
