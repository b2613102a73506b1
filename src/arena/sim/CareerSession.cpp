/*
 * Runs a configured number of matches one after another and turns what each reports into a record
 * and into running totals per zone. For each match, Run sets the clock, notes the equipment, picks
 * a mode and plays it, then makes the menu visit that prepares the next. Progress passes between
 * matches through the shared managers, not local state, so the order of steps decides what is
 * recorded. The clock source and analytics service are swapped in before the loop and put back
 * after it.
 */
#include "arena/sim/CareerSession.h"

#include <chrono>
#include <memory>

#include "arena/sim/CareerClock.h"
#include "arena/sim/CareerMenuAdvert.h"
#include "arena/sim/CoinLedger.h"
#include "arena/sim/DeathMatchSession.h"
#include "arena/sim/LeagueSession.h"
#include "arena/sim/MatchStart.h"
#include "core/Clock.h"
#include "core/Log.h"
#include "core/Numbers.h"
#include "core/Services.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "progression/ArmoryManager.h"
#include "progression/CurrencyManager.h"
#include "progression/LeagueManager.h"
#include "progression/RankManager.h"

namespace vd {
namespace {

constexpr const char* kCareerSessionLog = "sim";
constexpr double kSecondsPerMinute = 60.0;

bool LeaguesCompleted() { return LeagueManager::Instance().ActiveLeague() >= LeagueManager::MaxLeague; }

// Must run before the match and before the menu visit, which can equip or upgrade the pair. A
// stored lvl of 0 is recorded as 1.
void NoteEquipment(CareerSummary::Match& m) {
    ArmoryManager& armory = ArmoryManager::Instance();
    const CharacterData& character = armory.SelectedCharacter();
    const WeaponData& weapon = armory.SelectedWeapon();
    m.character = character.name;
    m.characterLevel = SaturatingAdd(character.lvl, 1);
    m.weapon = weapon.name;
    m.weaponLevel = SaturatingAdd(weapon.lvl, 1);
}

// Adds to what is already there, so the runs of one zone accumulate; a name seen for the first
// time starts from zero through operator[].
void AddShares(CareerSummary::Shares& into, const std::map<std::string, FighterTally::Share>& from) {
    for (const auto& [name, share] : from) {
        into[name].placed += share.placed;
        into[name].kills += share.kills;
    }
}

}  // namespace

bool CareerSession::Run() {
    summary_ = CareerSummary{};
    summary_.seed = config_.seed;
    summary_.ads = config_.ads;
    // Only the reported name is filled in here; the sessions below still receive the configured
    // string, empty or not.
    summary_.skill = config_.skill.empty() ? "average" : config_.skill;
    summary_.matchesPerDay = config_.matchesPerDay;
    const auto wallStart = std::chrono::steady_clock::now();

    auto clock = std::make_shared<CareerClock>(config_.matchesPerDay);
    Clock::SetSource(clock);
    // Taken before the ledger is installed: the ledger forwards to it, and the end of Run puts it
    // back.
    const std::shared_ptr<Analytics> untraced = Services::SharedAnalytics();
    auto ledger = std::make_shared<CoinLedger>(untraced);
    Services::SetAnalytics(ledger);

    CareerSummary::Table& table = summary_.table;
    bool ok = true;
    double minutes = 0.0;
    for (std::int64_t i = 0; i < config_.matches; ++i) {
        clock->StartMatch(i);
        Time::Reset();
        CareerSummary::Match m;
        m.number = i + 1;
        m.day = clock->DayOf(i) + 1;
        NoteEquipment(m);
        const bool deathMatch = CareerPolicy::DeathMatchNext(i, LeaguesCompleted());
        {
            // The inner scope ends the session and then the world before the menu visit, so
            // neither outlives its match.
            World world;
            if (deathMatch) {
                DeathMatchSession::Config dm;
                dm.arena = MatchStart::DeathMatchArena(std::nullopt);
                dm.seconds = kDeathMatchSeconds;
                dm.seed = config_.seed;
                dm.ads = config_.ads;
                dm.skill = config_.skill;
                DeathMatchSession session(dm);
                ok = session.Run(world);
                const DeathMatchSummary& s = session.summary();
                m.mode = DeathMatchSession::kModeName;
                m.arena = s.arena;
                m.result = s.result;
                m.kills = s.player.kills;
                m.coinsPaid = s.payout.coinsPaid;
                m.seconds = s.simulatedSeconds;
                ++table.deathMatches;
            } else {
                // Read before the run, because a win can move the open zone on; the result is then
                // booked to the zone that was played.
                const MatchStart::LeaguePosition at = MatchStart::League(std::nullopt, std::nullopt);
                LeagueSession::Config run;
                run.league = at.league;
                run.zone = at.zone;
                run.seconds = kLeagueSeconds;
                run.seed = config_.seed;
                run.ads = config_.ads;
                run.skill = config_.skill;
                LeagueSession session(run);
                ok = session.Run(world);
                const LeagueSummary& s = session.summary();
                m.mode = LeagueSession::kModeName;
                m.league = at.league;
                m.zone = at.zone;
                m.result = s.result;
                m.kills = s.player.kills;
                m.coinsPaid = s.payout.coinsPaid;
                m.seconds = s.simulatedSeconds;
                if (at.league >= 0 && at.league < CareerSummary::kLeagues) {
                    // Zones lie league after league, five to each: league 1, zone 2 gives 1 * 5 +
                    // 2 = index 7.
                    CareerSummary::Zone& z =
                        table.zones[static_cast<size_t>(at.league * CareerSummary::kZonesPerLeague + at.zone)];
                    AddShares(z.weapons, session.tally().botsByWeapon);
                    AddShares(z.characters, session.tally().botsByCharacter);
                }
            }
        }
        if (!ok) {
            Log::Error(kCareerSessionLog, "career match " + std::to_string(m.number) + " could not be played");
            break;
        }
        // Added before the zone is updated, so minutesToClear includes the winning match.
        minutes += m.seconds / kSecondsPerMinute;
        m.balance = CurrencyManager::Instance().Coins();
        m.rank = SaturatingAdd(RankManager::Instance().Rank(), 1);
        // A death match leaves league at -1 and so touches no zone.
        if (m.league >= 0 && m.league < CareerSummary::kLeagues) {
            CareerSummary::Zone& z =
                table.zones[static_cast<size_t>(m.league * CareerSummary::kZonesPerLeague + m.zone)];
            ++z.attempts;
            if (m.result == LeagueSummary::kWon) {
                ++z.wins;
                // Only the first win is stored. After two losses and a win, attempts and
                // attemptsToClear are both 3; a later win raises attempts to 4 and leaves
                // attemptsToClear alone.
                if (!z.cleared()) {
                    z.attemptsToClear = z.attempts;
                    z.matchesToClear = m.number;
                    z.minutesToClear = minutes;
                    z.dayCleared = m.day;
                }
            }
        }
        // at the menu, at the moment the next match would start
        clock->StartMatch(i + 1);
        Time::Reset();
        // The last match gets this visit as well. m.balance and m.rank were taken before it, so
        // coins spent here first show in the next record's balance.
        m.after = CareerPolicy::BetweenMatches([] {
            const CareerMenuAdvert::Outcome watched = CareerMenuAdvert::Watch();
            return CareerPolicy::AdvertOutcome{watched.offered, watched.coins};
        });
        summary_.matches.push_back(m);
        // Called after the menu visit, so the record is complete. The reference points into the
        // vector and is only sure to hold until the next match is added.
        if (config_.onMatch) config_.onMatch(summary_.matches.back());
    }

    table.matches = static_cast<std::int64_t>(summary_.matches.size());
    table.minutes = minutes;
    table.days = summary_.matches.empty() ? 0 : summary_.matches.back().day;
    table.rank = SaturatingAdd(RankManager::Instance().Rank(), 1);
    table.coins = ledger->books();
    Services::SetAnalytics(untraced);
    Clock::SetSource(nullptr);
    summary_.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    return ok;
}

}  // namespace vd
