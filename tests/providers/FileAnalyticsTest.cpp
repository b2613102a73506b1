/*
 * Checks that analytics events are buffered in memory and reach the file as one JSON line each
 * when they are sent. Report only adds to the buffer; Send, Flush or the destructor moves it to
 * disk, and a failed write leaves the buffer as it was. The fixture gives each test a temporary
 * folder and a fixed clock, so the expected time stamps can be worked out exactly.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/Clock.h"
#include "core/Log.h"
#include "platform/providers/FileAnalytics.h"

namespace vd {
namespace {

namespace fs = std::filesystem;

class FileAnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "vd-analytics-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        file = dir / FileAnalytics::kFileName;
        // With the time standing still, a stamp written by the provider equals the one a test
        // reads from Clock after the send.
        Clock::SetSource(std::make_shared<ManualClockSource>(MakeLocal(2026, 1, 2, 3, 4, 5)));
    }
    void TearDown() override {
        // The clock source is shared by the whole process, so this one is let go before the next
        // test.
        Clock::SetSource(nullptr);
        fs::remove_all(dir);
    }
    // Reads the file afresh on each call; a missing file gives an empty list.
    std::vector<std::string> Lines() const {
        std::vector<std::string> out;
        std::ifstream in(file);
        for (std::string line; std::getline(in, line);) out.push_back(line);
        return out;
    }
    static AnalyticsEvent Start() {
        AnalyticsEvent e{"player_battle_start", {}};
        // Text and a number are mixed on purpose: the number must come out without quotes, and the
        // parameters in the order they were added.
        e.Add("mode", "death_match").Add("account_level", 3).Add("character", "Rare_Axe");
        return e;
    }

    fs::path dir, file;
};

TEST_F(FileAnalyticsTest, EventsWaitForASendThenAppendOneLineEachInOrder) {
    FileAnalytics analytics(file);
    analytics.Report(Start());
    analytics.Report(AnalyticsEvent{"rate_us", {}}.Add("stars", 5));
    // Not even an empty file may appear before the first send.
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(analytics.PendingCount(), 2u);

    analytics.Send();
    const std::int64_t t = Clock::UnixSeconds();
    const std::vector<std::string> want = {
        R"({"event":"player_battle_start","time":)" + std::to_string(t) +
            R"(,"params":{"mode":"death_match","account_level":3,"character":"Rare_Axe"}})",
        R"({"event":"rate_us","time":)" + std::to_string(t) + R"(,"params":{"stars":5}})",
    };
    EXPECT_EQ(Lines(), want);
    EXPECT_EQ(analytics.PendingCount(), 0u);

    // A later send appends; an empty one adds nothing.
    analytics.Report(AnalyticsEvent{"settings", {}});
    analytics.Send();
    analytics.Send();
    // Two earlier lines plus this one: the second send had nothing buffered and must not add a
    // blank line.
    ASSERT_EQ(Lines().size(), 3u);
    EXPECT_EQ(Lines()[2], R"({"event":"settings","time":)" + std::to_string(t) + R"(,"params":{}})");
}

TEST_F(FileAnalyticsTest, ACleanExitWritesWhatIsStillBuffered) {
    {
        // The inner scope ends the provider's life without a send, so its destructor has to do the
        // writing.
        FileAnalytics analytics(file);
        analytics.Report(Start());
    }
    ASSERT_EQ(Lines().size(), 1u);
    EXPECT_NE(Lines()[0].find("player_battle_start"), std::string::npos);
}

TEST_F(FileAnalyticsTest, AFailedSendKeepsTheEventsForTheNextOne) {
    // This folder does not exist yet, which makes the first flush fail.
    const fs::path later = dir / "later";
    FileAnalytics analytics(later / FileAnalytics::kFileName);
    analytics.Report(Start());
    int warnings = 0;
    auto previous = Log::SetSink([&](LogLevel level, std::string_view, std::string_view) { warnings += level == LogLevel::Warning; });
    EXPECT_FALSE(analytics.Flush());
    // The sink refers to a local counter, so it must be taken out before the test ends.
    Log::SetSink(previous);
    EXPECT_EQ(warnings, 1);
    EXPECT_EQ(analytics.PendingCount(), 1u);

    // Once the folder exists, the same buffered event goes out without being reported again.
    fs::create_directory(later);
    EXPECT_TRUE(analytics.Flush());
    std::ifstream in(later / FileAnalytics::kFileName);
    std::string line;
    ASSERT_TRUE(std::getline(in, line));
    EXPECT_NE(line.find("player_battle_start"), std::string::npos);
}

}  // namespace
}  // namespace vd
