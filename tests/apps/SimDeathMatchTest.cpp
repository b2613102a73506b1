// The simulator's death match from the command line: bad flags are refused with one line and
// the usage, a match prints one JSON summary on stdout and writes its trace as JSON Lines, a
// seed replays the same match, and a match runs to its result screen and shows the payout.

#include <gtest/gtest.h>

#include <algorithm>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include "support/ShellCommand.h"

namespace vd {
namespace {

namespace fs = std::filesystem;

struct SimRun {
    int status = -1;
    std::string out;  // stdout
    std::string err;  // stderr
};

std::string Read(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class SimDeathMatch : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "vd-sim-dm-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override { fs::remove_all(dir); }

    // Runs the simulator with `args` (quoted by the caller where needed).
    SimRun Sim(const std::string& args) const {
        SimRun r;
        const fs::path err = dir / "stderr.txt";
        std::string command = ShellQuote(VD_SIM_BINARY);
        command.append(" ").append(args).append(" 2>").append(ShellQuote(err.string()));
        const ShellResult shell = RunShell(command);
        r.out = shell.output;
        r.status = shell.status;
        r.err = Read(err);
        return r;
    }
    std::vector<nlohmann::json> Lines(const fs::path& file) const {
        std::vector<nlohmann::json> lines;
        std::istringstream in(Read(file));
        for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
        return lines;
    }

    fs::path dir;
};

TEST_F(SimDeathMatch, BadFlagsAreRefusedWithOneLineAndTheUsage) {
    struct Case {
        std::string args;
        std::string says;
    };
    const Case cases[] = {
        {"--mode deathmatch --arena Arena_9_9", "\"Arena_9_9\" for --arena"},
        {"--mode deathmatch --seconds -5", "\"-5\" for --seconds"},
        {"--mode deathmatch --seconds 1e12", "\"1e12\" for --seconds"},
        {"--mode deathmatch --seconds 0", "\"0\" for --seconds"},
        {"--mode deathmatch --seconds soon", "\"soon\" for --seconds"},
        {"--mode brawl", "\"brawl\" for --mode"},
        {"--mode deathmatch --player robot", "\"robot\" for --player"},
        {"--mode deathmatch --memory --trace " + ShellQuote((dir / "missing" / "t.jsonl").string()), "missing/t.jsonl"},
        {"--mode deathmatch --memory --trace " + ShellQuote(dir.string()), dir.string()},
        {"--arena Arena_1_1 --memory", "--arena needs --mode deathmatch"},
        {"--mode deathmatch --frames 60 --memory", "--frames does not apply"},
        {"--mode deathmatch --ads sometimes --memory", "\"sometimes\" for --ads"},
    };
    for (const Case& c : cases) {
        const SimRun r = Sim(c.args);
        EXPECT_EQ(r.status, 2) << c.args << "\n" << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.args << "\n" << r.err;
        EXPECT_NE(r.err.find("Usage: vorndaggers-sim"), std::string::npos) << c.args;
        EXPECT_TRUE(r.out.empty()) << c.args;
    }
    EXPECT_FALSE(fs::exists(dir / "save.db")) << "a refused run saves nothing";
}

TEST_F(SimDeathMatch, AMatchPrintsOneJsonSummaryAndWritesItsTrace) {
    const fs::path trace = dir / "t.jsonl";
    const std::string flags = "--mode deathmatch --arena Arena_2_2 --seconds 6 --seed 7 --memory --json --trace ";
    const SimRun r = Sim(flags + ShellQuote(trace.string()));
    ASSERT_EQ(r.status, 0) << r.err;
    const nlohmann::json summary = nlohmann::json::parse(r.out);  // stdout holds the summary alone
    EXPECT_EQ(summary.at("mode"), "deathmatch");
    EXPECT_EQ(summary.at("arena"), "Arena_2_2");
    EXPECT_EQ(summary.at("seed"), 7);
    for (const char* key : {"simulated_seconds", "wall_seconds", "frames", "fighters_spawned", "deaths", "result"}) {
        EXPECT_TRUE(summary.contains(key)) << key;
    }
    for (const char* key : {"level", "xp", "kills", "coins", "chests", "damage_done", "healed", "runes", "abilities"}) {
        EXPECT_TRUE(summary.at("player").contains(key)) << key;
    }
    EXPECT_TRUE(summary.at("result") == "lost" || summary.at("result") == "timeout");
    for (const char* key : {"ads", "revived", "coins_paid", "rank_points_paid", "rank_before", "rank_after",
                            "quests_completed"}) {
        EXPECT_TRUE(summary.contains(key)) << key;
    }

    const std::vector<nlohmann::json> lines = Lines(trace);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front().at("event"), "analytics");
    EXPECT_EQ(lines.front().at("name"), "player_battle_start");
    int spawns = 0;
    double last = 0.0;
    for (const nlohmann::json& line : lines) {
        ASSERT_TRUE(line.contains("t") && line.contains("event")) << line.dump();
        EXPECT_GE(line.at("t").get<double>(), last) << "lines come in time order";
        last = line.at("t");
        spawns += line.at("event") == "spawn" && line.at("t") == 0.0 ? 1 : 0;
    }
    EXPECT_EQ(spawns, 16);

