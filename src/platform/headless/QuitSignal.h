#pragma once
// Ctrl-C and SIGTERM as a polite quit for the headless loop: the first one asks the loop to
// stop after its frame (so saves and analytics are flushed); a second one ends the process.

namespace vd {

class QuitSignal {
public:
    // Installs the handlers (once; later calls do nothing).
    static void Install();
    static bool Raised();
    static void ResetForTests();
};

}  // namespace vd
