// A script of quick input (taps, keys, pad presses and a drag a few frames apart, some with no
// wait between) plays the same every time: two windows started together, so the focus moves
// between them while they play, end on the same screen the simulator ends on, element for
// element. The script's own expect-text steps check that each press landed.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "support/ShellCommand.h"

namespace vd {
namespace {

namespace fs = std::filesystem;

std::string Script() { return std::string(VD_TEST_SCRIPTS_DIR) + "/quick_taps.txt"; }

// The --dump-ui lines of an app's output (the JSON objects), in order.
std::string DumpLines(const std::string& output) {
    std::istringstream in(output);
    std::string line, out;
    while (std::getline(in, line)) {
        if (line.rfind("{\"path\":", 0) == 0) out += line + "\n";
    }
    return out;
}

TEST(QuickTaps, TheSimulatorPlaysEveryPress) {
    const ShellResult r =
        RunShell(ShellQuote(VD_SIM_BINARY) + " --memory --seed 1 --dump-ui --input " + ShellQuote(Script()) + " 2>&1");
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_FALSE(DumpLines(r.output).empty());
}

#ifdef VD_DESKTOP_BINARY
TEST(QuickTaps, TwoWindowsPlayingAtOnceEndWhereTheSimulatorEnds) {
    std::string prefix;
    if (!std::getenv("DISPLAY") || !*std::getenv("DISPLAY")) {
        if (RunShell("command -v xvfb-run >/dev/null 2>&1").status != 0) GTEST_SKIP() << "no display and no xvfb-run";
        prefix = "xvfb-run -a -s '-screen 0 1280x720x24' ";
    }
    std::string pattern = (fs::temp_directory_path() / "vd-quick-taps-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path dir = pattern;
    const std::string sim = RunShell(ShellQuote(VD_SIM_BINARY) + " --memory --seed 1 --dump-ui --input " +
                                     ShellQuote(Script()) + " 2>/dev/null")
                                .output;
    auto window = [&](const char* name) {
        return ShellQuote(VD_DESKTOP_BINARY) + " --memory --seed 1 --dump-ui --input " + ShellQuote(Script()) + " >" +
               ShellQuote((dir / name).string()) + " 2>&1; echo $? >" + ShellQuote((dir / name).string() + ".status");
    };
    const std::string both = "(" + window("a") + ") & (" + window("b") + ") & wait";
    const ShellResult r = RunShell("SDL_AUDIODRIVER=dummy " + prefix + "sh -c " + ShellQuote(both) + " 2>&1");
    ASSERT_EQ(r.status, 0) << r.output;
    for (const char* name : {"a", "b"}) {
        const std::string output = RunShell("cat " + ShellQuote((dir / name).string())).output;
        EXPECT_EQ(RunShell("cat " + ShellQuote((dir / name).string() + ".status")).output, "0\n") << output;
        EXPECT_EQ(DumpLines(output), DumpLines(sim)) << "window " << name << " ended elsewhere:\n" << output;
    }
    fs::remove_all(dir);
}
#endif

}  // namespace
}  // namespace vd
