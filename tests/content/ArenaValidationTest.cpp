// Every arena layout the game ships keeps every rule, the navigation rules included.

#include <gtest/gtest.h>

#include <string>

#include "arena/layout/ArenaCatalog.h"
#include "arena/layout/ArenaLayoutLoader.h"
#include "core/Managers.h"

namespace vd {
namespace {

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
    ASSERT_EQ(catalog.zoneCount(), 5);
    EXPECT_EQ(catalog.SceneNames().size(), 15u);
    for (int zone = 1; zone <= catalog.zoneCount(); ++zone) EXPECT_NE(catalog.ThemeOfZone(zone), nullptr) << zone;
}

class ShippedArena : public ::testing::TestWithParam<std::string> {};

TEST_P(ShippedArena, KeepsEveryRule) {
    const ArenaLayoutLoad load = ArenaLayoutLoader().Load(GetParam());
    EXPECT_TRUE(load.ok()) << AllLines(load);
}

std::vector<std::string> ShippedNames() { return ArenaCatalog::Instance().SceneNames(); }

INSTANTIATE_TEST_SUITE_P(AllArenas, ShippedArena, ::testing::ValuesIn(ShippedNames()),
                         [](const ::testing::TestParamInfo<std::string>& p) { return p.param; });

}  // namespace
}  // namespace vd
