#pragma once
// The player's copies of the character and weapon records: which items are owned and at what
// upgrade level. It is the only writer of those records and saves the whole container after
// every change. It also picks bot equipment from the built-in catalogue by quality.
//
// The rules: an item is unlocked when the account rank is at least its record `rank`; buying
// is offered for an unlocked, unowned item of source Rank; upgrading for an owned, unlocked
// item with `lvl` <= MaxUpgradeLevel - 2. TryBuy and TryUpgrade apply them and do the whole
// action (coins spent with their item id, record changed and saved, quest counters); the bare
// changes (OpenCharacter, UpgradeWeapon, ...) check nothing.

#include <cstdint>
#include <string>
#include <string_view>

#include "combat/CharactersData.h"
#include "combat/WeaponsData.h"
#include "core/EnumHelper.h"
#include "core/Managers.h"

namespace vd {

class ArmoryManager {
public:
    static constexpr std::int32_t MaxUpgradeLevel = 30;  // highest level as shown (stored lvl 29)
    static constexpr const char* kBuyCategory = "buy";
    static constexpr const char* kUpgradeCategory = "upgrade";

    // What a buy or upgrade tap came to. Only Done changed anything.
    enum class Result : std::int32_t {
        Done = 0,
        NotEnoughCoins,  // the balance is below the price: the screen offers coins
        Locked,          // the account rank is below the item's rank
        AlreadyOwned,    // buying an item the player owns
        NotForSale,      // buying an item that comes only from the daily rewards or the first launch
        NotOwned,        // upgrading an item the player does not own
        MaxLevel,        // upgrading an item at the highest level
        UnknownItem,     // no record of that name among the player's records
    };

    // Loads the weapon records, then the character records (merging on a new app version).
    ArmoryManager();
    static ArmoryManager& Instance() { return Manager<ArmoryManager>::Instance(); }

    const WeaponsData& weaponsData() const { return weaponsData_; }
    const CharactersData& charactersData() const { return charactersData_; }

    // The first player record with this exact name, or none.
    const CharacterData* GetCharacterData(std::string_view name) const;
    const WeaponData* GetWeaponData(std::string_view name) const;

    // The selected records, read from "character" and "weapon". A stored name that names no
    // record falls back to "Warrior" / "Sword1", which is stored in its place.
    const CharacterData& SelectedCharacter();
    const WeaponData& SelectedWeapon();

    // True when an item of the player's records is unlocked by the record rank; used for locks.
    static bool IsUnlocked(std::int32_t itemRank, std::int32_t accountRank) { return accountRank >= itemRank; }
    // True while another upgrade is offered (stored lvl below the cap).
    static bool CanUpgrade(std::int32_t lvl) { return lvl <= MaxUpgradeLevel - 2; }

    // Changes; each ends by writing the whole container back.
    void OpenCharacter(const CharacterData& characterData);
    void OpenWeapon(const WeaponData& weaponData);
    void UpgradeCharacter(const CharacterData& characterData);
    void UpgradeWeapon(const WeaponData& weaponData);

    // The buy tap: checks ownership, source and rank, then the price against the balance;
    // spends the price ("buy", "skin/<tag>" or "weapon/<tag>") and marks the record owned.
    Result TryBuy(const CharacterData& item);
    Result TryBuy(const WeaponData& item);
    // The upgrade tap: checks ownership, rank and the level cap, then the upgrade price against
    // the balance; spends it ("upgrade", ".../<level shown after>"), raises the level and saves,
    // then counts the upgrade for the quests and checks their completion.
    Result TryUpgrade(const CharacterData& item);
    Result TryUpgrade(const WeaponData& item);
    // The price of the next upgrade of a record.
    static std::int32_t UpgradePrice(const CharacterData& item);
    static std::int32_t UpgradePrice(const WeaponData& item);

    // True when any weapon record, or else any character record, has `rank` equal to `rank`.
    bool HasNewItem(std::int32_t rank) const;

    // Death-match bot quality bands by the account rank (an upper bound despite the names).
    static Quality GetMinCharacterQuality();
    static Quality GetMinWeaponQuality();
    static Quality CharacterQualityForRank(std::int32_t rank);
    static Quality WeaponQualityForRank(std::int32_t rank);

    // A copy of a random built-in record of at most `quality`, or with min <= quality <= max,
    // so the levels a bot writes on it stay with that bot and never reach the catalogue. An
    // empty band draws from the whole catalogue (logged).
    static CharacterData GetCharacterDataByQuality(Quality quality);
    static CharacterData GetCharacterDataByQuality(Quality min, Quality max);
    static WeaponData GetWeaponDataByQuality(Quality quality);
    static WeaponData GetWeaponDataByQuality(Quality min, Quality max);

    // Coin-change item ids: "skin/<tag>", "weapon/<tag>", and with "/<level shown after>".
    static std::string BuyItemId(const CharacterData& item);
    static std::string BuyItemId(const WeaponData& item);
    static std::string UpgradeItemId(const CharacterData& item);
    static std::string UpgradeItemId(const WeaponData& item);

private:
    template <typename Record>
    Result Buy(const Record* record);
    template <typename Record>
    Result Upgrade(const Record* record);

    WeaponsData weaponsData_;
    CharactersData charactersData_;
};

template <>
struct EnumTable<ArmoryManager::Result> {
    using R = ArmoryManager::Result;
    static constexpr EnumEntry<R> entries[] = {
        {R::Done, "Done", ""},           {R::NotEnoughCoins, "NotEnoughCoins", ""}, {R::Locked, "Locked", ""},
        {R::AlreadyOwned, "AlreadyOwned", ""}, {R::NotForSale, "NotForSale", ""}, {R::NotOwned, "NotOwned", ""},
        {R::MaxLevel, "MaxLevel", ""},   {R::UnknownItem, "UnknownItem", ""},
    };
};

}  // namespace vd
