#pragma once
// A fresh save for each test: an in-memory store, recorded analytics, an app whose version the
// test sets, a hand-set local clock, and no manager alive. Log warnings are counted.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/Analytics.h"
#include "core/AppSystem.h"
#include "core/Clock.h"
#include "core/Log.h"
#include "core/Managers.h"
#include "core/MemoryStore.h"
#include "core/Services.h"

namespace vd::testing_support {

class VersionedApp final : public BasicAppSystem {
public:
    VersionedApp() : BasicAppSystem(PlatformKind::Headless, "en") {}
    std::string Version() const override { return version; }
    std::string version = "1.0.0";
};

class SaveFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Services::Reset();
        Services::SetStore(store);
        Services::SetAnalytics(analytics);
        Services::SetApp(app);
        Clock::SetSource(clock);
        Managers::ResetAll();
        previousSink = Log::SetSink([this](LogLevel level, std::string_view, std::string_view) {
            if (level >= LogLevel::Warning) ++warnings;
        });
    }
    void TearDown() override {
        Log::SetSink(previousSink);
        Managers::ResetAll();
        Clock::SetSource(nullptr);
        Services::Reset();
    }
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
