/*
 * Prints start-up marks to stderr, each timed against the first mark and the one before it. One
 * shared state holds the switch, the two reference times and the names already marked once; a
 * mutex guards all but the switch, which is fixed when the state is built.
 */
#include "core/StartupTimeline.h"

#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <set>
#include <sstream>
#include <string>

namespace vd {
namespace {

using Clock = std::chrono::steady_clock;

struct TimelineState {
    bool enabled = false;
    std::mutex mutex;
    bool started = false;
    Clock::time_point origin, previous;
    std::set<std::string, std::less<>> once;

    TimelineState() {
        // Read once, at the first call into the class; unset, empty and exactly "0" all mean off.
        const char* env = std::getenv(StartupTimeline::kEnvironment);
        enabled = env && *env && std::strcmp(env, "0") != 0;
    }
};

TimelineState& State() {
    static TimelineState state;
    return state;
}

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// How long this process ran before now, from its start time in /proc (clock ticks since boot)
// and the boot-time clock; negative when it cannot be read.
double ProcessAgeMs() {
    std::ifstream in("/proc/self/stat");
    std::string line;
    if (!std::getline(in, line)) return -1.0;
    // Searching from the end also copes with a ')' inside the name itself.
    const auto close = line.rfind(')');  // the command name may hold spaces
    if (close == std::string::npos) return -1.0;
    std::istringstream fields(line.substr(close + 2));
    std::string field;
    // After the name: state is field 3; the start time is field 22.
    for (int i = 3; i < 22; ++i) fields >> field;
    unsigned long long startTicks = 0;
    if (!(fields >> startTicks)) return -1.0;
    const long hz = sysconf(_SC_CLK_TCK);
    timespec boot{};
    if (hz <= 0 || clock_gettime(CLOCK_BOOTTIME, &boot) != 0) return -1.0;
    const double nowMs = static_cast<double>(boot.tv_sec) * 1000.0 + static_cast<double>(boot.tv_nsec) / 1e6;
    // With 100 ticks a second, a start at tick 5000 is 50000 ms after boot; if the clock now reads
    // 50120 ms, the age is 120 ms.
    return nowMs - static_cast<double>(startTicks) * 1000.0 / static_cast<double>(hz);
}

}  // namespace

bool StartupTimeline::Enabled() { return State().enabled; }

void StartupTimeline::Mark(std::string_view what) {
    TimelineState& s = State();
    if (!s.enabled) return;
    // Taken before the lock, so waiting for another thread's print does not count towards this
    // mark.
    const auto now = Clock::now();
    std::lock_guard lock(s.mutex);
    if (!s.started) {
        s.started = true;
        // Both references start at this moment, so the first mark shows 0.0 ms and +0.0.
        s.origin = s.previous = now;
        const double age = ProcessAgeMs();
        if (age >= 0.0) std::fprintf(stderr, "[startup] the process ran %.0f ms before its first mark\n", age);
    }
    const long long ns = std::chrono::duration_cast<std::chrono::nanoseconds>(now.time_since_epoch()).count();
    std::fprintf(stderr, "[startup] %8.1f ms  (+%6.1f)  %.*s  @ %lld ns\n", Ms(now - s.origin), Ms(now - s.previous),
                 static_cast<int>(what.size()), what.data(), ns);
    std::fflush(stderr);
    s.previous = now;
}

void StartupTimeline::MarkOnce(std::string_view what) {
    TimelineState& s = State();
    if (!s.enabled) return;
    {
        // The inner block releases the mutex before Mark locks it again; holding it across that
        // call would deadlock.
        std::lock_guard lock(s.mutex);
        if (!s.once.emplace(what).second) return;
    }
    Mark(what);
}

}  // namespace vd
