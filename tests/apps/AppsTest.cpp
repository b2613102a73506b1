/*
 * Launches the built simulator and desktop programs as child processes through the shell, and
 * judges them from outside by exit status, printed output and the files they leave. Error output
 * is merged into the captured text, so a check does not tell which stream a message came from.
 * Each test works in its own temporary folder, removed afterwards, so saves and traces do not leak
 * between tests. The desktop tests are compiled only when that binary's path is defined, and skip
 * themselves on a machine with neither a display nor xvfb-run.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/providers/SqliteStore.h"
#include "support/ShellCommand.h"

#ifdef VD_DESKTOP_BINARY
#include "support/StbImage.h"
#endif

namespace vd {
namespace {

namespace fs = std::filesystem;


// Runs a command line through the shell (every argument here is quoted by the test itself).
ShellResult RunCommand(const std::string& command) { return RunShell(command + " 2>&1"); }


class AppsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the six X characters in place and creates the folder, so the pattern
        // must be a writable string, and dir is taken from it only after the call succeeds.
        std::string pattern = (fs::temp_directory_path() / "vd-apps-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

// 600 frames reported as 10.00 seconds means each frame advances the game by 1/60 second, however
// fast the run really goes.
TEST_F(AppsTest, TheSimulatorRunsTheTestSceneAndExits) {
    const ShellResult r = RunCommand(ShellQuote(VD_SIM_BINARY) + " --scene TestScene --frames 600 --memory");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("TestScene: frames 600, game 10.00 s"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("seed "), std::string::npos) << r.output;  // from the clock, so printed
}

// Status 0 covers help, version and a normal run, 2 a command line that is refused, and 1 a data
// folder that cannot be used.
TEST_F(AppsTest, TheSimulatorReportsItsExitStatuses) {
    struct Case {
        std::string args;
        int status;
        std::string says;
    };
    // A plain file stands where the last case needs a parent folder, so creating "file/data" fails
    // whatever permissions the test runs with.
    std::ofstream(dir / "file") << "x";
    const Case cases[] = {
        {"--help", 0, "Usage: vorndaggers-sim"},
        {"--version", 0, "vorndaggers-sim " VD_VERSION},
        {"--frames 3 --memory --seed 7", 0, "frames 3"},
        {"--bogus", 2, "unknown flag --bogus"},
        {"--scene Nowhere", 2, "expected one of:"},
        {"--lang xx", 2, "expected one of: EN, RU, TH, JA, KO, CH-s"},
        {"--memory --data-dir " + ShellQuote(dir.string()), 2, "--memory and --data-dir cannot be used together"},
        {"--json --memory", 2, "--json needs --mode deathmatch or --mode league"},
        {"--data-dir " + ShellQuote((dir / "file" / "data").string()), 1, (dir / "file" / "data").string()},
    };
    for (const Case& c : cases) {
        const ShellResult r = RunCommand(ShellQuote(VD_SIM_BINARY) + " " + c.args);
        EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << c.args << "\n" << r.output;
    }
}

TEST_F(AppsTest, TheSimulatorSavesInItsDataFolderAndRefusesASecondCopy) {
    const std::string dataDir = ShellQuote((dir / "data").string());
    const ShellResult first = RunCommand(ShellQuote(VD_SIM_BINARY) + " --frames 2 --seed 1 --data-dir " + dataDir);
    ASSERT_EQ(first.status, 0) << first.output;
    EXPECT_TRUE(fs::exists(dir / "data" / SqliteStore::kFileName));

    // The store must stay open until the second launch has finished, because holding it is what
    // makes that launch exit with 3. Both launches use the same flags, so the held store is the
    // only difference.
    auto held = SqliteStore::Open(dir / "data");  // this test plays the running copy
    ASSERT_EQ(held.status, SqliteStore::OpenStatus::Opened) << held.message;
    const ShellResult second = RunCommand(ShellQuote(VD_SIM_BINARY) + " --frames 2 --seed 1 --data-dir " + dataDir);
    EXPECT_EQ(second.status, 3) << second.output;
    EXPECT_NE(second.output.find("another copy"), std::string::npos) << second.output;
}

// Both runs share the arena, the length, the seed and the data folder, so only the saved switches
// can explain a difference between the traces.
TEST_F(AppsTest, SoundSwitchedOffInTheSaveKeepsTheNextLaunchSilent) {
    const fs::path data = dir / "data";
    const std::string flags = " --mode deathmatch --arena Arena_1_1 --seconds 4 --seed 2 --data-dir " + ShellQuote(data.string()) +
                              " --trace ";
    const fs::path loud = dir / "loud.jsonl";
    ASSERT_EQ(RunCommand(ShellQuote(VD_SIM_BINARY) + flags + ShellQuote(loud.string())).status, 0);
    {
        auto store = SqliteStore::Open(data);  // what the sound button saved in an earlier session
        ASSERT_EQ(store.status, SqliteStore::OpenStatus::Opened) << store.message;
        store.store->SetInt("sound", 0);
        store.store->SetInt("music", 0);
    }
    const fs::path quiet = dir / "quiet.jsonl";
    const ShellResult r = RunCommand(ShellQuote(VD_SIM_BINARY) + flags + ShellQuote(quiet.string()));
    ASSERT_EQ(r.status, 0) << r.output;
    // Counts trace lines that hold a sound event; each comparison adds 1 or 0. The trace has one
    // JSON object per line, so lines and events match.
    const auto sounds = [](const fs::path& trace) {
        std::ifstream in(trace);
        int n = 0;
        for (std::string line; std::getline(in, line);) n += line.find("\"event\":\"sound\"") != std::string::npos;
        return n;
    };
    // Shows that this match does make sounds, without which the zero below would prove nothing.
    EXPECT_GT(sounds(loud), 0);
    EXPECT_EQ(sounds(quiet), 0) << "no sound and no music plays";
    EXPECT_NE(r.output.find("sound off, music off"), std::string::npos) << r.output;
}

#ifdef VD_DESKTOP_BINARY
TEST_F(AppsTest, TheDesktopAppPlaysTheLobbyTrackAtStartTheBattleTrackInAnArenaAndRunsOnWithoutSound) {
    std::string prefix;
    // An empty DISPLAY counts as none. With xvfb-run the app gets a virtual screen, and -a lets it
    // pick a free server number so that parallel runs do not collide.
    if (!std::getenv("DISPLAY") || !*std::getenv("DISPLAY")) {
        if (RunCommand("command -v xvfb-run").status != 0) GTEST_SKIP() << "no display and no xvfb-run";
        prefix = "xvfb-run -a -s '-screen 0 1280x720x24' ";
    }
    const std::string app = ShellQuote(VD_DESKTOP_BINARY) + " --memory --seed 3 --frames 20";
    // SDL's dummy driver accepts audio without a device, so the music lines can be checked on a
    // machine with no sound card.
    const ShellResult lobby = RunCommand("SDL_AUDIODRIVER=dummy " + prefix + app);
    ASSERT_EQ(lobby.status, 0) << lobby.output;
    EXPECT_NE(lobby.output.find("music by FluidSynth"), std::string::npos) << lobby.output;
    EXPECT_NE(lobby.output.find("music \"lobby\" plays"), std::string::npos) << lobby.output;

    const ShellResult arena = RunCommand("SDL_AUDIODRIVER=dummy " + prefix + app + " --scene Arena_2_3");
    ASSERT_EQ(arena.status, 0) << arena.output;
    EXPECT_NE(arena.output.find("music \"battle\" plays"), std::string::npos) << arena.output;

    // SDL knows no driver of this name, so opening the audio fails, yet the app must still finish
    // with status 0.
    const ShellResult silent = RunCommand("SDL_AUDIODRIVER=no_such_driver " + prefix + app);
    ASSERT_EQ(silent.status, 0) << silent.output;
    const std::string warning = "the game runs on silently";
    const auto first = silent.output.find(warning);
    EXPECT_NE(first, std::string::npos) << silent.output;
    // Searches again from just past the first match, so finding nothing means the warning was not
    // repeated, for instance once per frame.
    EXPECT_EQ(silent.output.find(warning, first + 1), std::string::npos) << "one warning";
}
#endif

#ifdef VD_DESKTOP_BINARY
TEST_F(AppsTest, TheDesktopAppWritesAScreenshotOfTheTestScene) {
    std::string prefix;
    if (!std::getenv("DISPLAY") || !*std::getenv("DISPLAY")) {
        if (RunCommand("command -v xvfb-run").status != 0) GTEST_SKIP() << "no display and no xvfb-run";
        prefix = "xvfb-run -a -s '-screen 0 1280x720x24' ";
    }
    const fs::path shot = dir / "shot.png";
    const ShellResult r = RunCommand(prefix + ShellQuote(VD_DESKTOP_BINARY) + " --memory --seed 3 --frames 30 --screenshot " +
                            ShellQuote(shot.string()));
    ASSERT_EQ(r.status, 0) << r.output;
    int w = 0, h = 0, channels = 0;
    // The final 3 asks for RGB whatever the file holds, which is why the pixel steps below are 3
    // bytes; channels receives the file's own count.
    unsigned char* px = stbi_load(shot.c_str(), &w, &h, &channels, 3);
    ASSERT_NE(px, nullptr);
    EXPECT_EQ(w, 1280);
    EXPECT_EQ(h, 720);
    // Not a blank picture: many distinct colours, and the middle differs from the corner.
    std::vector<bool> seen(1 << 15);
    int distinct = 0;
    for (int i = 0; i < w * h; ++i) {
        const unsigned char* p = px + i * 3;
        // Keeps the top 5 bits of each channel, giving a 15-bit key that fits the 1 << 15 entries:
        // white gives 31, 31, 31 and so 32767. Nearly equal shades share a key and are not counted
        // as distinct.
        const int key = (p[0] >> 3) << 10 | (p[1] >> 3) << 5 | (p[2] >> 3);
        if (!seen[static_cast<size_t>(key)]) {
            seen[static_cast<size_t>(key)] = true;
            ++distinct;
        }
    }
    EXPECT_GT(distinct, 50);
    const unsigned char* corner = px;
    // For 1280 by 720 this is pixel 360 * 1280 + 640 = 461440, at byte 1384320.
    const unsigned char* middle = px + (h / 2 * w + w / 2) * 3;
    // The sum of absolute differences is 0 only when all three channels agree.
    EXPECT_NE(std::abs(corner[0] - middle[0]) + std::abs(corner[1] - middle[1]) + std::abs(corner[2] - middle[2]), 0);
    stbi_image_free(px);
}
#endif

}  // namespace
}  // namespace vd
