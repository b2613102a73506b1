// How soon the main menu answers: the whole app, started as a process, from its start to the
// end of a script whose steps are the first player input on the first frames (accept the
// consent panel, press Battle, see the mode screen), save store, fonts and all. The time is the
// process's wall time to its exit, so it also holds the teardown: the figure is an upper bound.
//
//   build/bin/bench_menu_start                 # the simulator; the window too when there is a display

#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

fs::path BinDir() { return fs::read_symlink("/proc/self/exe").parent_path(); }

fs::path ScriptFile() {
    const fs::path p = fs::temp_directory_path() / "vd-bench-menu-start.txt";
    std::ofstream(p) << "wait 0.016\n"  // the first frame lays the menu out
                        "tap GameServices/ConsentPanel/Panel/Accept\n"
                        "tap Menu/Safe/Main/Battle\n"
                        "expect-text \"Death match\"\n";
    return p;
}

void RunApp(benchmark::State& state, const std::string& app, const std::string& env) {
    const fs::path binary = BinDir() / app;
    if (!fs::exists(binary)) {
        state.SkipWithError((binary.string() + " is not built").c_str());
        return;
    }
    const std::string command = env + "'" + binary.string() + "' --memory --seed 1 --input '" +
                                ScriptFile().string() + "' >/dev/null 2>&1";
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
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        state.SkipWithError("no display (run under xvfb-run)");
        return;
    }
    RunApp(state, "vorndaggers", "SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} ");
}
BENCHMARK(BM_WindowMenuAnswers)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
