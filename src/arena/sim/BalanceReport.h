#pragma once
// The balance report of many simulated matches: each match (one worker process) sends one line
// of figures (MatchFigures as JSON); the report sums them up into the player's win rate, mean
// kills and mean match length, and for all fighters the kills and deaths by weapon and by
// character.
//
// A match counts as won by the player when a league run passed its zone, or when a death match
// player was still standing at the time cap (a death match has no other way to win).

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace vd {

class FighterTally;

class BalanceReport {
public:
    struct KillsDeaths {
        std::int64_t kills = 0;
        std::int64_t deaths = 0;
    };
    using Table = std::map<std::string, KillsDeaths>;

    // What one match sends back.
    struct MatchFigures {
        std::uint64_t seed = 0;
        std::string mode;             // "deathmatch" or "league"
        std::string result;           // the run's result ("won", "lost", "timeout")
        bool win = false;             // see the top of this file
        std::int32_t kills = 0;       // the player's kills
        double seconds = 0.0;         // game seconds the match ran
        std::int32_t arenas = 1;      // arena scenes played
        Table byWeapon;               // all fighters
        Table byCharacter;

        nlohmann::ordered_json ToJson() const;
        // Null (and `error` says why) when the text is not one line of figures.
        static std::optional<MatchFigures> Parse(const std::string& text, std::string& error);
        // Kills and deaths from a run's tally.
        void TakeTables(const FighterTally& tally);
    };

    void Add(const MatchFigures& match);
    std::size_t Matches() const { return matches_; }
    double WinRate() const;         // 0..1; 0 with no match
    double MeanKills() const;
    double MeanSeconds() const;
    const Table& ByWeapon() const { return byWeapon_; }
    const Table& ByCharacter() const { return byCharacter_; }

    // "match 3 (seed 1002): won in 312.5 s, 14 kills, 3 arenas"
    static std::string MatchLine(std::size_t number, const MatchFigures& match);
    // The final table, as aligned text.
    std::string ToText() const;
    nlohmann::ordered_json ToJson() const;

private:
    std::size_t matches_ = 0;
    std::size_t wins_ = 0;
    std::int64_t kills_ = 0;
    double seconds_ = 0.0;
    Table byWeapon_;
    Table byCharacter_;
};

}  // namespace vd
