// A death match played on the HUD by one --input script: the stick and the fighter's keys, an
// upgrade card tapped, the fall, the revive declined on its panel, the result screen read and
// left for home. The script's expect-text steps check what the screen shows at each moment;
// the end is checked by --dump-ui and by the save store's coins.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <regex>
#include <string>

#include <sys/wait.h>

#include "platform/providers/SqliteStore.h"
#include "support/ShellCommand.h"

namespace vd {
namespace {

namespace fs = std::filesystem;


ShellResult Shell(const std::string& command) { return RunShell(command + " 2>&1"); }

std::string Script(const char* name) { return std::string(VD_TEST_SCRIPTS_DIR) + "/" + name; }

// The match the scripts play: the autopilot fights, the script presses the screen.
const std::string kMatch = " --mode deathmatch --arena Arena_1_1 --seed 5 --player auto --dump-ui";
constexpr int kPaidCoins = 315;  // eleven kills and a chest of that seeded match

class HudMatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "vd-hud-match-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override { fs::remove_all(dir); }
    std::int64_t SavedCoins() {
        auto opened = SqliteStore::Open(dir / "data");
        EXPECT_EQ(opened.status, SqliteStore::OpenStatus::Opened) << opened.message;
        return opened.store ? opened.store->GetInt("coins").value_or(0) : -1;  // no key yet: none
    }
    std::string DataDir() const { return " --data-dir " + ShellQuote((dir / "data").string()); }
    fs::path dir;
};

TEST_F(HudMatchTest, TheSimulatorPlaysAMatchOnTheHudToTheResultAndHome) {
    const ShellResult r = Shell(ShellQuote(VD_SIM_BINARY) + kMatch + DataDir() + " --input " + ShellQuote(Script("hud_match.txt")));
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("revived 0"), std::string::npos) << "the revive was declined\n" << r.output;
    EXPECT_EQ(SavedCoins(), kPaidCoins) << r.output;
}

TEST_F(HudMatchTest, AScriptStepThatDoesNotSeeItsTextFailsTheRun) {
    const fs::path script = dir / "wrong.txt";
    {
        std::FILE* f = std::fopen(script.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs("wait 0.5\nexpect-text \"LVL 9\"\n", f);
        std::fclose(f);
    }
    const ShellResult r = Shell(ShellQuote(VD_SIM_BINARY) + kMatch + DataDir() + " --input " + ShellQuote(script.string()));
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find("LVL 9"), std::string::npos) << r.output;
}

