// Every arena layout the game ships keeps every rule, the navigation rules included.

#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "arena/layout/ArenaCatalog.h"
#include "arena/layout/ArenaLayoutLoader.h"
#include "content/FighterBody.h"
#include "content/PickupContent.h"
#include "core/Managers.h"
#include "core/Resources.h"
#include "progression/Localization.h"

namespace vd {
namespace {

// Joins the errors one per line, so a failed check shows all of them in its message.
std::string AllLines(const ArenaLayoutLoad& load) {
    std::string out;
    for (const auto& e : load.errors) out += e.Line() + "\n";
    return out;
}

TEST(ArenaValidation, CatalogueReadsCleanly) {
    Managers::ResetAll();
    const ArenaCatalog& catalog = ArenaCatalog::Instance();
    std::string lines;
    for (const auto& e : catalog.ContentErrors()) lines += e.Line() + "\n";
    EXPECT_TRUE(catalog.ContentErrors().empty()) << lines;
    // Fatal, because the later checks make little sense with the wrong number of zones.
    ASSERT_EQ(catalog.zoneCount(), 5);
    EXPECT_EQ(catalog.SceneNames().size(), 15u);
    // Zones are numbered from 1, hence the inclusive upper bound.
    for (int zone = 1; zone <= catalog.zoneCount(); ++zone) EXPECT_NE(catalog.ThemeOfZone(zone), nullptr) << zone;
}

// The arena rules and the content they stand for must agree: the templates a rune spot names
// exist, chests are placed with the chest template's size, and the fighter body reads cleanly.
TEST(ArenaValidation, ArenaRulesAgreeWithTheFighterAndPickupContent) {
    const ArenaCatalog& catalog = ArenaCatalog::Instance();
    const PickupContent pickups = PickupContent::Load();
    // Goes from catalogue to pickups only; the reverse is covered by ShippedPickups in
    // AbilityContentTest.
    for (const std::string& name : catalog.runeTemplates()) {
        bool found = false;
        for (const auto& rune : pickups.runes) found = found || rune.name == name;
        EXPECT_TRUE(found) << "rune template " << name << " is not in " << PickupContent::kResource;
    }
    EXPECT_EQ(catalog.props().chestSize, pickups.chestSize);

    EXPECT_TRUE(FighterBody::ShippedErrors().empty());
}

TEST(ArenaValidation, VendorAndThemeNamesAreTranslated) {
    const Localization& texts = Localization::Instance();
    std::vector<std::string> keys;
    for (const auto& theme : ArenaCatalog::Instance().themes()) keys.push_back(theme.nameKey);
    for (const std::string& name : ArenaCatalog::Instance().SceneNames()) {
        // Only the vendor names are needed here, so the load asks for the geometry checks instead
        // of the default set that KeepsEveryRule uses.
        const ArenaLayoutLoad load = ArenaLayoutLoader().Load(name, ArenaLayoutLoader::Checks::Geometry);
        if (!load.ok()) continue;  // reported by KeepsEveryRule
        for (const auto& vendor : load.layout->bonusStage.vendors) keys.push_back(vendor.nameKey);
    }
    for (const std::string& key : keys) {
        const auto row = texts.dictionary().find(key);
        // Fatal, because row is dereferenced next. The first missing key therefore ends the test,
        // while an empty text lets the loop go on.
        ASSERT_NE(row, texts.dictionary().end()) << key;
        const auto english = row->second.find("EN");
        ASSERT_NE(english, row->second.end()) << key;
        EXPECT_FALSE(english->second.empty()) << key;
    }
}

// Each arena name becomes a test of its own, so one broken layout does not hide the others.
class ShippedArena : public ::testing::TestWithParam<std::string> {};

TEST_P(ShippedArena, KeepsEveryRule) {
    const ArenaLayoutLoad load = ArenaLayoutLoader().Load(GetParam());
    EXPECT_TRUE(load.ok()) << AllLines(load);
}

// Called while GoogleTest registers its tests, before any test body runs, so the catalogue has to
// be readable without a fixture's help.
std::vector<std::string> ShippedNames() { return ArenaCatalog::Instance().SceneNames(); }

// The scene name becomes the test's suffix, as in KeepsEveryRule/Arena_2_3. GoogleTest accepts
// only letters, digits and underscores there and needs each name to be unique, so scene names must
// keep to that.
INSTANTIATE_TEST_SUITE_P(AllArenas, ShippedArena, ::testing::ValuesIn(ShippedNames()),
                         [](const ::testing::TestParamInfo<std::string>& p) { return p.param; });

}  // namespace
}  // namespace vd
