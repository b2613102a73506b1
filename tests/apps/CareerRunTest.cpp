// The simulator's careers from the command line: bad flags are refused with one line and the
// usage, a seed replays the same career match for match, the text form prints a line per match
// and the table, and the progression report sums careers played in worker processes.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>
#include "support/ShellCommand.h"

namespace vd {
namespace {

namespace fs = std::filesystem;

// The status stays -1 until a run fills it in, so an unused result cannot pass for a success.
struct SimRun {
    int status = -1;
    std::string out;
    std::string err;
};


class CareerRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "vd-sim-career-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override { fs::remove_all(dir); }

    // Keeps the two streams apart: the shell sends error output to a file and RunShell captures
    // the rest, so JSON on standard output can be parsed without messages mixed in. Every call
    // overwrites the same stderr.txt, so runs within one test must follow one another.
    SimRun Sim(const std::string& args) const {
        SimRun r;
        const fs::path err = dir / "stderr.txt";
        const std::string command = ShellQuote(VD_SIM_BINARY) + " " + args + " 2>" + ShellQuote(err.string());
        const ShellResult shell = RunShell(command);
        r.out = shell.output;
        r.status = shell.status;
        std::ifstream in(err);
        std::stringstream s;
        s << in.rdbuf();
        r.err = s.str();
        return r;
    }

