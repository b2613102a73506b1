#pragma once
// The exit statuses of both apps.

namespace vd {

struct ExitCode {
    static constexpr int kOk = 0;              // ran to the end (or printed --help / --version)
    static constexpr int kFailure = 1;         // could not start or finish: data folder, window, screenshot
    static constexpr int kUsage = 2;           // an unknown flag or a bad value
    static constexpr int kAlreadyRunning = 3;  // another copy holds the same data folder
    static constexpr int kNotSaved = 4;        // the run ended but its progress could not all be saved
    static constexpr int kInvariantBroken = 5; // --check-invariants: a match broke a rule of the game
};

}  // namespace vd
