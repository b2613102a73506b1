#pragma once
// The player's copies of the character and weapon records: which items are owned and at what
// upgrade level. It is the only writer of those records and saves the whole container after
// every change. It also picks bot equipment from the built-in catalogue by quality.
//
// Callers check the rules (price, rank, ownership, level cap) before they call the changes:
// an item is unlocked when the account rank is at least its record `rank`; buying is offered
// for an unlocked, unowned item of source Rank; upgrading for an owned, unlocked item with
// `lvl` <= MaxUpgradeLevel - 2.

#include <cstdint>
#include <string>
#include <string_view>

#include "combat/CharactersData.h"
#include "combat/WeaponsData.h"
#include "core/Managers.h"

namespace vd {

class ArmoryManager {
public:
    static constexpr std::int32_t MaxUpgradeLevel = 30;  // highest level as shown (stored lvl 29)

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

    // True when any weapon record, or else any character record, has `rank` equal to `rank`.
    bool HasNewItem(std::int32_t rank) const;

    // Death-match bot quality bands by the account rank (an upper bound despite the names).
    static Quality GetMinCharacterQuality();
    static Quality GetMinWeaponQuality();
    static Quality CharacterQualityForRank(std::int32_t rank);
    static Quality WeaponQualityForRank(std::int32_t rank);

    // A random built-in record of at most `quality`, or with min <= quality <= max. The record
    // is the shared built-in one. An empty band draws from the whole catalogue (logged).
    static CharacterData& GetCharacterDataByQuality(Quality quality);
    static CharacterData& GetCharacterDataByQuality(Quality min, Quality max);
    static WeaponData& GetWeaponDataByQuality(Quality quality);
    static WeaponData& GetWeaponDataByQuality(Quality min, Quality max);

    // Coin-change item ids: "skin/<tag>", "weapon/<tag>", and with "/<level shown after>".
    static std::string BuyItemId(const CharacterData& item);
    static std::string BuyItemId(const WeaponData& item);
    static std::string UpgradeItemId(const CharacterData& item);
    static std::string UpgradeItemId(const WeaponData& item);

private:
    WeaponsData weaponsData_;
    CharactersData charactersData_;
};

}  // namespace vd
