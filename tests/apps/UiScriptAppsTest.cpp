// The same --input script drives the gallery in both apps (the desktop one through SDL's real
// event queue) and --dump-ui prints the same tree afterwards.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include "support/ShellCommand.h"

#ifdef VD_DESKTOP_BINARY
namespace vd {
namespace {

namespace fs = std::filesystem;


ShellResult Shell(const std::string& command) { return RunShell(command + " 2>/dev/null"); }


// The --dump-ui lines of an app's output (one JSON object a line).
std::string DumpOf(const std::string& output) {
    std::istringstream in(output);
    std::string line, out;
    while (std::getline(in, line)) {
        if (!line.empty() && line.front() == '{') out += line + "\n";
    }
    return out;
}

class UiScriptAppsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "vd-ui-script-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path Script(const std::string& text) {
        const fs::path p = dir / "script.txt";
        std::ofstream(p) << text;
        return p;
    }
    fs::path dir;
};

constexpr const char* kCarouselAndButton =
    "wait 0.2\n"
    "drag UiGallery/Safe/Middle/Carousel -200 0 0.1\n"
    "wait 1\n"
    "tap UiGallery/Safe/Left/Play\n"
    "tap UiGallery/Safe/Left/Name\n"
    "text \"Ник\"\n"
    "wait 0.2\n"
    "expect-text \"Pressed: 1\"\n";

TEST_F(UiScriptAppsTest, TheSameScriptChangesTheGalleryAlikeInBothApps) {
    std::string prefix;
    if (!std::getenv("DISPLAY") || !*std::getenv("DISPLAY")) {
        if (Shell("command -v xvfb-run").status != 0) GTEST_SKIP() << "no display and no xvfb-run";
        prefix = "xvfb-run -a -s '-screen 0 1280x720x24' ";
    }
    const fs::path shot = dir / "step.png";
    const fs::path script = Script(std::string(kCarouselAndButton) + "screenshot " + shot.string() + "\nwait 0.1\n");
    const std::string flags = " --memory --seed 5 --scene UiGallery --dump-ui --input " + ShellQuote(script.string());
    const ShellResult sim = Shell(ShellQuote(VD_SIM_BINARY) + flags);
    const ShellResult desk = Shell(prefix + ShellQuote(VD_DESKTOP_BINARY) + flags);
    ASSERT_EQ(sim.status, 0) << sim.output;
    ASSERT_EQ(desk.status, 0) << desk.output;
    const std::string dump = DumpOf(desk.output);
    EXPECT_EQ(DumpOf(sim.output), dump);
    // The swipe moved the carousel on, the tap pressed the button, the text went into the field.
    EXPECT_NE(dump.find("\"text\":\"Page 2 of 5\""), std::string::npos) << dump;
    EXPECT_NE(dump.find("\"text\":\"Pressed: 1\""), std::string::npos) << dump;
    EXPECT_NE(dump.find("\"text\":\"Ник\""), std::string::npos) << dump;
    EXPECT_TRUE(fs::exists(shot));

    // Gamepad and keyboard steps go through the virtual pad and SDL's key events alike.
    const fs::path padScript = Script("wait 0.1\npad DPadDown\npad DPadDown\npad A\nkey Down\nkey Return\nwait 0.2\n");
    const std::string padFlags = " --memory --seed 5 --scene UiGallery --dump-ui --input " + ShellQuote(padScript.string());
    const ShellResult padSim = Shell(ShellQuote(VD_SIM_BINARY) + padFlags);
    const ShellResult padDesk = Shell(prefix + ShellQuote(VD_DESKTOP_BINARY) + padFlags);
    ASSERT_EQ(padDesk.status, 0) << padDesk.output;
    EXPECT_EQ(DumpOf(padSim.output), DumpOf(padDesk.output));
    EXPECT_NE(DumpOf(padDesk.output).find("\"selected\":true"), std::string::npos);

    // A screenshot step pictures the window as it stands at that step: a key pressed right after
    // it (Tab puts the focus ring on) is not in the picture, and shows in the next one.
    const fs::path before = dir / "before.png", keyed = dir / "keyed.png", after = dir / "after.png";
    const std::string shotFlags = " --memory --seed 5 --scene UiGallery --input ";
    const fs::path plain = Script("wait 0.2\nscreenshot " + before.string() + "\nwait 0.2\n");
    ASSERT_EQ(Shell(prefix + ShellQuote(VD_DESKTOP_BINARY) + shotFlags + ShellQuote(plain.string())).status, 0);
    const fs::path tabbed =
        Script("wait 0.2\nscreenshot " + keyed.string() + "\nkey Tab\nwait 0.2\nscreenshot " + after.string() + "\n");
    ASSERT_EQ(Shell(prefix + ShellQuote(VD_DESKTOP_BINARY) + shotFlags + ShellQuote(tabbed.string())).status, 0);
    auto bytes = [](const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    ASSERT_FALSE(bytes(before).empty());
    EXPECT_EQ(bytes(keyed), bytes(before)) << "the key after the screenshot step is in its picture";
    EXPECT_NE(bytes(after), bytes(keyed)) << "the key shows nothing";

    // A failed expectation ends the desktop run with status 1 too.
    const fs::path failing = Script("expect-text \"No such text\"\n");
    EXPECT_EQ(Shell(prefix + ShellQuote(VD_DESKTOP_BINARY) + " --memory --scene UiGallery --input " + ShellQuote(failing.string()))
                  .status,
              1);
}

}  // namespace
}  // namespace vd
#endif
