// The simulator's UI tools: --input scripts drive the gallery and --dump-ui shows the result.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include "support/ShellCommand.h"

namespace vd {
namespace {

namespace fs = std::filesystem;

// The status starts at -1, so a run that never reported back cannot pass for a successful exit.
// Stdout and stderr both end up in out, because Sim merges them.
struct SimRun {
    int status = -1;
    std::string out;
};

// Runs the gallery scene through the shell with the seed fixed at 5, so that two runs of one
// script can be compared. The arguments are pasted in as they are, so a path in them has to arrive
// quoted.
SimRun Sim(const std::string& args) {
    SimRun r;
    const ShellResult shell = RunShell("'" + std::string(VD_SIM_BINARY) + "' --memory --seed 5 --scene UiGallery " + args + " 2>&1");
    r.out = shell.output;
    r.status = shell.status;
    return r;
}

// The dump line of the element with this path.
std::string LineOf(const std::string& out, const std::string& path) {
    // The closing quote belongs to the key: without it the carousel's path would also match its
    // children, such as Carousel/Content/Page1.
    const std::string key = "{\"path\":\"" + path + "\"";
    const size_t at = out.find(key);
    // A missing element gives an empty line, so the caller's EXPECT_NE against npos fails instead
    // of the test throwing.
    if (at == std::string::npos) return {};
    return out.substr(at, out.find('\n', at) - at);
}

class UiScriptApp : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "vd-ui-script-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override { fs::remove_all(dir); }
    // Returns the path in single quotes, ready for the command line. Each call overwrites
    // steps.txt, so a script has to be run before the next one is written; the failure messages
    // below expect that file name.
    std::string Script(const std::string& text) {
        const fs::path p = dir / "steps.txt";
        // The temporary stream closes at the end of this statement, so the text is written out
        // before the simulator opens the file.
        std::ofstream(p) << text;
        return "'" + p.string() + "'";
    }
    fs::path dir;
};

TEST_F(UiScriptApp, DraggingTheCarouselAndTappingAButtonChangeTheDump) {
    const SimRun before = Sim("--frames 5 --dump-ui");
    ASSERT_EQ(before.status, 0) << before.out;
    EXPECT_NE(LineOf(before.out, "UiGallery/Safe/Middle/PageNumber").find("Page 1 of 5"), std::string::npos);

    const SimRun after = Sim("--dump-ui --input " + Script("# one page on, then press Play\n"
                                                         "drag UiGallery/Safe/Middle/Carousel -150 0 0.05\n"
                                                         "wait 1\n"
                                                         "tap UiGallery/Safe/Left/Play\n"
                                                         "expect-text \"Pressed: 1\"\n"));
    ASSERT_EQ(after.status, 0) << after.out;
    EXPECT_NE(LineOf(after.out, "UiGallery/Safe/Middle/PageNumber").find("Page 2 of 5"), std::string::npos) << after.out;
    EXPECT_NE(LineOf(after.out, "UiGallery/Safe/Left/Pressed").find("Pressed: 1"), std::string::npos);
    // The same script gives the same dump.
    const SimRun again = Sim("--dump-ui --input " + Script("drag UiGallery/Safe/Middle/Carousel -150 0 0.05\nwait 1\n"
                                                        "tap UiGallery/Safe/Left/Play\n"));
    // Stderr is mixed into the output, so the comparison starts at the first dump line and leaves
    // out the log before it.
    EXPECT_EQ(after.out.substr(after.out.find("{\"path\"")), again.out.substr(again.out.find("{\"path\"")));
}

TEST_F(UiScriptApp, KeysAndTextReachTheNameField) {
    // Each Cyrillic letter takes two bytes in UTF-8, so the script's expect-text passes only if
    // Backspace removes the whole last letter, not one byte.
    const SimRun r = Sim("--dump-ui --input " + Script("tap UiGallery/Safe/Left/Name\n"
                                                     "text \"Мира\"\n"
                                                     "key Backspace\n"
                                                     "expect-text \"Мир\"\n"
                                                     "pad DPadUp\n"));
    ASSERT_EQ(r.status, 0) << r.out;
    // d-pad up from the field lands on the slider above it.
    EXPECT_NE(LineOf(r.out, "UiGallery/Safe/Left/Volume").find("\"selected\":true"), std::string::npos) << r.out;
}

TEST_F(UiScriptApp, AGamepadAloneMovesTheFocusAndPresses) {
    const SimRun r = Sim("--dump-ui --input " + Script("pad DPadDown\n"   // nothing focused: the first element
                                                        "pad A\n"
                                                        "pad DPadRight\n"  // onto the carousel's page
                                                        "pad DPadRight\n"  // the carousel moves on
                                                        "wait 1\n"
                                                        "expect-text \"Pressed: 1\"\n"
                                                        "expect-text \"Page 2 of 5\"\n"));
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(LineOf(r.out, "UiGallery/Safe/Middle/Carousel/Content/Page1").find("\"selected\":true"), std::string::npos)
        << r.out;
}

TEST_F(UiScriptApp, FailuresNameTheStepAndExitWithOne) {
    struct Case {
        const char* script;
        const char* message;
    };
    const Case cases[] = {
        {"wait 0.1\nexpect-text \"Nothing like this\"\n",
         "steps.txt:2: expect-text \"Nothing like this\": no visible element shows that text"},
        {"tap UiGallery/Safe/Missing\n", "steps.txt:1: no visible element \"UiGallery/Safe/Missing\" to press"},
        {"wait soon\n", "steps.txt:1: wait takes a number of seconds"},
        {"jump 3\n", "steps.txt:1: unknown step \"jump\""},
    };
    for (const Case& c : cases) {
        const SimRun r = Sim("--input " + Script(c.script));
        // A failed script exits with 1, whereas SimDeathMatchTest expects 2 for bad flags.
        EXPECT_EQ(r.status, 1) << c.script << r.out;
        EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
    }
    // The path is built by hand, since Script would create the file.
    const SimRun missing = Sim("--input '" + (dir / "none.txt").string() + "'");
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.out.find("none.txt: cannot be read"), std::string::npos) << missing.out;
}

}  // namespace
}  // namespace vd
