#pragma once
// What every simulated run stands on, started in one place for the death match, the league run
// and a balance report's worker: the platform services (save store, analytics, app system,
// seeded random sources), the language asked for, game time as the clock (match durations and
// quest timers follow it), and the local advertising service answering as --ads says (default
// nofill). All of it is taken down again when the platform goes.

#include <cstdint>
#include <string>

#include "platform/headless/PlatformBootstrap.h"

namespace vd {

class CommandLine;
struct AppOptions;

class SimPlatform {
public:
    static constexpr const char* kDefaultAds = "nofill";

    SimPlatform() = default;
    ~SimPlatform();
    SimPlatform(const SimPlatform&) = delete;
    SimPlatform& operator=(const SimPlatform&) = delete;

    // Starts everything. On failure prints one line naming what failed and returns false;
    // exitCode() is then the status to exit with.
    bool Start(const CommandLine& cl, const AppOptions& options);
    int exitCode() const { return exitCode_; }
    std::uint64_t seed() const { return platform_.seed(); }

    // The advertising outcome --ads names ("fill", "nofill" or "fail").
    static std::string AdsName(const CommandLine& cl);

private:
    PlatformBootstrap platform_;
    bool started_ = false;
    int exitCode_ = 0;
};

}  // namespace vd
