#pragma once
// The process-wide state every game test starts from, set up in one place: the services (an
// in-memory save store, recorded analytics, an app whose version the test sets, no outside
// providers), no manager alive, a hand-set local clock, English texts, both random sources
// seeded, the game clock at 0, and log warnings counted (and kept off the console). TearDown
// puts every one of them back, so no test leaks state into the next.
//
// A fixture picks its own seed by overriding Seed(); a test moves the clock with `clock`.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "core/Analytics.h"
#include "core/AppSystem.h"
#include "core/Clock.h"
#include "core/Log.h"
#include "core/Managers.h"
#include "core/MemoryStore.h"
#include "core/Random.h"
#include "core/Services.h"
#include "engine/Time.h"
#include "progression/Language.h"

namespace vd::testing_support {

class VersionedApp final : public BasicAppSystem {
public:
    VersionedApp() : BasicAppSystem(PlatformKind::Headless, "en") {}
    std::string Version() const override { return version; }
    std::string version = "1.0.0";
};

class GameFixture : public ::testing::Test {
protected:
    static constexpr std::uint64_t kDefaultSeed = 777;
    static constexpr const char* kLanguage = "EN";

    void SetUp() override {
        Services::Reset();
        Services::SetStore(store);
        Services::SetAnalytics(analytics);
        Services::SetApp(app);
        Clock::SetSource(clock);
        Managers::ResetAll();
        Language::SetOverride(kLanguage);
        Random::SeedAll(Seed());
        Time::Reset();
        previousSink = Log::SetSink([this](LogLevel level, std::string_view, std::string_view) {
            if (level >= LogLevel::Warning) ++warnings;
        });
    }
    void TearDown() override {
        Log::SetSink(previousSink);
        Managers::ResetAll();
        Language::SetOverride("");
        Clock::SetSource(nullptr);
        Services::Reset();
        Time::Reset();
    }

    // The seed of both random sources for each test.
    virtual std::uint64_t Seed() const { return kDefaultSeed; }

    // A new process on the same save: every manager is created again on its next use.
    void Relaunch() { Managers::ResetAll(); }

    std::shared_ptr<MemoryStore> store = std::make_shared<MemoryStore>();
    std::shared_ptr<RecordingAnalytics> analytics = std::make_shared<RecordingAnalytics>();
    std::shared_ptr<VersionedApp> app = std::make_shared<VersionedApp>();
    std::shared_ptr<ManualClockSource> clock = std::make_shared<ManualClockSource>(MakeLocal(2026, 3, 14, 12, 30, 5));
    Log::Sink previousSink;
    int warnings = 0;
};

}  // namespace vd::testing_support