TEST_F(HudMatchTest, TheHudShowsTheTopBarControlsAndFeedAtTheStart) {
    const fs::path script = dir / "start.txt";
    {
        std::FILE* f = std::fopen(script.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs("wait 7\n", f);
        std::fclose(f);
    }
    const ShellResult r = Shell(ShellQuote(VD_SIM_BINARY) + kMatch + DataDir() + " --input " + ShellQuote(script.string()));
    ASSERT_EQ(r.status, 0) << r.output;
    for (const char* path : {"HudCanvas/TopBar/Level", "HudCanvas/TopBar/XpBar/Fill", "HudCanvas/TopBar/Kills/Value",
                             "HudCanvas/TopBar/Coins/Value", "HudCanvas/TopBar/Pause", "HudCanvas/Stick",
                             "HudCanvas/Controls/Attack", "HudCanvas/KillFeed/Row0/Who"}) {
        EXPECT_NE(r.output.find(std::string("{\"path\":\"") + path + "\""), std::string::npos) << path << "\n" << r.output;
    }
    // the player's first kill (6.5 s into this match) is in the top-bar count
    EXPECT_TRUE(std::regex_search(r.output, std::regex("\"path\":\"HudCanvas/TopBar/Kills/Value\"[^\\n]*\"text\":\"1\"")))
        << r.output;
    // a name plate with its health bar floats over each fighter in view, in the record's colour
    EXPECT_TRUE(std::regex_search(r.output, std::regex("\"path\":\"WorldHud/Plate0/Nick\"[^\\n]*\"text\":\"[^\"]+\"")))
        << r.output;
    EXPECT_NE(r.output.find("{\"path\":\"WorldHud/Plate0/Health/Fill\""), std::string::npos) << r.output;
    // no panel is up while the match runs
    for (const char* path : {"HudCanvas/Cards", "HudCanvas/Menu", "HudCanvas/Revive", "HudCanvas/Result"}) {
        EXPECT_EQ(r.output.find(std::string("{\"path\":\"") + path + "\""), std::string::npos) << path;
    }
}

TEST_F(HudMatchTest, AChestBarAndARuneTimerFloatInTheArenaOnceInView) {
    const fs::path script = dir / "chest.txt";
    {
        std::FILE* f = std::fopen(script.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs("wait 12\n", f);  // the fighter stands by a chest and a taken rune's spot, both clear of the top bar
        std::fclose(f);
    }
    const ShellResult r = Shell(ShellQuote(VD_SIM_BINARY) + kMatch + DataDir() + " --input " + ShellQuote(script.string()));
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("{\"path\":\"WorldHud/ChestBar0/Fill\""), std::string::npos) << r.output;
    EXPECT_TRUE(std::regex_search(r.output, std::regex("\"path\":\"WorldHud/RuneTimer0/Text\"[^\\n]*\"text\":\"[0-9]+\"")))
        << r.output;
}

// The match the script plays itself (no autopilot): seed 54 meets the fighter's swings early.
const std::string kPlayedMatch = " --mode deathmatch --arena Arena_1_1 --seed 54 --dump-ui";
constexpr int kPlayedCoins = 50;  // the two kills before the fall

#ifdef VD_DESKTOP_BINARY
// The summary's lines about the player's fighter and the payout.
std::string PlayerLines(const std::string& output) {
    std::string out;
    for (const char* pattern : {"(^|\n)(revived [^\n]*)", "(^|\n)(player [^\n]*)", "(^|\n)(abilities: [^\n]*)"}) {
        std::smatch m;
        if (std::regex_search(output, m, std::regex(pattern))) out += m[2].str() + "\n";
    }
    return out;
}
#endif

TEST_F(HudMatchTest, TheScriptPlaysTheFighterThroughCardCastFallAndResultToHome) {
    const ShellResult r = Shell(ShellQuote(VD_SIM_BINARY) + kPlayedMatch + DataDir() + " --input " +
                                ShellQuote(Script("hud_match_played.txt")));
    ASSERT_EQ(r.status, 0) << r.output;
    // the swings killed twice, the card gave an ability and the cast used it; the fall was not revived
    EXPECT_NE(r.output.find("kills 2, coins 50"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("abilities: ability_leech_strike"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("revived 0, paid 50 coin(s)"), std::string::npos) << r.output;
    EXPECT_EQ(SavedCoins(), kPlayedCoins) << r.output;
}

// The league zone the league script plays: bronze zone 1, whose first arena seed 14's autopilot
// clears in 45 s.
const std::string kLeague = " --mode league --league 0 --zone 0 --seed 14 --player auto";

TEST_F(HudMatchTest, TheLeagueScriptAnswersTheBonusStageOnTheHudAndGoesOnToTheNextArena) {
    const ShellResult r = Shell(ShellQuote(VD_SIM_BINARY) + kLeague + DataDir() + " --input " +
                                ShellQuote(Script("hud_league.txt")));
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("vendor offers: perk not_watched, perk declined, heal declined"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("Arena_1_2"), std::string::npos) << r.output;
}

TEST_F(HudMatchTest, VendorsWearTheirNamesAndTheirOfferSaysWhoOffersWhat) {
    const fs::path script = dir / "vendor.txt";
    {
        std::FILE* f = std::fopen(script.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs("wait 60.5\n", f);  // the perk vendor's offer has just opened
        std::fclose(f);
    }
    const ShellResult r = Shell(ShellQuote(VD_SIM_BINARY) + kLeague + DataDir() + " --dump-ui --input " +
                                ShellQuote(script.string()));
    ASSERT_EQ(r.status, 0) << r.output;
    for (const char* line : {"\"path\":\"WorldHud/VendorName0/Text\"[^\\n]*\"text\":\"Rune Smith\"",
                             "\"path\":\"WorldHud/VendorName1/Text\"[^\\n]*\"text\":\"Field Healer\"",
                             "\"path\":\"HudCanvas/BonusOfferPerk/Panel/Vendor\"[^\\n]*\"text\":\"Rune Smith\"",
                             "\"path\":\"HudCanvas/BonusOfferPerk/Panel/Title\"[^\\n]*\"text\":\"One more upgrade\"",
                             "\"path\":\"HudCanvas/BonusOfferPerk/Panel/Watch\"[^\\n]*\"interactable\":true"}) {
        EXPECT_TRUE(std::regex_search(r.output, std::regex(line))) << line << "\n" << r.output;
    }
    EXPECT_EQ(r.output.find("HudCanvas/BonusOfferHeal"), std::string::npos) << "only the vendor walked up to offers";
}

#ifdef VD_DESKTOP_BINARY
// The window under Xvfb when there is no display (empty when the test cannot run).
std::optional<std::string> WindowPrefix() {
    if (std::getenv("DISPLAY") && *std::getenv("DISPLAY")) return std::string("SDL_AUDIODRIVER=dummy ");
    if (Shell("command -v xvfb-run").status != 0) return std::nullopt;
    return std::string("SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 1280x720x24' ");
}

TEST_F(HudMatchTest, TheWindowOpensTheInMatchMenuByButtonGamepadAndBackKeyAndLeavesFromIt) {
    const auto prefix = WindowPrefix();
    if (!prefix) GTEST_SKIP() << "no display and no xvfb-run";
    const ShellResult r = Shell(*prefix + ShellQuote(VD_DESKTOP_BINARY) + kMatch + DataDir() + " --input " +
                                ShellQuote(Script("hud_menu_window.txt")));
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(SavedCoins(), 0) << "a match given up pays nothing\n" << r.output;
}

TEST_F(HudMatchTest, TheWindowPlaysTheScriptedMatchAsTheSimulatorDoesAndPaysTheSameCoins) {
    const auto prefix = WindowPrefix();
    if (!prefix) GTEST_SKIP() << "no display and no xvfb-run";
    const ShellResult r = Shell(*prefix + ShellQuote(VD_DESKTOP_BINARY) + kPlayedMatch + DataDir() + " --fast-forward" +
                                " --input " + ShellQuote(Script("hud_match_played.txt")));
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(SavedCoins(), kPlayedCoins) << r.output;
    fs::remove_all(dir / "data");
    const ShellResult sim = Shell(ShellQuote(VD_SIM_BINARY) + kPlayedMatch + DataDir() + " --input " +
                                  ShellQuote(Script("hud_match_played.txt")));
    ASSERT_EQ(sim.status, 0) << sim.output;
    EXPECT_FALSE(PlayerLines(r.output).empty()) << r.output;
    EXPECT_EQ(PlayerLines(r.output), PlayerLines(sim.output));
    // after the return home the menu is on screen
    EXPECT_NE(r.output.find("{\"path\":\"Menu/"), std::string::npos) << r.output;
}

TEST_F(HudMatchTest, TheWindowPlaysTheLeagueScriptThroughTheBonusStageToTheNextArena) {
    const auto prefix = WindowPrefix();
    if (!prefix) GTEST_SKIP() << "no display and no xvfb-run";
    const ShellResult r = Shell(*prefix + ShellQuote(VD_DESKTOP_BINARY) + kLeague + DataDir() + " --fast-forward" +
                                " --input " + ShellQuote(Script("hud_league.txt")));
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("vendor offers: perk not_watched, perk declined, heal declined"), std::string::npos) << r.output;
}
#endif

}  // namespace
}  // namespace vd
