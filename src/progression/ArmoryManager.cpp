/*
 * Runs purchases, upgrades and selection on the player's records, and draws bot equipment. A buy
 * or upgrade looks up the player's own record by name, then goes through one template shared by
 * characters and weapons, where small rule structs supply the calls that differ. The first failed
 * check returns before anything changes; after that the coins go first, then the record is changed
 * and saved, and an upgrade finally reaches the quests. Bot draws are static and read the built-in
 * catalogue, so the player's ownership and levels play no part in them.
 */
#include "progression/ArmoryManager.h"

#include <limits>
#include <type_traits>
#include <vector>

#include "combat/Stats.h"
#include "core/Format.h"
#include "core/Log.h"
#include "core/Random.h"
#include "progression/CurrencyManager.h"
#include "progression/Preferences.h"
#include "progression/QuestManager.h"
#include "progression/QuestStats.h"
#include "progression/RankManager.h"

namespace vd {
namespace {

constexpr const char* kArmoryManagerLog = "armory";
// Coin-change item ids of buying and upgrading: quality name, item name, level shown after.
constexpr const char* kSkinBuyId = "skin/{0:G}_{1}";
constexpr const char* kWeaponBuyId = "weapon/{0:G}_{1}";
constexpr const char* kSkinUpgradeId = "skin/{0:G}_{1}/{2}";
constexpr const char* kWeaponUpgradeId = "weapon/{0:G}_{1}/{2}";
constexpr std::int32_t kShownLevelOffset = 2;  // level shown after an upgrade = stored lvl before + 2

// Rank bands of death-match bots: below `belowRank` the band is `quality`; from the last
// band's rank on it is the top quality.
struct QualityBand {
    std::int32_t belowRank;
    Quality quality;
};
// Rows must stay in ascending order, since the first row whose limit is above the rank wins. Rank
// 0 gives Common, 1 to 8 Rare, 9 to 19 Epic, and 20 upwards Legend.
constexpr QualityBand kCharacterBands[] = {{1, Quality::Common}, {9, Quality::Rare}, {20, Quality::Epic}};
// Weapons step at other ranks: 0 and 1 give Common, 2 to 7 Rare, 8 to 13 Epic, and 14 upwards
// Legend.
constexpr QualityBand kWeaponBands[] = {{2, Quality::Common}, {8, Quality::Rare}, {14, Quality::Epic}};

template <size_t N>
Quality BandFor(const QualityBand (&bands)[N], std::int32_t rank) {
    for (const auto& b : bands) {
        if (rank < b.belowRank) return b.quality;
    }
    return Quality::Legend;
}

// Both ends are included. The test compares the numeric enum values, so it depends on the order of
// Quality; a min above max matches nothing.
bool InBand(Quality q, Quality min, Quality max) {
    const auto v = static_cast<std::int32_t>(q);
    return static_cast<std::int32_t>(min) <= v && v <= static_cast<std::int32_t>(max);
}

// A random built-in record with min <= quality <= max; the whole catalogue when none qualifies.
template <typename Record>
Record PickByQuality(const std::vector<Record>& records, Quality min, Quality max) {
    // Pointers avoid copying the candidates; the chosen record is copied once, on return.
    std::vector<const Record*> band;
    for (const auto& r : records) {
        if (InBand(r.quality, min, max)) band.push_back(&r);
    }
    if (band.empty()) {
        Log::Warn(kArmoryManagerLog, Format("no built-in item of quality {0:D}..{1:D}; drawing from all", min, max));
        for (const auto& r : records) band.push_back(&r);
    }
    // Index 0 stands in when the generator gives no index. The catalogue must hold at least one
    // record, as even the draw from all needs something to point at.
    return *band[Random::Engine().Index(band.size()).value_or(0)];
}

// The selected record named under a save key, with the fallback for a name that names none.
template <typename Record, typename Container, typename Store>
const Record& Selected(const Container& records, std::string stored, const char* fallbackName, Store store,
                       const Container& builtIn) {
    // Tried in order: the stored name, the fallback name, the first owned record, and last the
    // built-in item.
    if (const Record* r = records.Find(stored)) return *r;
    const Record* fallback = records.Find(fallbackName);
    if (!fallback) {
        for (const auto& r : records.data) {
            if (r.isOpened) {
                fallback = &r;
                break;
            }
        }
    }
    // Records so damaged that nothing is owned: the built-in starting item, not stored.
    if (!fallback) return *builtIn.Find(fallbackName);
    Log::Warn(kArmoryManagerLog, "selection \"" + stored + "\" names no record; using \"" + fallback->name + "\"");
    // Storing the replacement makes the next call find it directly, without repeating the search
    // and the warning.
    store(fallback->name);
    return *fallback;
}

// Marking an owned record again changes nothing. Should a name occur twice, both records are
// marked.
template <typename Container>
void SetOpened(Container& records, const std::string& name) {
    for (auto& r : records.data) {
        if (r.name == name) r.isOpened = true;
    }
}

// There is no cap here; the level limit is checked in Upgrade before this runs.
template <typename Container>
void RaiseLevel(Container& records, const std::string& name) {
    for (auto& r : records.data) {
        if (r.name == name) ++r.lvl;
    }
}

// What differs between characters and weapons in buying and upgrading.
struct CharacterRules {
    static const CharacterData* Find(const ArmoryManager& armory, const CharacterData& item) {
        return armory.GetCharacterData(item.name);
    }
    static void Open(ArmoryManager& armory, const CharacterData& item) { armory.OpenCharacter(item); }
    static void Upgrade(ArmoryManager& armory, const CharacterData& item) { armory.UpgradeCharacter(item); }
    // A pointer to member lets the shared Upgrade code raise the right counter without knowing the
    // item type.
    static std::int32_t QuestStats::*UpgradeCounter() { return &QuestStats::characterUpgrades; }
};

struct WeaponRules {
    static const WeaponData* Find(const ArmoryManager& armory, const WeaponData& item) {
        return armory.GetWeaponData(item.name);
    }
    static void Open(ArmoryManager& armory, const WeaponData& item) { armory.OpenWeapon(item); }
    static void Upgrade(ArmoryManager& armory, const WeaponData& item) { armory.UpgradeWeapon(item); }
    static std::int32_t QuestStats::*UpgradeCounter() { return &QuestStats::weaponUpgrades; }
};

// Any type other than CharacterData gets the weapon rules, so a third kind of item would need its
// own case here.
template <typename Record>
using RulesOf = std::conditional_t<std::is_same_v<Record, CharacterData>, CharacterRules, WeaponRules>;

template <typename Container>
bool AnyOfRank(const Container& records, std::int32_t rank) {
    for (const auto& r : records.data) {
        if (r.rank == rank) return true;
    }
    return false;
}

}  // namespace

ArmoryManager::ArmoryManager()
    : weaponsData_(Preferences::Instance().GetWeaponsData()),
      charactersData_(Preferences::Instance().GetCharactersData()) {}

const CharacterData* ArmoryManager::GetCharacterData(std::string_view name) const { return charactersData_.Find(name); }

const WeaponData* ArmoryManager::GetWeaponData(std::string_view name) const { return weaponsData_.Find(name); }

// The name is read from the preferences on each call, so a selection changed there takes effect at
// once. The record type is spelled out because it appears only in the return type and cannot be
// deduced.
const CharacterData& ArmoryManager::SelectedCharacter() {
    auto& prefs = Preferences::Instance();
    return Selected<CharacterData>(
        charactersData_, prefs.GetCharacter(), Preferences::kDefaultCharacter,
        [&](const std::string& name) { prefs.SetCharacter(name); }, CharactersData::InitialData());
}

const WeaponData& ArmoryManager::SelectedWeapon() {
    auto& prefs = Preferences::Instance();
    return Selected<WeaponData>(
        weaponsData_, prefs.GetWeapon(), Preferences::kDefaultWeapon,
        [&](const std::string& name) { prefs.SetWeapon(name); }, WeaponsData::InitialData());
}

// Just the name of the argument is used, so a copy with outdated fields does no harm to the stored
// record.
void ArmoryManager::OpenCharacter(const CharacterData& characterData) {
    SetOpened(charactersData_, std::string(characterData.name));
    Preferences::Instance().SetCharactersData(charactersData_);
}

void ArmoryManager::OpenWeapon(const WeaponData& weaponData) {
    SetOpened(weaponsData_, std::string(weaponData.name));
    Preferences::Instance().SetWeaponsData(weaponsData_);
}

void ArmoryManager::UpgradeCharacter(const CharacterData& characterData) {
    RaiseLevel(charactersData_, std::string(characterData.name));
    Preferences::Instance().SetCharactersData(charactersData_);
}

void ArmoryManager::UpgradeWeapon(const WeaponData& weaponData) {
    RaiseLevel(weaponsData_, std::string(weaponData.name));
    Preferences::Instance().SetWeaponsData(weaponsData_);
}

// The order of the checks decides the answer: an item that is both locked and too dear reports
// Locked, not NotEnoughCoins.
template <typename Record>
ArmoryManager::Result ArmoryManager::Buy(const Record* record) {
    if (!record) return Result::UnknownItem;
    if (record->isOpened) return Result::AlreadyOwned;
    if (record->source != ItemSource::Rank) return Result::NotForSale;
    if (!IsUnlocked(record->rank, RankManager::Instance().Rank())) return Result::Locked;
    CurrencyManager& currency = CurrencyManager::Instance();
    // SpendCoins does not compare the price with the balance, so this test must come before it. A
    // balance equal to the price is enough.
    if (currency.Coins() < record->price) return Result::NotEnoughCoins;
    currency.SpendCoins(record->price, kBuyCategory, BuyItemId(*record));
    RulesOf<Record>::Open(*this, *record);
    return Result::Done;
}

template <typename Record>
ArmoryManager::Result ArmoryManager::Upgrade(const Record* record) {
    if (!record) return Result::UnknownItem;
    if (!record->isOpened) return Result::NotOwned;
    if (!IsUnlocked(record->rank, RankManager::Instance().Rank())) return Result::Locked;
    // Stored level 28 is the last one accepted: it rises to 29, shown as 30, and the next attempt
    // reports MaxLevel.
    if (!CanUpgrade(record->lvl)) return Result::MaxLevel;
    CurrencyManager& currency = CurrencyManager::Instance();
    // Worked out once, before the level rises, so the amount checked is the amount spent.
    const std::int32_t price = UpgradePrice(*record);
    if (currency.Coins() < price) return Result::NotEnoughCoins;
    // The item id names the level shown after the upgrade, so it is formed before it.
    currency.SpendCoins(price, kUpgradeCategory, UpgradeItemId(*record));
    RulesOf<Record>::Upgrade(*this, *record);
    QuestManager& quests = QuestManager::Instance();
    std::int32_t& counter = quests.GetQuestStats().*RulesOf<Record>::UpgradeCounter();
    // The counter stops at the 32-bit maximum instead of overflowing.
    if (counter < std::numeric_limits<std::int32_t>::max()) ++counter;
    // Runs after the counter is raised, so a quest completed by this very upgrade is noticed now.
    quests.CheckQuestsCompletion();
    return Result::Done;
}

// The screens hand in a record they show (the player's own or a copy): the player's record of
// that name is the one changed.
ArmoryManager::Result ArmoryManager::TryBuy(const CharacterData& item) { return Buy(CharacterRules::Find(*this, item)); }
ArmoryManager::Result ArmoryManager::TryBuy(const WeaponData& item) { return Buy(WeaponRules::Find(*this, item)); }
ArmoryManager::Result ArmoryManager::TryUpgrade(const CharacterData& item) {
    return Upgrade(CharacterRules::Find(*this, item));
}
ArmoryManager::Result ArmoryManager::TryUpgrade(const WeaponData& item) { return Upgrade(WeaponRules::Find(*this, item)); }

std::int32_t ArmoryManager::UpgradePrice(const CharacterData& item) { return Stats::CharacterUpgradePrice(item); }
std::int32_t ArmoryManager::UpgradePrice(const WeaponData& item) { return Stats::WeaponUpgradePrice(item); }

// The match is exact and ignores ownership: with items of ranks 3 and 5, rank 4 gives false.
bool ArmoryManager::HasNewItem(std::int32_t rank) const {
    return AnyOfRank(weaponsData_, rank) || AnyOfRank(charactersData_, rank);
}

Quality ArmoryManager::CharacterQualityForRank(std::int32_t rank) { return BandFor(kCharacterBands, rank); }
Quality ArmoryManager::WeaponQualityForRank(std::int32_t rank) { return BandFor(kWeaponBands, rank); }
Quality ArmoryManager::GetMinCharacterQuality() { return CharacterQualityForRank(RankManager::Instance().Rank()); }
Quality ArmoryManager::GetMinWeaponQuality() { return WeaponQualityForRank(RankManager::Instance().Rank()); }

// The quality is a ceiling, not an exact match: asking for Epic can also bring a Common record.
CharacterData ArmoryManager::GetCharacterDataByQuality(Quality quality) {
    return GetCharacterDataByQuality(Quality::Common, quality);
}
CharacterData ArmoryManager::GetCharacterDataByQuality(Quality min, Quality max) {
    return PickByQuality(CharactersData::InitialData().data, min, max);
}
WeaponData ArmoryManager::GetWeaponDataByQuality(Quality quality) {
    return GetWeaponDataByQuality(Quality::Common, quality);
}
WeaponData ArmoryManager::GetWeaponDataByQuality(Quality min, Quality max) {
    return PickByQuality(WeaponsData::InitialData().data, min, max);
}

std::string ArmoryManager::BuyItemId(const CharacterData& item) { return Format(kSkinBuyId, item.quality, item.name); }
std::string ArmoryManager::BuyItemId(const WeaponData& item) { return Format(kWeaponBuyId, item.quality, item.name); }
// Must be called before the level is raised: stored level 0 is shown as 1, and its upgrade is
// reported with level 2. The sum is made in 64 bits so that a huge stored level cannot overflow.
std::string ArmoryManager::UpgradeItemId(const CharacterData& item) {
    return Format(kSkinUpgradeId, item.quality, item.name, static_cast<std::int64_t>(item.lvl) + kShownLevelOffset);
}
std::string ArmoryManager::UpgradeItemId(const WeaponData& item) {
    return Format(kWeaponUpgradeId, item.quality, item.name, static_cast<std::int64_t>(item.lvl) + kShownLevelOffset);
}

}  // namespace vd
