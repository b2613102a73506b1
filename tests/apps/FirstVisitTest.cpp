// A new player's first visit, played by one --input script through the menus: consent, the
// main menu with its generated nick, the character screen's not-enough-coins offer, adverts,
// a buy and the choice kept, the weapon screen, a death match played by the autopilot, then
// back in the menu the daily reward and a quest collected. Each step is checked by the
// script's expect-text steps, the end by --dump-ui and by the save store.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <cctype>
#include <string>

#include "platform/providers/SqliteStore.h"
#include "support/ShellCommand.h"

namespace vd {
namespace {

namespace fs = std::filesystem;


ShellResult Shell(const std::string& command) { return RunShell(command + " 2>&1"); }


std::string Script(const char* name) { return std::string(VD_TEST_SCRIPTS_DIR) + "/" + name; }

// The text --dump-ui printed for the element at `path`, or empty.
std::string DumpedText(const std::string& output, const std::string& path) {
    const size_t at = output.find("{\"path\":\"" + path + "\"");
    if (at == std::string::npos) return {};
    const size_t end = output.find('\n', at);
    const std::string line = output.substr(at, end == std::string::npos ? std::string::npos : end - at);
    const std::string key = "\"text\":\"";
    const size_t text = line.find(key);
    if (text == std::string::npos) return {};
    const size_t from = text + key.size();
    return line.substr(from, line.find('"', from) - from);
}

// "Player#" and three or four digits, as a first launch makes it.
bool IsGeneratedNick(const std::string& nick) {
    if (nick.rfind("Player#", 0) != 0 || nick.size() < 10 || nick.size() > 11) return false;
    for (size_t i = 7; i < nick.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(nick[i]))) return false;
    }
    return true;
}

class FirstVisitTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "vd-first-visit-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override { fs::remove_all(dir); }
    std::unique_ptr<SqliteStore> Save() {
        auto opened = SqliteStore::Open(dir / "data");
        EXPECT_EQ(opened.status, SqliteStore::OpenStatus::Opened) << opened.message;
        return std::move(opened.store);
    }
    fs::path dir;
};

TEST_F(FirstVisitTest, ANewPlayerGoesFromConsentThroughGearAndADeathMatchBackToCollectRewards) {
    const ShellResult r = Shell("cd " + ShellQuote(dir.string()) + " && " + ShellQuote(VD_SIM_BINARY) + " --seed 11 --ads fill --data-dir " +
                        ShellQuote((dir / "data").string()) + " --dump-ui --input " + ShellQuote(Script("first_visit.txt")));
    ASSERT_EQ(r.status, 0) << r.output;

    const std::string nick = DumpedText(r.output, "Menu/Safe/Main/Top/Nick/Text");
    EXPECT_TRUE(IsGeneratedNick(nick)) << r.output;
    auto save = Save();
    ASSERT_TRUE(save);
    EXPECT_EQ(save->GetString("nick").value_or(""), nick);
    EXPECT_EQ(save->GetInt("first_launch").value_or(-1), 0) << "consent given";
    EXPECT_EQ(save->GetString("character").value_or(""), "Sheriff") << "bought and equipped on leaving";
    EXPECT_EQ(save->GetString("weapon").value_or(""), "Sword1");
    EXPECT_EQ(save->GetInt("death_match_count").value_or(0), 1);
    EXPECT_EQ(save->GetInt("reward_day").value_or(0), 1) << "the daily reward collected";
    const std::string quests = save->GetString("active_quests").value_or("");
    EXPECT_NE(quests.find("\"collected\":true"), std::string::npos) << quests;
    const std::string owned = save->GetString("characters_data").value_or("");
    const size_t sheriff = owned.find("\"name\":\"Sheriff\"");
    ASSERT_NE(sheriff, std::string::npos) << owned;
    const std::string record = owned.substr(sheriff, owned.find('}', sheriff) - sheriff);
    EXPECT_NE(record.find("\"isOpened\":true"), std::string::npos) << record;
    // 1200 from four videos, 1000 spent; then the match's pay, the daily 250 and a quest's 250
    const std::string coins = DumpedText(r.output, "Menu/Safe/Main/Top/Coins/Value");
    EXPECT_EQ(std::to_string(save->GetInt("coins").value_or(-1)), coins);
    EXPECT_GE(save->GetInt("coins").value_or(0), 200 + 250 + 250);
}

#ifdef VD_DESKTOP_BINARY
TEST_F(FirstVisitTest, TheWindowPlaysTheMenusOfAFirstVisitWithTheSameScriptSteps) {
    std::string prefix;
    if (!std::getenv("DISPLAY") || !*std::getenv("DISPLAY")) {
        if (Shell("command -v xvfb-run").status != 0) GTEST_SKIP() << "no display and no xvfb-run";
        prefix = "xvfb-run -a -s '-screen 0 1280x720x24' ";
    }
    const ShellResult r = Shell("SDL_AUDIODRIVER=dummy " + prefix + ShellQuote(VD_DESKTOP_BINARY) + " --seed 11 --data-dir " +
                        ShellQuote((dir / "data").string()) + " --dump-ui --input " +
                        ShellQuote(Script("first_visit_window.txt")));
    ASSERT_EQ(r.status, 0) << r.output;
    const std::string nick = DumpedText(r.output, "Menu/Safe/Main/Top/Nick/Text");
    EXPECT_TRUE(IsGeneratedNick(nick)) << r.output;
    auto save = Save();
    ASSERT_TRUE(save);
    EXPECT_EQ(save->GetString("nick").value_or(""), nick);
    EXPECT_EQ(save->GetInt("first_launch").value_or(-1), 0);
    EXPECT_EQ(save->GetString("character").value_or("Warrior"), "Warrior") << "nothing bought, nothing changed";
    EXPECT_EQ(save->GetInt("coins").value_or(0), 0);
}
#endif

}  // namespace
}  // namespace vd