    // the match starts with the mode-select sound and the battle track; then the fighters'
    // steps and swings sound where they stand
    std::vector<nlohmann::json> sounds;
    for (const nlohmann::json& line : lines) {
        if (line.at("event") == "sound") sounds.push_back(line);
    }
    ASSERT_GE(sounds.size(), 3u);
    EXPECT_EQ(sounds[0].at("clip"), "select_mode");
    EXPECT_EQ(sounds[1].at("clip"), "battle");
    EXPECT_TRUE(sounds[1].at("position").is_null());
    const auto placed = std::find_if(sounds.begin(), sounds.end(), [](const nlohmann::json& l) {
        return l.at("clip").get<std::string>().rfind("step_", 0) == 0;
    });
    ASSERT_NE(placed, sounds.end());
    EXPECT_EQ(placed->at("position").size(), 3u);

    // the same seed and flags replay the match; without a seed one is drawn and told on stderr
    const fs::path again = dir / "again.jsonl";
    const SimRun replay = Sim(flags + ShellQuote(again.string()));
    ASSERT_EQ(replay.status, 0) << replay.err;
    EXPECT_EQ(Read(trace), Read(again));
    nlohmann::json a = summary;
    nlohmann::json b = nlohmann::json::parse(replay.out);
    a.erase("wall_seconds");
    b.erase("wall_seconds");
    EXPECT_EQ(a, b);

    const SimRun drawn = Sim("--mode deathmatch --seconds 1 --memory --json");
    ASSERT_EQ(drawn.status, 0) << drawn.err;
    EXPECT_NE(drawn.err.find("seed "), std::string::npos) << drawn.err;
    EXPECT_TRUE(nlohmann::json::accept(drawn.out)) << drawn.out;
}

TEST_F(SimDeathMatch, AMatchEndsOnItsResultScreenAndTheSummaryShowsWhatItPaid) {
    // nobody plays the fighter: it falls, takes the revive (the adverts fill), falls for good,
    // and the result screen pays out, doubled by its advert
    const SimRun r = Sim("--mode deathmatch --arena Arena_2_1 --seed 2 --player idle --ads fill --memory --json");
    ASSERT_EQ(r.status, 0) << r.err;
    const nlohmann::json s = nlohmann::json::parse(r.out);
    EXPECT_EQ(s.at("ads"), "fill");
    EXPECT_EQ(s.at("result"), "lost");
    EXPECT_EQ(s.at("revived"), 1);
    const nlohmann::json& player = s.at("player");
    EXPECT_EQ(s.at("coins_paid"), 2 * player.at("coins").get<int>());
    EXPECT_EQ(s.at("rank_points_paid"), 2 * 15 * player.at("kills").get<int>());
    EXPECT_EQ(s.at("rank_before"), 1);
    EXPECT_TRUE(s.at("quests_completed").is_array());

    // the readable summary says the same; without adverts the revive is declined
    const SimRun text = Sim("--mode deathmatch --arena Arena_2_1 --seed 2 --player idle --memory");
    ASSERT_EQ(text.status, 0) << text.err;
    EXPECT_NE(text.out.find("adverts nofill): lost"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("revived 0, paid 0 coin(s) and 0 rank point(s), rank 1 -> 1"), std::string::npos)
        << text.out;
    EXPECT_NE(text.out.find("quests completed: "), std::string::npos) << text.out;
}

}  // namespace
}  // namespace vd
