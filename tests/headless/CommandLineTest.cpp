/*
 * Checks the command-line parser together with the options read from it, using the flags the apps
 * share plus one flag of the test's own. The fixture registers two scenes and fills the flag
 * table; each test then parses argument lists that leave out the program name. A parse either
 * proceeds, after which AppOptions::From reads the values, or stops with an exit code and text for
 * one of the two output streams. Messages are compared word for word, so changing a flag's limits
 * or choices also changes the expected text here.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/SceneManager.h"
#include "platform/headless/AppOptions.h"
#include "platform/headless/CommandLine.h"
#include "platform/headless/ExitCode.h"

namespace vd {
namespace {

// The sim's table: the shared flags plus one an app adds itself.
class CommandLineTest : public ::testing::Test {
protected:
    // The accepted --scene values come from the scenes registered with SceneManager, so the list
    // is emptied first and then holds just these two. Their builders do nothing because no scene
    // is loaded.
    void SetUp() override {
        SceneManager::ResetForTests();
        SceneManager::Register("TestScene", [](World&) {});
        SceneManager::Register("Arena_1_1", [](World&) {});
        AppOptions::AddCommonFlags(cl, "TestScene", "600");
        AppOptions::AddDesktopFlags(cl);
        // The choices are given as a function that returns the list. The same list is used to
        // check the value and to word the error.
        cl.Add({"--mode", "NAME", "match mode", FlagSpec::OneOf([] { return std::vector<std::string>{"dm", "league"}; })});
    }
    void TearDown() override { SceneManager::ResetForTests(); }

    // The name starts each error line and the usage text; the name and version together make up
    // the --version output.
    CommandLine cl{"vorndaggers-sim", "Runs the game.", "1.2.3"};
};

TEST_F(CommandLineTest, BadInputsNameTheFlagThenShowTheUsageWithStatusTwo) {
    struct Case {
        std::vector<std::string> args;
        std::string firstLine;
    };
    // "0" is a number outside the range while "ten" and "12x" are not numbers, so --frames has two
    // messages. The twenty nines exceed the largest 64-bit value, 18446744073709551615, and must
    // be refused, not wrapped. The scenes are listed in sorted order, not in the order of
    // registration. The last case shows that valid flags before a bad one do not rescue the parse.
    const Case cases[] = {
        {{"--bogus"}, "vorndaggers-sim: unknown flag --bogus"},
        {{"-x"}, "vorndaggers-sim: unknown flag -x"},
        {{"stray"}, "vorndaggers-sim: unexpected argument \"stray\""},
        {{"--frames"}, "vorndaggers-sim: --frames needs a value (N)"},
        {{"--frames", "0"}, "vorndaggers-sim: bad value \"0\" for --frames: expected a number from 1 to 1000000000"},
        {{"--frames", "ten"}, "vorndaggers-sim: bad value \"ten\" for --frames: expected a whole number"},
        {{"--frames=12x"}, "vorndaggers-sim: bad value \"12x\" for --frames: expected a whole number"},
        {{"--seed", "-1"}, "vorndaggers-sim: bad value \"-1\" for --seed: expected a whole number from 0 to 18446744073709551615"},
        {{"--seed", "99999999999999999999"},
         "vorndaggers-sim: bad value \"99999999999999999999\" for --seed: expected a whole number from 0 to 18446744073709551615"},
        {{"--scene", "Nowhere"}, "vorndaggers-sim: bad value \"Nowhere\" for --scene: expected one of: Arena_1_1, TestScene"},
        {{"--lang", "e n"}, "vorndaggers-sim: bad value \"e n\" for --lang: expected one of: EN, RU, TH, JA, KO, CH-s"},
        {{"--lang", "xx"}, "vorndaggers-sim: bad value \"xx\" for --lang: expected one of: EN, RU, TH, JA, KO, CH-s"},
        {{"--memory", "--data-dir", "/tmp/saves"},
         "vorndaggers-sim: --memory and --data-dir cannot be used together: --memory keeps nothing on disk, so there is "
         "no data folder to use"},
        {{"--data-dir", ""}, "vorndaggers-sim: bad value \"\" for --data-dir: expected a value"},
        {{"--memory=yes"}, "vorndaggers-sim: --memory takes no value"},
        {{"--mode", "duel"}, "vorndaggers-sim: bad value \"duel\" for --mode: expected one of: dm, league"},
        {{"--memory", "--frames", "5", "--oops"}, "vorndaggers-sim: unknown flag --oops"},
    };
    for (const Case& c : cases) {
        const ParseOutcome o = cl.Parse(c.args);
        EXPECT_FALSE(o.proceed) << c.firstLine;
        EXPECT_EQ(o.exitCode, ExitCode::kUsage) << c.firstLine;
        // Only the first line is compared exactly; the usage text follows it. Errors leave the
        // normal output empty, so a script reading that output gets nothing.
        EXPECT_EQ(o.err.substr(0, o.err.find('\n')), c.firstLine);
        EXPECT_NE(o.err.find("Usage: vorndaggers-sim [flags]"), std::string::npos);
        EXPECT_TRUE(o.out.empty());
    }
}

TEST_F(CommandLineTest, HelpAndVersionPrintAndStopWithStatusZero) {
    // Help stops the run even after other valid flags, and goes to the normal output with status
    // zero, unlike the usage text shown after an error.
    const ParseOutcome help = cl.Parse({"--frames", "3", "--help"});
    EXPECT_FALSE(help.proceed);
    EXPECT_EQ(help.exitCode, ExitCode::kOk);
    for (const char* flag : {"--help", "--version", "--data-dir DIR", "--memory", "--seed N", "--lang CODE", "--frames N",
                             "--scene NAME", "--screenshot PATH", "--mode NAME", "(default: 600)", "(default: TestScene)"}) {
        EXPECT_NE(help.out.find(flag), std::string::npos) << flag;
    }
    const ParseOutcome version = cl.Parse({"--version"});
    EXPECT_FALSE(version.proceed);
    EXPECT_EQ(version.exitCode, ExitCode::kOk);
    EXPECT_EQ(version.out, "vorndaggers-sim 1.2.3\n");
}

TEST_F(CommandLineTest, ParsedValuesReachTheOptionsInBothSpellings) {
    // Mixes "--flag value" with "--flag=value". The seed is the largest 64-bit value, which a
    // signed type could not hold. The language is written in the wrong case, and --frames is given
    // twice.
    const ParseOutcome o = cl.Parse({"--data-dir", "/tmp/saves", "--seed=18446744073709551615", "--lang", "ch-S",
                                     "--frames", "5", "--frames=7", "--scene", "Arena_1_1", "--screenshot", "/tmp/a.png",
                                     "--mode", "league"});
    ASSERT_TRUE(o.proceed) << o.err;
    const AppOptions opt = AppOptions::From(cl, "TestScene");
    EXPECT_EQ(opt.dataDir, std::filesystem::path("/tmp/saves"));
    EXPECT_FALSE(opt.memory);
    EXPECT_EQ(opt.seed, 18446744073709551615ull);
    EXPECT_EQ(opt.lang, "CH-s");  // written as the table writes it
    EXPECT_EQ(opt.frames, 7);  // the last one counts
    EXPECT_EQ(opt.scene, "Arena_1_1");
    EXPECT_EQ(opt.screenshot, std::filesystem::path("/tmp/a.png"));
    // --mode is not one of the shared flags, so it is read from the command line itself and not
    // through AppOptions.
    EXPECT_EQ(cl.Value("--mode"), "league");

    // Parsing again on the same object starts afresh: nothing given in the first call, such as
    // --mode, may remain.
    ASSERT_TRUE(cl.Parse({}).proceed);
    const AppOptions defaults = AppOptions::From(cl, "TestScene");
    EXPECT_EQ(defaults.scene, "TestScene");
    EXPECT_FALSE(defaults.memory);
    // These stay empty when not given, so an app can tell a missing flag from a chosen value. The
    // 600 shown in the help for --frames is not filled in here, while the scene does fall back to
    // the name passed to From.
    EXPECT_FALSE(defaults.seed || defaults.frames || defaults.dataDir || defaults.screenshot);
    EXPECT_FALSE(cl.Has("--mode"));
}

}  // namespace
}  // namespace vd
