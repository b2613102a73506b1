// The simulator's league run and balance report from the command line: bad values are refused
// with one line and the usage, a zone run prints its summary and writes a trace that follows
// the zone through its arenas, bonus stages and portal to the result, and the balance report
// sums up matches played in worker processes, the same for any number of workers.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>
#include "support/ShellCommand.h"

namespace vd {
namespace {

namespace fs = std::filesystem;

// Runs the simulator as a child process through the shell and judges it by its exit status,
// stdout, stderr and trace file. The fixture gives each test its own temporary folder, Sim gathers
// the three results of a run there, and JsonLines turns line-based output into values that can be
// compared. The replay and worker-count checks run the same flags twice and compare the parsed
// JSON, after removing the fields that are expected to differ.
struct SimRun {
    int status = -1;
    std::string out;  // stdout
    std::string err;  // stderr
};

// `text` in single quotes for the shell (the test's own paths hold no quotes).

std::string Read(const fs::path& file) {
    // A file that can't be opened reads as an empty string, so an absent trace shows up later as a
    // trace with no lines.
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Blank lines are skipped, but any other line that isn't JSON makes parse throw and fails the
// test, so stray log text on stdout is noticed.
std::vector<nlohmann::json> JsonLines(const std::string& text) {
    std::vector<nlohmann::json> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty()) lines.push_back(nlohmann::json::parse(line));
    }
    return lines;
}

class LeagueRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X's in place, so the template has to be a writable string, which
        // afterwards holds the real folder name.
        std::string pattern = (fs::temp_directory_path() / "vd-sim-league-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override { fs::remove_all(dir); }

    // Sending stderr to a file keeps it out of the captured stdout, which callers parse as JSON or
    // expect to be empty. Each call overwrites the same stderr.txt, so runs within a test must
    // follow one another.
    SimRun Sim(const std::string& args) const {
        SimRun r;
        const fs::path err = dir / "stderr.txt";
        const std::string command = ShellQuote(VD_SIM_BINARY) + " " + args + " 2>" + ShellQuote(err.string());
        const ShellResult shell = RunShell(command);
        r.out = shell.output;
        r.status = shell.status;
        r.err = Read(err);
        return r;
    }

    fs::path dir;
};

TEST_F(LeagueRunTest, BadValuesAreRefusedWithOneLineAndTheUsage) {
    // hardware_concurrency may return 0 when the count is unknown, hence the floor of 1. The
    // --jobs case then asks for one more than the limit, for example 9 on 8 cores.
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    struct Case {
        std::string args;
        std::string says;
    };
    const Case cases[] = {
        {"--mode league --league 3", "\"3\" for --league"},
        {"--mode league --league -1", "\"-1\" for --league"},
        {"--mode league --zone 5", "\"5\" for --zone"},
        {"--mode league --zone two", "\"two\" for --zone"},
        {"--mode league --ads sometimes", "\"sometimes\" for --ads"},
        {"--mode deathmatch --matches 0", "\"0\" for --matches"},
        {"--mode deathmatch --matches 2 --jobs " + std::to_string(cores + 1), "processor cores"},
        {"--mode deathmatch --matches 2 --jobs 0", "\"0\" for --jobs"},
        {"--league 1", "--league needs --mode league"},
        {"--ads fill --memory --scene TestScene", "--ads needs --mode deathmatch, --mode league or the menu scene"},
        {"--mode deathmatch --jobs 2", "--jobs needs --matches"},
        {"--matches 2", "--matches needs --mode"},
        {"--mode league --arena Arena_1_1", "--arena does not apply to --mode league"},
        {"--mode league --matches 2 --trace " + ShellQuote((dir / "t.jsonl").string()), "--trace does not apply"},
        {"--mode league --frames 10", "--frames does not apply"},
    };
    for (const Case& c : cases) {
        const SimRun r = Sim("--memory " + c.args);
        EXPECT_EQ(r.status, 2) << c.args << "\n" << r.err;
        // When stderr has no line break, find gives npos and substr keeps the whole text, so the
        // check still works.
        const std::string firstLine = r.err.substr(0, r.err.find('\n'));
        EXPECT_NE(firstLine.find(c.says), std::string::npos) << c.args << "\n" << r.err;
        EXPECT_NE(r.err.find("Usage: vorndaggers-sim"), std::string::npos) << c.args;
        // An empty stdout shows that the refusal came before any summary or match line was
        // printed.
        EXPECT_TRUE(r.out.empty()) << c.args;
    }
}

// The first seed from 1 on whose run wins an arena: the autopilot wins about every other first
// arena, so a handful of seeds always holds one (and the same seeds give the same runs).
TEST_F(LeagueRunTest, AZoneRunIsTracedThroughItsArenasBonusStagesAndPortalToTheResult) {
    constexpr int kSeeds = 12;
    nlohmann::json summary;
    std::vector<nlohmann::json> trace;
    std::string traceText;
    std::string flags;
    for (int seed = 1; seed <= kSeeds; ++seed) {
        const fs::path file = dir / ("t" + std::to_string(seed) + ".jsonl");
        flags = "--mode league --league 0 --zone 0 --player auto --ads fill --json --memory --seed " +
                std::to_string(seed) + " --trace ";
        const SimRun r = Sim(flags + ShellQuote(file.string()));
        ASSERT_EQ(r.status, 0) << r.err;
        summary = nlohmann::json::parse(r.out);  // stdout holds the summary alone
        traceText = Read(file);
        trace = JsonLines(traceText);
        // A second arena is played only after the first is won, so a count above 1 marks a usable
        // seed. Leaving the loop here keeps summary, trace, traceText and flags all on that same
        // seed.
        if (summary.at("arenas_played").get<int>() > 1) {
            // flags still ends in "--trace ", so adding a path completes the command for the
            // replay below. The new file name keeps the replay from overwriting the first trace.
            flags += ShellQuote((dir / ("again" + std::to_string(seed) + ".jsonl")).string());
            break;
        }
    }
    ASSERT_GT(summary.at("arenas_played").get<int>(), 1) << "no arena won in " << kSeeds << " seeds";

    for (const char* key : {"mode", "league", "zone", "seed", "ads", "arenas_played", "arenas", "result", "league_status",
                            "campaign_before", "campaign_after", "revived", "coins_paid", "rank_points_paid",
                            "rank_before", "rank_after", "quests_completed", "vendor_offers", "player"}) {
        EXPECT_TRUE(summary.contains(key)) << key;
    }
    EXPECT_EQ(summary.at("mode"), "league");
    EXPECT_EQ(summary.at("arenas").at(0).at("scene"), "Arena_1_1");
    EXPECT_EQ(summary.at("arenas").at(0).at("result"), "won");
    EXPECT_EQ(summary.at("arenas").at(1).at("scene"), "Arena_1_2");

    // the story of the trace, in order: the battle starts, the zone closes in, the player moves
    // over the bonus stage, takes the vendors' offers and the portal, and a result is paid
    std::vector<std::string> story;
    double last = 0.0;
    for (const nlohmann::json& line : trace) {
        // Equal times are allowed, since several events may fall on the same moment; only a step
        // back in time fails.
        ASSERT_GE(line.at("t").get<double>(), last) << line.dump();
        last = line.at("t");
        const std::string event = line.at("event");
        // These events can fall between the steps of the story, so they are dropped before repeats
        // are merged. Two vendor offers with an analytics line between them still become one
        // entry.
        if (event == "zone_scale" || event == "analytics" || event == "spawn" || event == "kill") continue;
        if (story.empty() || story.back() != event) story.push_back(event);
    }
    // Finds the first matching entry at or after `from`, or returns story.size() when there is
    // none. Searching from story.size() returns it again, so a step that is absent carries through
    // the chain: without a teleport, the offer, portal, load and result all end at story.size(),
    // and the single check on result catches it.
    auto at = [&story](const std::string& event, size_t from = 0) {
        for (size_t i = from; i < story.size(); ++i) {
            if (story[i] == event) return i;
        }
        return story.size();
    };
    const size_t zone = at("zone_activate");
    const size_t teleport = at("teleport", zone);
    const size_t offer = at("vendor_offer", teleport);
    const size_t portal = at("portal", offer);
    const size_t load = at("scene_load", portal);
    const size_t result = at("result", load);
    EXPECT_LT(result, story.size()) << "zone, teleport, vendor offers, portal, next arena, result, in that order";
    EXPECT_EQ(trace.front().at("name"), "player_battle_start");
    EXPECT_NE(traceText.find("\"event\":\"zone_scale\""), std::string::npos);
    EXPECT_NE(traceText.find("\"placement\":\"bonus_perk\""), std::string::npos);
    EXPECT_NE(traceText.find("\"name\":\"MenuScreen\""), std::string::npos);

    // the same seed replays the run
    const SimRun replay = Sim(flags);
    ASSERT_EQ(replay.status, 0) << replay.err;
    nlohmann::json a = summary;
    nlohmann::json b = nlohmann::json::parse(replay.out);
    // Elapsed real time differs from run to run even when the play is identical, so it is left out
    // of the comparison.
    a.erase("wall_seconds");
    b.erase("wall_seconds");
    EXPECT_EQ(a, b);
}

TEST_F(LeagueRunTest, TheBalanceReportIsTheSameWhateverTheNumberOfWorkers) {
    const std::string flags = "--mode deathmatch --arena Arena_2_1 --seconds 20 --seed 500 --matches 4 --json";
    const SimRun one = Sim(flags + " --jobs 1");
    ASSERT_EQ(one.status, 0) << one.err;
    const std::vector<nlohmann::json> lines = JsonLines(one.out);
    // Four matches give four lines, and the report follows as the fifth and last.
    ASSERT_EQ(lines.size(), 5u) << one.out;
    for (size_t i = 0; i < 4; ++i) {
        // Each match takes the starting seed plus its index, so --seed 500 with 4 matches plays
        // seeds 500 to 503.
        EXPECT_EQ(lines[i].at("seed"), 500 + i) << "one line per match, in seed order";
        EXPECT_EQ(lines[i].at("mode"), "deathmatch");
    }
    const nlohmann::json& report = lines.back().at("report");
    EXPECT_EQ(report.at("matches"), 4);
    EXPECT_EQ(report.at("failed"), 0);
    std::int64_t kills = 0;
    std::int64_t deaths = 0;
    for (const auto& [weapon, kd] : report.at("by_weapon").items()) {
        kills += kd.at("kills").get<std::int64_t>();
        deaths += kd.at("deaths").get<std::int64_t>();
    }
    // Without this, an empty table would pass the next check with 0 kills and 0 deaths.
    EXPECT_GT(deaths, 0);
    EXPECT_LE(kills, deaths) << "every kill is a death; the zone's deaths have no killer";

    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    // More jobs than cores are refused, so a second worker can't be asked for on one core. The
    // skip comes after the single-worker checks, which therefore run on every machine, but it also
    // leaves out the plain-text checks at the end.
    if (cores < 2) GTEST_SKIP() << "one core: no second worker to compare with";
    const SimRun two = Sim(flags + " --jobs 2");
    ASSERT_EQ(two.status, 0) << two.err;
    std::vector<nlohmann::json> twoLines = JsonLines(two.out);
    ASSERT_EQ(twoLines.size(), lines.size());
    EXPECT_EQ(twoLines.back().at("report").at("jobs"), 2);
    // The copy is needed because lines is const and report refers into it. The jobs figure is 1 in
    // one run and 2 in the other, so it is removed from both before everything else must match.
    std::vector<nlohmann::json> oneLines = lines;
    oneLines.back()["report"].erase("jobs");
    twoLines.back()["report"].erase("jobs");
    EXPECT_EQ(twoLines, oneLines) << "the same matches, the same figures";

    // Without --json the same kind of run prints readable text. Matches are numbered from 1 while
    // seeds start at 500, so match 2 goes with seed 501.
    const SimRun text = Sim("--mode deathmatch --arena Arena_2_1 --seconds 5 --seed 500 --matches 2 --jobs 2");
    ASSERT_EQ(text.status, 0) << text.err;
    EXPECT_NE(text.out.find("match 1 (seed 500)"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("match 2 (seed 501)"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("player win rate"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("weapon"), std::string::npos);
    EXPECT_NE(text.out.find("character"), std::string::npos);
}

}  // namespace
}  // namespace vd
