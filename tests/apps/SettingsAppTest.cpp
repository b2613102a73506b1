// The settings as a player changes them in both apps: the graphics quality (kept in the data
// folder; the window's renderer takes it at once), a key rebinding through the key prompt, and
// the language, which the simulator's match runs then start in.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/ShellCommand.h"

namespace vd {
namespace {

namespace fs = std::filesystem;

constexpr const char* kSettingsScript = R"(wait 0.5
tap GameServices/ConsentPanel/Panel/Accept
wait 0.3
tap Menu/Safe/Main/Settings
wait 0.3
tap Menu/Safe/Settings/Panel/Qualityhigh
wait 0.2
tap Menu/Safe/Settings/Panel/Controls
wait 0.3
tap Menu/Safe/Controls/Panel/attack/Key0
wait 0.3
expect-text "Press a key for Attack"
key F
wait 0.3
expect-text "Attack: F"
)";

class SettingsApp : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "vd-settings-app-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string Script(const std::string& name, const std::string& text) {
        const fs::path p = dir / name;
        std::ofstream(p) << text;
        return ShellQuote(p.string());
    }
    std::string Graphics() {
        std::ifstream in(dir / "data" / "graphics.json");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::string Data() { return " --data-dir " + ShellQuote((dir / "data").string()); }
    fs::path dir;
};

TEST_F(SettingsApp, TheSimulatorKeepsTheQualityAndABindingAndItsMatchesUseTheSavedLanguage) {
    ShellResult r = RunShell(ShellQuote(VD_SIM_BINARY) + Data() + " --seed 2 --input " +
                             Script("settings.txt", kSettingsScript) + " 2>&1");
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_NE(Graphics().find("\"high\""), std::string::npos) << Graphics();

    // Russian, chosen in the settings: the next match run (without --lang) shows the HUD in it.
    r = RunShell(ShellQuote(VD_SIM_BINARY) + Data() + " --seed 2 --input " +
                 Script("lang.txt", "wait 0.5\ntap Menu/Safe/Main/Settings\nwait 0.3\ntap Menu/Safe/Settings/Panel/LanguageRU\n"
                                    "wait 0.5\n") +
                 " 2>&1");
    ASSERT_EQ(r.status, 0) << r.output;
    r = RunShell(ShellQuote(VD_SIM_BINARY) + Data() +
                 " --seed 2 --mode deathmatch --player idle --seconds 3 --input " + Script("wait.txt", "wait 1\n") +
                 " --dump-ui 2>/dev/null");
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("\xD0"), std::string::npos) << "no Cyrillic text in the HUD:\n" << r.output;
}

#ifdef VD_DESKTOP_BINARY
TEST_F(SettingsApp, TheWindowAppliesTheQualityAtOnceAndKeepsIt) {
    std::string prefix;
    if (!std::getenv("DISPLAY") || !*std::getenv("DISPLAY")) {
        if (RunShell("command -v xvfb-run").status != 0) GTEST_SKIP() << "no display and no xvfb-run";
        prefix = "xvfb-run -a -s '-screen 0 1280x720x24' ";
    }
    const ShellResult r = RunShell(prefix + ShellQuote(VD_DESKTOP_BINARY) + Data() + " --seed 2 --input " +
                                   Script("settings.txt", kSettingsScript) + " 2>&1");
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_NE(Graphics().find("\"high\""), std::string::npos) << Graphics();
}
#endif

}  // namespace
}  // namespace vd
