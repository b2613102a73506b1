// The desktop app's matches, run as a player would start them: a seeded match played by the
// autopilot in the window shows what the simulator plays, and its screenshot has the fighters on it.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/StbImage.h"
#include "support/ShellCommand.h"

namespace vd {
namespace {

namespace fs = std::filesystem;

struct RunResult {
    int status = -1;
    std::string out;  // stdout only
};

RunResult RunCommand(const std::string& command) {
    RunResult r;
    const ShellResult shell = RunShell(command);
    r.out = shell.output;
    r.status = shell.status;
    return r;
}


// The summary without its first line's wall-clock figures ("wall 0.02 s, 300x real time").
std::string WithoutWallTime(std::string summary) {
    const auto wall = summary.find(", wall ");
    const auto close = summary.find(')', wall);
    if (wall != std::string::npos && close != std::string::npos) summary.erase(wall, close - wall);
    return summary;
}

class WindowMatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY") || !*std::getenv("DISPLAY")) {
            if (RunCommand("command -v xvfb-run >/dev/null").status != 0) GTEST_SKIP() << "no display and no xvfb-run";
            prefix_ = "xvfb-run -a -s '-screen 0 1280x720x24' ";
        }
        std::string pattern = (fs::temp_directory_path() / "vd-window-match-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        if (!dir_.empty()) fs::remove_all(dir_);
    }
    std::string Desktop(const std::string& args) const {
        return prefix_ + ShellQuote(VD_DESKTOP_BINARY) + " --memory " + args + " 2>/dev/null";
    }
    std::string prefix_;
    fs::path dir_;
};

TEST_F(WindowMatchTest, ASeededAutopilotMatchShowsWhatTheSimulatorPlaysAndItsPictureHasTheFighters) {
    const fs::path shot = dir_ / "shot.png";
    // 150 frames are 2.5 s of game time at the fixed 1/60 s step.
    const RunResult window = RunCommand(Desktop("--mode deathmatch --arena Arena_2_3 --player auto --seed 11 --frames 150 "
                                         "--screenshot " + ShellQuote(shot.string())));
    ASSERT_EQ(window.status, 0) << window.out;
    const RunResult sim = RunCommand(ShellQuote(VD_SIM_BINARY) +
                              " --memory --mode deathmatch --arena Arena_2_3 --seed 11 --seconds 2.5 2>/dev/null");
    ASSERT_EQ(sim.status, 0) << sim.out;
    const std::string expected = WithoutWallTime(sim.out);
    EXPECT_EQ(WithoutWallTime(window.out).substr(0, expected.size()), expected);

    int w = 0, h = 0, channels = 0;
    unsigned char* px = stbi_load(shot.c_str(), &w, &h, &channels, 3);
    ASSERT_NE(px, nullptr);
    ASSERT_EQ(w, 1280);
    ASSERT_EQ(h, 720);
    // The camera follows the player's fighter: around the middle of the picture stand its body
    // and its ring, so the middle holds many more colours than the bare floor would.
    std::vector<bool> seen(1 << 15);
    int distinct = 0;
    for (int y = h / 2 - 120; y < h / 2 + 120; ++y) {
        for (int x = w / 2 - 120; x < w / 2 + 120; ++x) {
            const unsigned char* p = px + (y * w + x) * 3;
            const int key = (p[0] >> 3) << 10 | (p[1] >> 3) << 5 | (p[2] >> 3);
            if (!seen[static_cast<size_t>(key)]) {
                seen[static_cast<size_t>(key)] = true;
                ++distinct;
            }
        }
    }
    EXPECT_GT(distinct, 40);
    stbi_image_free(px);
}

TEST_F(WindowMatchTest, ASeededLeagueZoneInTheWindowPlaysAsTheSimulatorPlaysIt) {
    const RunResult window =
        RunCommand(Desktop("--mode league --league 0 --zone 1 --player auto --seed 5 --frames 60"));
    ASSERT_EQ(window.status, 0) << window.out;
    const RunResult sim = RunCommand(ShellQuote(VD_SIM_BINARY) +
                                     " --memory --mode league --league 0 --zone 1 --seed 5 --seconds 1 2>/dev/null");
    ASSERT_EQ(sim.status, 0) << sim.out;
    EXPECT_EQ(WithoutWallTime(window.out), WithoutWallTime(sim.out));
}

TEST_F(WindowMatchTest, TheModelGalleryShowsTheModelsInManyColours) {
    const fs::path shot = dir_ / "gallery.png";
    ASSERT_EQ(RunCommand(Desktop("--scene ModelGallery --frames 2 --screenshot " + ShellQuote(shot.string()))).status, 0);
    int w = 0, h = 0, channels = 0;
    unsigned char* px = stbi_load(shot.c_str(), &w, &h, &channels, 3);
    ASSERT_NE(px, nullptr);
    // 20 characters in their palettes and 15 weapons over a grey floor and a dark sky
    std::vector<bool> seen(1 << 15);
    int distinct = 0;
    for (int i = 0; i < w * h; ++i) {
        const unsigned char* p = px + i * 3;
        const int key = (p[0] >> 3) << 10 | (p[1] >> 3) << 5 | (p[2] >> 3);
        if (!seen[static_cast<size_t>(key)]) {
            seen[static_cast<size_t>(key)] = true;
            ++distinct;
        }
    }
    EXPECT_GT(distinct, 400);
    stbi_image_free(px);
}

TEST_F(WindowMatchTest, MatchFlagsThatDoNotFitTogetherAreRefused) {
    for (const char* args : {"--arena Arena_1_1", "--mode league --arena Arena_1_1", "--mode deathmatch --zone 1",
                             "--mode deathmatch --scene TestScene", "--bench-frames 5 --frames 5"}) {
        EXPECT_EQ(RunCommand(Desktop(args)).status, 2) << args;
    }
}

}  // namespace
}  // namespace vd
