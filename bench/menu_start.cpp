// How soon the main menu answers: the whole app, started as a process, with a script whose steps
// are the first player input on the first frames (accept the consent panel, press Battle, see
// the mode screen), save store, fonts and all.
//
// - BM_*MenuAnswers: the process's wall time to its exit, so it also holds the teardown (an
//   upper bound).
// - BM_WindowFirstAnswer*: the window's own start-up timeline (VD_STARTUP_TIMELINE): from the
//   moment this benchmark starts the process to the first frame that answered the player's
//   first tap on screen, with SDL's dummy sound device standing in for a sound card and without
//   any. Counters: the window and GL context ready, the first frame presented (ms from the
//   start). Each is run many times: other builds share the machine, read the median and the
//   spread (min, max), and the load average printed at the top.
//
//   build/bin/bench_menu_start                 # the simulator; the window too when there is a display

#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kTimelineRuns = 15;

fs::path BinDir() { return fs::read_symlink("/proc/self/exe").parent_path(); }

fs::path ScriptFile() {
    const fs::path p = fs::temp_directory_path() / "vd-bench-menu-start.txt";
    std::ofstream(p) << "wait 0.016\n"  // the first frame lays the menu out
                        "tap GameServices/ConsentPanel/Panel/Accept\n"
                        "tap Menu/Safe/Main/Battle\n"
                        "expect-text \"Death match\"\n";
    return p;
}

std::string Command(const std::string& app, const std::string& env) {
    return env + "'" + (BinDir() / app).string() + "' --memory --seed 1 --input '" + ScriptFile().string() + "'";
}

bool HasDisplay(benchmark::State& state) {
    const char* display = std::getenv("DISPLAY");
    if (display && *display) return true;
    state.SkipWithError("no display (run under xvfb-run)");
    return false;
}

void RunApp(benchmark::State& state, const std::string& app, const std::string& env) {
    if (!fs::exists(BinDir() / app)) {
        state.SkipWithError((app + " is not built").c_str());
        return;
    }
    const std::string command = Command(app, env) + " >/dev/null 2>&1";
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const int status = std::system(command.c_str());
        const auto end = std::chrono::steady_clock::now();
        if (status != 0) {
            state.SkipWithError("the app did not reach the mode screen");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
}

void BM_SimulatorMenuAnswers(benchmark::State& state) { RunApp(state, "vorndaggers-sim", ""); }
BENCHMARK(BM_SimulatorMenuAnswers)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_WindowMenuAnswers(benchmark::State& state) {
    if (HasDisplay(state)) RunApp(state, "vorndaggers", "SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} ");
}
BENCHMARK(BM_WindowMenuAnswers)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// The steady clock's reading (ns) on a timeline line of `stderr` naming `mark`.
std::optional<long long> MarkAt(const std::string& text, const std::string& mark) {
    const auto at = text.find("  " + mark + "  @ ");
    if (at == std::string::npos) return std::nullopt;
    return std::atoll(text.c_str() + at + mark.size() + 6);
}

void WindowTimeline(benchmark::State& state, const std::string& audioDriver) {
    if (!HasDisplay(state)) return;
    if (!fs::exists(BinDir() / "vorndaggers")) {
        state.SkipWithError("vorndaggers is not built");
        return;
    }
    const std::string command =
        Command("vorndaggers", "VD_STARTUP_TIMELINE=1 SDL_AUDIODRIVER=" + audioDriver + " ") + " 2>&1 >/dev/null";
    for (auto _ : state) {
        const long long start =
            std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
        FILE* app = popen(command.c_str(), "r");
        if (!app) {
            state.SkipWithError("the app could not be started");
            return;
        }
        std::string text;
        std::array<char, 4096> chunk{};
        while (const std::size_t n = std::fread(chunk.data(), 1, chunk.size(), app)) text.append(chunk.data(), n);
        const int status = pclose(app);
        const auto answer = MarkAt(text, "first answer presented");
        if (status != 0 || !answer) {
            state.SkipWithError("the app did not answer the first tap");
            return;
        }
        auto ms = [start](long long at) { return static_cast<double>(at - start) / 1e6; };
        state.SetIterationTime(ms(*answer) / 1000.0);
        if (const auto gl = MarkAt(text, "window and GL context")) state.counters["gl_ms"] = ms(*gl);
        if (const auto first = MarkAt(text, "first frame presented")) state.counters["frame1_ms"] = ms(*first);
    }
}

void BM_WindowFirstAnswerWithSound(benchmark::State& state) { WindowTimeline(state, "dummy"); }
void BM_WindowFirstAnswerSilent(benchmark::State& state) { WindowTimeline(state, "none"); }

double Min(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }
double Max(const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); }

#define VD_TIMELINE_BENCHMARK(name)                                                                   \
    BENCHMARK(name)                                                                                   \
        ->UseManualTime()                                                                             \
        ->Unit(benchmark::kMillisecond)                                                               \
        ->Iterations(1)                                                                               \
        ->Repetitions(kTimelineRuns)                                                                  \
        ->ReportAggregatesOnly(true)                                                                  \
        ->ComputeStatistics("min", Min)                                                               \
        ->ComputeStatistics("max", Max)
VD_TIMELINE_BENCHMARK(BM_WindowFirstAnswerWithSound);
VD_TIMELINE_BENCHMARK(BM_WindowFirstAnswerSilent);

}  // namespace
