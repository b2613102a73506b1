#include "platform/headless/QuitSignal.h"

#include <csignal>

namespace vd {
namespace {

volatile std::sig_atomic_t gRaised = 0;

extern "C" void OnQuitSignal(int sig) {
    gRaised = 1;
    // The next one is not caught: a stuck run can still be stopped.
    std::signal(sig, SIG_DFL);
}

}  // namespace

void QuitSignal::Install() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    std::signal(SIGINT, OnQuitSignal);
    std::signal(SIGTERM, OnQuitSignal);
}

bool QuitSignal::Raised() { return gRaised != 0; }

void QuitSignal::ResetForTests() { gRaised = 0; }

}  // namespace vd
