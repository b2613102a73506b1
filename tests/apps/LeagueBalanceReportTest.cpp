// The balance report's arithmetic and its reading of the workers' lines.

#include <gtest/gtest.h>

#include <string>

#include "arena/sim/BalanceReport.h"

namespace vd::testing {
namespace {

// Checks the report's sums against totals worked out by hand, and one match's figures against a
// round trip through text and a set of broken inputs. Figures builds a match record from its
// arguments: a win gives three arenas and a loss one, the Axe takes every kill plus one death, and
// the Club takes two deaths. The Warrior's three deaths are the sum of both weapons, so the two
// tables agree. The totals expected in the first test rest on these constants and change with
// them.
BalanceReport::MatchFigures Figures(std::uint64_t seed, bool win, std::int32_t kills, double seconds) {
    BalanceReport::MatchFigures m;
    m.seed = seed;
    m.mode = "league";
    m.result = win ? "won" : "lost";
    m.win = win;
    m.kills = kills;
    m.seconds = seconds;
    m.arenas = win ? 3 : 1;
    m.byWeapon = {{"Axe", {kills, 1}}, {"Club", {0, 2}}};
    m.byCharacter = {{"Warrior", {kills, 3}}};
    return m;
}

TEST(LeagueBalanceReportTest, SumsWinsKillsLengthsAndTheTablesOverItsMatches) {
    BalanceReport report;
    EXPECT_EQ(report.WinRate(), 0.0) << "no match, no rate (and no division by zero)";
    report.Add(Figures(1, true, 6, 300.0));
    report.Add(Figures(2, false, 2, 100.0));
    report.Add(Figures(3, false, 1, 50.0));
    report.Add(Figures(4, true, 3, 250.0));
    EXPECT_EQ(report.Matches(), 4u);
    EXPECT_DOUBLE_EQ(report.WinRate(), 0.5);
    // Kills 6 + 2 + 1 + 3 make 12 over 4 matches, so 3.0; seconds 300 + 100 + 50 + 250 make 700,
    // so 175.0.
    EXPECT_DOUBLE_EQ(report.MeanKills(), 3.0);
    EXPECT_DOUBLE_EQ(report.MeanSeconds(), 175.0);
    EXPECT_EQ(report.ByWeapon().at("Axe").kills, 12);
    EXPECT_EQ(report.ByWeapon().at("Axe").deaths, 4);
    // A death count is fixed per match, so 4 matches give the Club 4 * 2 = 8 and the Warrior 4 * 3
    // = 12.
    EXPECT_EQ(report.ByWeapon().at("Club").deaths, 8);
    EXPECT_EQ(report.ByCharacter().at("Warrior").deaths, 12);

    const std::string text = report.ToText();
    EXPECT_NE(text.find("player win rate 50.0% (2 of 4), mean kills 3.00, mean match length 175.0 s"), std::string::npos)
        << text;
    EXPECT_NE(text.find("Axe"), std::string::npos);
    EXPECT_EQ(report.ToJson().at("player_win_rate"), 0.5);
    EXPECT_EQ(BalanceReport::MatchLine(2, Figures(7, true, 4, 12.5)),
              "match 2 (seed 7): won in 12.5 s, 4 kill(s), 3 arena(s), a player win");
}

TEST(LeagueBalanceReportTest, AWorkersLineReadsBackAsItWasWrittenAndBrokenLinesAreRefused) {
    const BalanceReport::MatchFigures sent = Figures(42, true, 5, 123.456);
    std::string error;
    // a log line before the figures does not get in the way: the last line counts
    const auto read = BalanceReport::MatchFigures::Parse("[info] ads: ready\n" + sent.ToJson().dump() + "\n", error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(read->ToJson(), sent.ToJson());

    struct Case {
        std::string text;
        std::string says;
    };
    // The cases go deeper step by step: no JSON object at all, an object with a field absent or of
    // the wrong type ("yes" for win), then a full set of fields whose Axe record lacks its deaths.
    const Case cases[] = {
        {"", "not a JSON object"},
        {"Segmentation fault", "not a JSON object"},
        {"[1, 2]", "not a JSON object"},
        {R"({"seed": 1, "mode": "league"})", "incomplete"},
        {R"({"seed": 1, "mode": "league", "result": "won", "win": "yes", "kills": 1, "seconds": 1, "arenas": 1})",
         "incomplete"},
        {R"({"seed": 1, "mode": "league", "result": "won", "win": true, "kills": 1, "seconds": 1, "arenas": 1,
             "by_weapon": {"Axe": {"kills": 1}}, "by_character": {}})",
         "malformed"},
    };
    for (const Case& c : cases) {
        std::string why;
        std::string oneLine = c.text;
        // Parse goes by the last line, so the line break inside the last case would cut its object
        // in two and test the wrong refusal.
        std::erase(oneLine, '\n');
        EXPECT_FALSE(BalanceReport::MatchFigures::Parse(oneLine, why)) << c.text;
        EXPECT_NE(why.find(c.says), std::string::npos) << c.text << ": " << why;
    }
}

}  // namespace
}  // namespace vd::testing