    fs::path dir;
};

TEST_F(CareerRunTest, BadFlagsAreRefusedWithOneLineAndTheUsage) {
    struct Case {
        std::string args;
        std::string says;
    };
    // The first six cases give a flag a bad value, and the others combine flags that do not belong
    // together or leave out the one they need.
    const Case cases[] = {
        {"--career 0", "\"0\" for --career"},
        {"--career many", "\"many\" for --career"},
        {"--careers 0", "\"0\" for --careers"},
        {"--career 3 --skill godlike", "\"godlike\" for --skill"},
        {"--career 3 --matches-per-day 0", "\"0\" for --matches-per-day"},
        {"--career 3 --ads sometimes", "\"sometimes\" for --ads"},
        {"--matches-per-day 3", "--matches-per-day needs --career"},
        {"--career 3 --mode league", "--mode does not apply to --career"},
        {"--career 3 --matches 2", "--matches does not apply to --career"},
        {"--career 3 --trace t.jsonl", "--trace does not apply to --career"},
        {"--career 3 --zone 1", "--zone does not apply to --career"},
        {"--career 3 --jobs 2", "--jobs needs --careers"},
        {"--careers 2 --data-dir " + ShellQuote(dir.string()), "--data-dir does not apply to --careers"},
    };
    for (const Case& c : cases) {
        const SimRun r = Sim(c.args);
        EXPECT_EQ(r.status, 2) << c.args << "\n" << r.err;
        // Only the first line is searched, because the usage printed after it could name the same
        // flag and hide a missing message. With no line break, the whole text is taken.
        const std::string firstLine = r.err.substr(0, r.err.find('\n'));
        EXPECT_NE(firstLine.find(c.says), std::string::npos) << c.args << "\n" << r.err;
        EXPECT_NE(r.err.find("Usage: vorndaggers-sim"), std::string::npos) << c.args;
        // A refused command must leave standard output empty, so a script reading results from it
        // gets nothing to misread.
        EXPECT_TRUE(r.out.empty()) << c.args;
    }
}

TEST_F(CareerRunTest, ASeedReplaysTheSameCareerAndDaysPass) {
    const std::string flags = "--career 4 --seed 11 --matches-per-day 1 --json";
    const SimRun first = Sim(flags);
    const SimRun again = Sim(flags);
    ASSERT_EQ(first.status, 0) << first.err;
    ASSERT_EQ(again.status, 0) << again.err;
    // Parsing throws on trailing text, so this also checks that the output is one JSON document
    // and nothing else.
    nlohmann::json a = nlohmann::json::parse(first.out);
    nlohmann::json b = nlohmann::json::parse(again.out);
    // Real elapsed time differs between runs even with the same seed, so it is removed before the
    // comparison.
    a.erase("wall_seconds");
    b.erase("wall_seconds");
    EXPECT_EQ(a, b);

    EXPECT_EQ(a.at("mode"), "career");
    EXPECT_EQ(a.at("save"), "saved");
    const nlohmann::json& matches = a.at("matches");
    ASSERT_EQ(matches.size(), 4u);
    std::int64_t coinsPaid = 0;
    for (size_t i = 0; i < matches.size(); ++i) {
        const nlohmann::json& m = matches[i];
        // Matches and days count from 1 while the index starts at 0. With one match a day the two
        // numbers run together, so index 2 is match 3 on day 3.
        EXPECT_EQ(m.at("match"), i + 1);
        EXPECT_EQ(m.at("day"), i + 1) << "one match a day";
        EXPECT_EQ(m.at("mode"), i == 3 ? "deathmatch" : "league") << "the fourth match is a death match";
        // Added up match by match to check that the table's total agrees with the separate
        // payments.
        coinsPaid += m.at("coins_paid").get<std::int64_t>();
    }
    const nlohmann::json& table = a.at("table");
    EXPECT_EQ(table.at("matches"), 4);
    EXPECT_EQ(table.at("death_matches"), 1);
    EXPECT_EQ(table.at("days"), 4);
    EXPECT_EQ(table.at("coins").at("earned").at("matches"), coinsPaid);
    // a death match has been played: the next day's first visit to the menu collects a reward
    EXPECT_EQ(matches[3].at("after").at("daily_coins"), 250);
    EXPECT_EQ(table.at("zones").size(), 15u);
}

// Without a matches-per-day flag both matches fall on day 1, so the two expected lines differ only
// in the match number. Two matches also end before the first death match, which comes fourth,
// hence the count of 0.
TEST_F(CareerRunTest, TheTextFormPrintsALinePerMatchThenTheTable) {
    const SimRun r = Sim("--career 2 --seed 3");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("   1 day   1 league bronze 1"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("   2 day   1 league bronze 1"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("career: 2 matches (0 death matches)"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("coins earned"), std::string::npos) << r.out;
}

// The advert is offered after each match in all three modes, and only the payment depends on the
// outcome. A filled one pays 300 each time, so two matches bring 600 in the table; an unfilled or
// failing one pays 0 and the career still finishes with status 0.
TEST_F(CareerRunTest, TheMenusCoinAdvertBetweenMatchesPaysOnlyWithAFilledAdvert) {
    struct Case {
        const char* ads;
        std::int64_t perMatch;
    };
    for (const Case& c : {Case{"fill", 300}, Case{"nofill", 0}, Case{"fail", 0}}) {
        const SimRun r = Sim(std::string("--career 2 --seed 3 --json --ads ") + c.ads);
        ASSERT_EQ(r.status, 0) << c.ads << "\n" << r.err;
        const nlohmann::json j = nlohmann::json::parse(r.out);
        for (const nlohmann::json& m : j.at("matches")) {
            EXPECT_TRUE(m.at("after").at("advert_offered").get<bool>()) << c.ads;
            EXPECT_EQ(m.at("after").at("advert_coins"), c.perMatch) << c.ads;
        }
        EXPECT_EQ(j.at("table").at("coins").at("earned").at("adverts"), 2 * c.perMatch) << c.ads;
    }
}

// Two careers of one match each are split over two workers. A count of 2 careers with 0 failed
// shows that both results came back and were merged.
TEST_F(CareerRunTest, TheProgressionReportSumsCareersFromWorkers) {
    const SimRun r = Sim("--careers 2 --career 1 --jobs 2 --seed 5 --json");
    ASSERT_EQ(r.status, 0) << r.err;
    const nlohmann::json report = nlohmann::json::parse(r.out).at("report");
    EXPECT_EQ(report.at("careers"), 2);
    EXPECT_EQ(report.at("failed"), 0);
    EXPECT_EQ(report.at("career_matches"), 1);
    // All 15 zones are listed although one match per career cannot visit them all, so a reader can
    // rely on the list's length and order.
    ASSERT_EQ(report.at("zones").size(), 15u);
    EXPECT_EQ(report.at("zones")[0].at("zone"), "bronze 1");
    EXPECT_TRUE(report.at("rank").contains("median"));

    // The same careers again in text form, since --json replaces the readable report and would
    // leave its wording untested.
    const SimRun text = Sim("--careers 2 --career 1 --jobs 2 --seed 5");
    ASSERT_EQ(text.status, 0) << text.err;
    EXPECT_NE(text.out.find("progression report: 2 career(s)"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("bronze 1"), std::string::npos) << text.out;
}

}  // namespace
}  // namespace vd
