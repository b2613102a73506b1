#pragma once
// The daily reward: a cycle of five rewards, one collectable per due time. Coins on most
// days; the character "Barbarian" on the second day and the weapon "Axe1" on the fourth while
// the player does not own them. A reward falls due at 09:00 local time on the day after the
// last collection, and is offered only once the player has played a death match.
//
// Stores "reward_day" (rewards collected, never reset), "reward_timeline" (the current cycle)
// and "reward_date" (the next due time). A damaged save stays safe: a negative "reward_day"
// still gives a cycle position 0..4, and a timeline that is not five entries is rebuilt.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "combat/CharacterData.h"
#include "combat/WeaponData.h"
#include "core/Managers.h"

namespace vd {

class DailyRewardManager {
public:
    static constexpr int kCycleLength = 5;  // rewards per cycle
    // Coins per cycle position.
    static constexpr std::array<std::int32_t, kCycleLength> coins = {250, 500, 750, 1000, 1500};
    // Candidates for the item positions, first unowned one wins.
    static constexpr std::array<std::string_view, 1> characters = {"Barbarian"};
    static constexpr std::array<std::string_view, 1> weapons = {"Axe1"};
    static constexpr int kCharacterPosition = 1;  // cycle position of the character reward
    static constexpr int kWeaponPosition = 3;     // cycle position of the weapon reward

    static constexpr std::string_view kEvent = "daily_login";
    static constexpr std::string_view kCoinsEventName = "soft_currency";  // "name" of a coin reward
    static constexpr std::string_view kRewardCategory = "reward";
    static constexpr std::string_view kRewardItemIdFormat = "daily_login/{0}";

    // Reads "reward_day"; mid-cycle it reads the stored timeline, at a cycle start it builds one
    // (and it builds one again whenever a collection completes a cycle).
    DailyRewardManager();
    static DailyRewardManager& Instance() { return Manager<DailyRewardManager>::Instance(); }

    // The reward is due ("reward_date" reached) and a death match has been played.
    bool ShouldDisplayReward() const;
    // Coins of a cycle day (taken mod 5).
    static std::int32_t GetCoinsReward(std::int32_t day);
    // The player's record handed out on a cycle day (taken mod 5), or none for coins.
    const CharacterData* GetCharacterReward(std::int32_t day) const;
    const WeaponData* GetWeaponReward(std::int32_t day) const;

    // Rewards collected so far, as stored.
    std::int32_t Day() const { return day_; }
    // Today's place in the cycle, 0..4.
    std::int32_t Position() const { return PositionOf(day_); }
    // The current cycle: coin amounts as decimal text or item names.
    const std::vector<std::string>& Timeline() const { return timeline_; }

    // Hands out today's reward, reports "daily_login", moves the due time to 09:00 tomorrow
    // and schedules the reminders. The collection that ends a cycle builds the next cycle's
    // timeline at once.
    void Collect();

    static std::int32_t PositionOf(std::int32_t day);

private:
    void BuildTimeline();
    const std::string& EntryOf(std::int32_t day) const { return timeline_[static_cast<size_t>(PositionOf(day))]; }

    std::int32_t day_ = 0;
    std::vector<std::string> timeline_;
};

}  // namespace vd
