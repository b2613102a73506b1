/*
 * Runs the daily reward cycle as a list of strings, in which an entry is either a coin amount or
 * an item name. Nothing marks which kind an entry is: Collect looks the text up as a character,
 * then as a weapon, and pays coins when neither lookup finds a record. The day counter only grows,
 * and its remainder picks the entry. Each timeline is saved as soon as it is built, so a restart
 * in the middle of a cycle goes on with the same list.
 */
#include "progression/DailyRewardManager.h"

#include <algorithm>
#include <limits>

#include "combat/ItemTag.h"
#include "core/Analytics.h"
#include "core/Clock.h"
#include "core/Format.h"
#include "core/Log.h"
#include "core/Services.h"
#include "progression/ArmoryManager.h"
#include "progression/CurrencyManager.h"
#include "progression/NotificationsManager.h"
#include "progression/Preferences.h"
#include "progression/RankManager.h"

namespace vd {
namespace {

constexpr std::string_view kDailyRewardManagerLog = "daily_reward";
constexpr std::int64_t kItemValue = 1;  // the "value" reported for an item reward

}  // namespace

DailyRewardManager::DailyRewardManager() : day_(Preferences::Instance().GetRewardDay()) {
    // At position 0 nothing of the cycle has been handed out, so a fresh list built from current
    // ownership can replace the stored one. Further in, the stored list is kept as long as its
    // length fits.
    if (Position() != 0) {
        timeline_ = Preferences::Instance().GetRewardTimeline();
        if (timeline_.size() == static_cast<size_t>(kCycleLength)) return;
        Log::Warn(kDailyRewardManagerLog, Format("the stored reward cycle holds {0} entries, not {1}; building a new one",
                                       timeline_.size(), kCycleLength));
    }
    BuildTimeline();
}

void DailyRewardManager::BuildTimeline() {
    timeline_.clear();
    // Coins fill all five positions first, so a position whose item is already owned keeps its
    // amount: 500 at position 1, 1000 at position 3.
    for (std::int32_t amount : coins) timeline_.push_back(std::to_string(amount));
    const ArmoryManager& armory = ArmoryManager::Instance();
    const auto character = std::find_if(characters.begin(), characters.end(), [&](std::string_view name) {
        const CharacterData* record = armory.GetCharacterData(name);
        return record && !record->isOpened;
    });
    if (character != characters.end()) timeline_[kCharacterPosition] = std::string(*character);
    const auto weapon = std::find_if(weapons.begin(), weapons.end(), [&](std::string_view name) {
        const WeaponData* record = armory.GetWeaponData(name);
        return record && !record->isOpened;
    });
    if (weapon != weapons.end()) timeline_[kWeaponPosition] = std::string(*weapon);
    Preferences::Instance().SetRewardTimeline(timeline_);
}

bool DailyRewardManager::ShouldDisplayReward() const {
    const Preferences& prefs = Preferences::Instance();
    return Clock::LocalNow() >= prefs.GetRewardDate() && prefs.GetDeathMatchCount() > 0;
}

std::int32_t DailyRewardManager::PositionOf(std::int32_t day) {
    // The second step lifts a negative remainder into range: day -1 gives -1, then 4, then 4,
    // while day 7 gives 2, then 7, then 2.
    return ((day % kCycleLength) + kCycleLength) % kCycleLength;
}

std::int32_t DailyRewardManager::GetCoinsReward(std::int32_t day) { return coins[static_cast<size_t>(PositionOf(day))]; }

const CharacterData* DailyRewardManager::GetCharacterReward(std::int32_t day) const {
    // For a coin day this looks up text such as "250", so no catalogue item may have a plain coin
    // amount as its name.
    return ArmoryManager::Instance().GetCharacterData(EntryOf(day));
}

const WeaponData* DailyRewardManager::GetWeaponReward(std::int32_t day) const {
    return ArmoryManager::Instance().GetWeaponData(EntryOf(day));
}

void DailyRewardManager::Collect() {
    // The position is taken before day_ advances, so the lookups, the payment and its item id all
    // refer to the same reward.
    const std::int32_t p = Position();
    const CharacterData* character = GetCharacterReward(p);
    const WeaponData* weapon = GetWeaponReward(p);

    std::string name;
    std::int64_t value = 0;
    if (character) {
        name = ItemTag::Numeric(*character);
        value = kItemValue;
        ArmoryManager::Instance().OpenCharacter(*character);
    } else if (weapon) {
        name = ItemTag::Numeric(*weapon);
        value = kItemValue;
        ArmoryManager::Instance().OpenWeapon(*weapon);
    } else {
        name = std::string(kCoinsEventName);
        value = GetCoinsReward(p);
        // The amount comes from the coins table and not from the timeline text, so an entry at
        // position 1 that matches no item pays 500.
        CurrencyManager::Instance().AddCoins(GetCoinsReward(p), kRewardCategory, Format(kRewardItemIdFormat, p));
    }

    AnalyticsEvent event{std::string(kEvent), {}};
    // "number" is the count before this collection, so the very first reward reports 0.
    event.Add("name", name)
        .Add("value", value)
        .Add("number", static_cast<std::int64_t>(day_))
        .Add("account_level", static_cast<std::int64_t>(RankManager::Instance().Rank()) + 1);
    Services::AnalyticsService().Report(event);

    Preferences& prefs = Preferences::Instance();
    // A damaged save at the 32-bit limit stays there rather than wrapping round.
    if (day_ < std::numeric_limits<std::int32_t>::max()) ++day_;
    prefs.SetRewardDay(day_);
    // A cycle that wraps while the game runs starts afresh, so an item owned by now is not
    // offered (and paid as nothing) again.
    if (Position() == 0) BuildTimeline();
    // One due time serves both the stored date and the reminder, so the two cannot disagree.
    const LocalDateTime next = NineOClockNextDay(Clock::LocalNow());
    prefs.SetRewardDate(next);
    NotificationsManager::Instance().SendRewardNotification(next);
}

}  // namespace vd
