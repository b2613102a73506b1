/*
 * Builds item tags by formatting quality and name, with one overload for characters and one for
 * weapons.
 */
#include "combat/ItemTag.h"

#include "core/Format.h"

namespace vd {
namespace {

// "G" writes the quality's name and "D" its number, so the Barbarian gives "Rare_Barbarian" or
// "1_Barbarian".
constexpr const char* kTagFormat = "{0:G}_{1}";
constexpr const char* kNumericTagFormat = "{0:D}_{1}";

}  // namespace

std::string ItemTag::Of(const CharacterData& item) { return Format(kTagFormat, item.quality, item.name); }
std::string ItemTag::Of(const WeaponData& item) { return Format(kTagFormat, item.quality, item.name); }
std::string ItemTag::Numeric(const CharacterData& item) { return Format(kNumericTagFormat, item.quality, item.name); }
std::string ItemTag::Numeric(const WeaponData& item) { return Format(kNumericTagFormat, item.quality, item.name); }

}  // namespace vd
