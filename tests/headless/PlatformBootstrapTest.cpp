/*
 * Starts PlatformBootstrap on a fresh temporary folder and looks at the services it installs in
 * the global Services registry. Start takes the options, a platform kind and, in one test, an app
 * system made by the caller; it returns an outcome with ok, exitCode and error. Two tests let a
 * bootstrap go out of scope to end its run before they go on. The registry is shared by the whole
 * process, so TearDown resets it.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/Analytics.h"
#include "core/AppSystem.h"
#include "core/KeyValueStore.h"
#include "core/MemoryStore.h"
#include "core/Random.h"
#include "core/Services.h"
#include "platform/headless/AppOptions.h"
#include "platform/headless/ExitCode.h"
#include "platform/headless/PlatformBootstrap.h"
#include "platform/providers/FileAnalytics.h"
#include "platform/providers/NetworkInterfaces.h"
#include "platform/providers/SqliteStore.h"

namespace vd {
namespace {

namespace fs = std::filesystem;

class PlatformBootstrapTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "vd-boot-XXXXXX").string();
        // mkdtemp replaces the X characters in the buffer itself, so the string must be writable
        // and holds the real folder name only after this call.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        options.seed = 42;
        // Names a folder that does not exist yet, so a test can tell from its presence whether a
        // run wrote to disk.
        options.dataDir = dir / "data";
    }
    void TearDown() override {
        // Drops the installed services before their folder is deleted, since they may still hold
        // files in it.
        Services::Reset();
        fs::remove_all(dir);
    }
    fs::path dir;
    AppOptions options;
};

TEST_F(PlatformBootstrapTest, InstallsTheFileStoreAndFlushesAnalyticsAtShutdown) {
    {
        // The inner block ends the bootstrap's life before the analytics file is read, because the
        // event is expected on disk at shutdown.
        PlatformBootstrap platform;
        const auto outcome = platform.Start(options, PlatformKind::Headless);
        ASSERT_TRUE(outcome.ok) << outcome.error;
        EXPECT_EQ(platform.dataFolder(), dir / "data");
        EXPECT_FALSE(platform.seedFromClock());
        EXPECT_EQ(Random::Engine().SeedValue(), 42u);
        EXPECT_EQ(Services::App().Platform(), PlatformKind::Headless);
        EXPECT_NE(dynamic_cast<SqliteStore*>(&Services::Store()), nullptr);
        EXPECT_TRUE(Services::Store().SetInt("coins", 9));
        Services::AnalyticsService().Report(AnalyticsEvent{"daily_login", {}}.Add("day", 2));
    }
    std::ifstream in(dir / "data" / FileAnalytics::kFileName);
    std::string line;
    ASSERT_TRUE(std::getline(in, line));
    EXPECT_NE(line.find(R"("event":"daily_login")"), std::string::npos) << line;
    // The store was closed (its lock released) and kept the value.
    auto reopened = SqliteStore::Open(dir / "data");
    ASSERT_EQ(reopened.status, SqliteStore::OpenStatus::Opened) << reopened.message;
    EXPECT_EQ(reopened.store->GetInt("coins"), 9);
}

TEST_F(PlatformBootstrapTest, MemoryRunsTouchNoDisk) {
    options.memory = true;
    PlatformBootstrap platform;
    ASSERT_TRUE(platform.Start(options, PlatformKind::Headless).ok);
    EXPECT_NE(dynamic_cast<MemoryStore*>(&Services::Store()), nullptr);
    EXPECT_NE(dynamic_cast<RecordingAnalytics*>(&Services::AnalyticsService()), nullptr);
    EXPECT_TRUE(platform.dataFolder().empty());
    platform.Shutdown();
    EXPECT_FALSE(fs::exists(dir / "data"));
}

TEST_F(PlatformBootstrapTest, ASecondCopyAndAnUnusableFolderFailWithTheirStatus) {
    PlatformBootstrap first;
    ASSERT_TRUE(first.Start(options, PlatformKind::Headless).ok);
    PlatformBootstrap second;
    // The first copy is still alive and holds the same data folder, so this start must fail.
    const auto locked = second.Start(options, PlatformKind::Headless);
    EXPECT_FALSE(locked.ok);
    EXPECT_EQ(locked.exitCode, ExitCode::kAlreadyRunning);
    EXPECT_NE(locked.error.find("another copy"), std::string::npos) << locked.error;

    // A regular file stands where a parent folder would be needed, so the data folder cannot be
    // created under it.
    std::ofstream(dir / "file") << "x";
    options.dataDir = dir / "file" / "data";
    PlatformBootstrap third;
    const auto unusable = third.Start(options, PlatformKind::Headless);
    EXPECT_FALSE(unusable.ok);
    EXPECT_EQ(unusable.exitCode, ExitCode::kFailure);
    EXPECT_NE(unusable.error.find((dir / "file" / "data").string()), std::string::npos) << unusable.error;
    // The first copy's services are still the ones installed.
    EXPECT_NE(dynamic_cast<SqliteStore*>(&Services::Store()), nullptr);
}

TEST_F(PlatformBootstrapTest, TheAppSystemAsksTheSystemWhetherTheNetworkIsReachable) {
    options.memory = true;
    {
        PlatformBootstrap platform;
        ASSERT_TRUE(platform.Start(options, PlatformKind::Headless).ok);
        // Compared with the machine's own answer, so the test holds with or without a network.
        EXPECT_EQ(Services::App().IsNetworkReachable(), NetworkInterfaces::Reachable())
            << "the default app system reads the interfaces";
    }
    // an app system with a probe of its own keeps it
    for (const bool reachable : {true, false}) {
        auto app = std::make_shared<BasicAppSystem>(PlatformKind::Desktop, "en");
        // Both answers are tried, so one of them differs from what the interfaces report and would
        // expose a replaced probe.
        app->SetNetworkProbe([reachable] { return reachable; });
        PlatformBootstrap platform;
        ASSERT_TRUE(platform.Start(options, PlatformKind::Desktop, app).ok);
        EXPECT_EQ(Services::App().IsNetworkReachable(), reachable);
    }
    EXPECT_FALSE(BasicAppSystem(PlatformKind::Headless, "en").IsNetworkReachable()) << "no probe, no network";
}

}  // namespace
}  // namespace vd
