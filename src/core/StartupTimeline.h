#pragma once
// Where the start of an app goes: with VD_STARTUP_TIMELINE=1 in the environment, each mark
// prints one line to stderr with the time since main() began, the time since the mark before
// and the steady clock's reading (CLOCK_MONOTONIC, so a parent process can set it against the
// moment it started the app):
//
//   [startup]   212.4 ms  (+ 35.1)  renderer: shaders compiled  @ 8123456789012 ns
//
// The first mark also prints how long the process ran before main() (from /proc, in steps of
// the kernel's clock tick). Without the variable a mark costs one branch. Marks may come from
// any thread (the sound bank and the music load in the background).

#include <string_view>

namespace vd {

class StartupTimeline {
public:
    static constexpr const char* kEnvironment = "VD_STARTUP_TIMELINE";

    static bool Enabled();
    // Notes that `what` is done now.
    static void Mark(std::string_view what);
    // Notes `what` once per process (later calls are ignored): the first frame, the first input.
    static void MarkOnce(std::string_view what);
};

}  // namespace vd
