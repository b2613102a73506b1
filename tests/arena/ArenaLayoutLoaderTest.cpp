// The arena loader refuses files that break a rule, naming the file, the field and the rule in
// one line, and returns no layout for them.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "arena/layout/ArenaLayoutCache.h"
#include "arena/layout/ArenaLayoutLoader.h"
#include "arena/layout/LayoutError.h"
#include "arena/ArenaLayoutFixture.h"
#include "content/FighterBody.h"
#include "core/Resources.h"

namespace vd {
namespace {

using nlohmann::json;
using test::ValidLayout;

// Writes arena JSON into a scratch folder, loads it and checks either the parsed layout or the one
// error line that comes back. The base fixture owns the folder. The broken-layout tests derive
// from it and run one edit of the valid fixture per table entry, while other tests feed in files
// that are absent, unparsable or oversized. The cache test points the assets folder at the scratch
// folder, so loads by arena name find its own files there.
class ArenaLayoutLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name keeps the folders of different tests apart. A parameterised test's name
        // contains a slash and its index, so this can be a nested path, which is why
        // create_directories is used below.
        dir_ = std::filesystem::temp_directory_path() /
               ("vd_arena_loader_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // An aborted run never reaches TearDown, so files it left behind are cleared before this
        // test relies on some being absent.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::filesystem::path Write(const std::string& text, const std::string& name = "Arena_1_1") {
        // The file name matters: the loaded layout is named after it, and the case with another
        // zone's theme expects this default name to count as a zone 1 arena.
        const auto path = dir_ / (name + ".json");
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before a caller loads it.
        std::ofstream(path) << text;
        return path;
    }

    std::filesystem::path dir_;
};

TEST_F(ArenaLayoutLoaderTest, ValidFixtureLoadsWithEveryField) {
    const auto load = ArenaLayoutLoader().LoadFile(Write(ValidLayout().dump()));
    // A fatal assertion, because the next line dereferences the optional layout.
    ASSERT_TRUE(load.ok()) << load.ErrorLine();
    const ArenaLayout& layout = *load.layout;
    EXPECT_EQ(layout.name, "Arena_1_1");
    EXPECT_EQ(layout.theme, "shambles");
    EXPECT_EQ(layout.spawnPoints.size(), 16u);
    // The fixture pushes its points in pairs, x = -4 then x = 4, for z = -28, -20 and so on up to
    // 28. Index 1 is therefore the second point of the first pair.
    EXPECT_EQ(layout.spawnPoints[1], glm::vec3(4, 0, -28));
    ASSERT_EQ(layout.runeSpots.size(), 1u);
    EXPECT_EQ(layout.runeSpots[0].templates, (std::vector<std::string>{"DamageRune", "HasteRune"}));
    ASSERT_EQ(layout.chests.size(), 2u);
    EXPECT_FLOAT_EQ(layout.chests[1].yaw, 90.0f);
    EXPECT_FLOAT_EQ(layout.safeZone.radius, 40.0f);
    ASSERT_EQ(layout.bonusStage.vendors.size(), 2u);
    EXPECT_EQ(layout.bonusStage.vendors[1].type, VendorKind::Heal);
    EXPECT_EQ(layout.bonusStage.vendors[0].nameKey, "vendor_perk_name");
    EXPECT_TRUE(layout.bonusStage.hasSpawn);
    EXPECT_EQ(layout.bonusStage.portal, glm::vec3(0, 0, 53));
    EXPECT_FLOAT_EQ(layout.camera.pitch, 55.5f);
}

// One way to break the fixture: breakIt edits a fresh copy of the valid document in place, and the
// error line must then start with field and rule.
struct BrokenCase {
    const char* what;
    std::function<void(json&)> breakIt;
    const char* field;  // the field the error names ("" for the whole file)
    const char* rule;   // how the rule's text starts
};

// Joining the file fixture with the parameter interface gives each case both the scratch folder
// with Write and its own GetParam.
class BrokenLayout : public ArenaLayoutLoaderTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenLayout, IsRefusedWithOneLineNamingFileFieldAndRule) {
    json doc = ValidLayout();
    GetParam().breakIt(doc);
    const auto path = Write(doc.dump());
    // The check level is named explicitly, so these cases don't depend on LoadFile's default.
    const auto load = ArenaLayoutLoader().LoadFile(path, ArenaLayoutLoader::Checks::Geometry);
    ASSERT_FALSE(load.ok()) << GetParam().what;
    EXPECT_FALSE(load.layout.has_value());
    const std::string line = load.ErrorLine();
    EXPECT_EQ(line.find('\n'), std::string::npos);
    const std::string field = GetParam().field;
    // Only the start of the line is compared, so a rule may end in details the table leaves out,
    // such as the position after "hides a fighter at". An empty field would drop its part and the
    // colon after it.
    const std::string head = LayoutError::FileLabel(path) + ": " + (field.empty() ? "" : field + ": ") + GetParam().rule;
    EXPECT_EQ(line.substr(0, head.size()), head) << GetParam().what << "\n got: " << line;
}

// Indices and distances follow from the fixture, so moving its points means reworking these
// entries. Spawn point 4 is (-4, 0, -12), so moving point 5 to z = -11.2 leaves 0.80 m between
// them. The floor ends at x = 7, yet x = 6.8 is refused: a centre needs some margin to the edge. A
// bonus floor centred at z = 37.5 and 10 m deep starts at 32.5, 0.50 m past the arena's end at 32.
// That edit also leaves the stage's spawn and portal beyond its floor, so the gap must be the
// error reported first.
const BrokenCase kBrokenCases[] = {
    {"too few spawn points", [](json& d) { d["spawnPoints"].erase(15); }, "spawnPoints",
     "15 spawn points, at least 16 needed"},
    {"spawn point inside the crate", [](json& d) { d["spawnPoints"][4] = {0.5, 0, 0.8}; }, "spawnPoints[4]",
     "inside wall walls[0]"},
    {"spawn points overlapping", [](json& d) { d["spawnPoints"][5] = {-4, 0, -11.2}; }, "spawnPoints[5]",
     "0.80 m from spawnPoints[4], fighters need 1.00 m"},
    {"spawn point off the floor", [](json& d) { d["spawnPoints"][3] = {20, 0, 0}; }, "spawnPoints[3]",
     "not on the arena floor"},
    {"spawn point at the floor's very edge", [](json& d) { d["spawnPoints"][3] = {6.8, 0, -20}; }, "spawnPoints[3]",
     "not on the arena floor"},
    {"spawn point on the bonus stage", [](json& d) { d["spawnPoints"][3] = {-3, 0, 48}; }, "spawnPoints[3]",
     "on the bonus stage, not in the arena"},
    {"spawn point inside a chest", [](json& d) { d["spawnPoints"][6] = {0.6, 0, 6}; }, "spawnPoints[6]",
     "inside chest chests[0]"},
    {"spawn point on the rune spot", [](json& d) { d["spawnPoints"][6] = {0.5, 0, -6}; }, "spawnPoints[6]",
     "on rune spot runeSpots[0]"},
    {"spawn point outside the safe zone", [](json& d) { d["safeZone"]["radius"] = 20; }, "spawnPoints[0]",
     "outside the safe zone (radius 20.00 m)"},
    {"every spawn point in view",
     [](json& d) {
         // Emptying the array first keeps the count at exactly 16, so the rule on too few points
         // stays satisfied.
         d["spawnPoints"] = json::array();
         // Lays out a 4 by 4 grid, x from -3 to 3 and z from -24 to -18. Entry 5 gives (-1, 0,
         // -22). The 2 m spacing respects the 1.00 m fighters need, leaving the view rule as the
         // one broken.
         for (int i = 0; i < 16; ++i) d["spawnPoints"].push_back({-3 + 2 * (i % 4), 0, -24 + 2 * (i / 4)});
     },
     "spawnPoints", "only 0 lie outside the camera's view from spawnPoints[0], at least 4 needed"},
    {"camera looking away from the fighter", [](json& d) { d["camera"]["pitch"] = 10; }, "camera",
     "the fighter at spawnPoints[0] is out of the camera's view"},
    {"no bonus stage spawn", [](json& d) { d["bonusStage"].erase("spawn"); }, "bonusStage.spawn", "missing"},
    {"bonus stage touching the arena",
     [](json& d) { d["bonusStage"]["floors"][0]["center"] = {0, -0.25, 37.5}; }, "bonusStage.floors[0]",
     "0.50 m from floors[0], the bonus stage must stand at least 1.00 m apart"},
    {"no heal vendor", [](json& d) { d["bonusStage"]["vendors"][1]["type"] = "perk"; }, "bonusStage.vendors",
     "needs exactly one perk vendor, has 2"},
    {"vendor without a name", [](json& d) { d["bonusStage"]["vendors"][0]["nameKey"] = ""; },
     "bonusStage.vendors[0].nameKey", "must not be empty"},
    {"unknown vendor type", [](json& d) { d["bonusStage"]["vendors"][0]["type"] = "smith"; },
     "bonusStage.vendors[0].type", "must be \"perk\" or \"heal\", not \"smith\""},
    {"portal under the landing player", [](json& d) { d["bonusStage"]["portal"] = {0, 0, 48}; }, "bonusStage.portal",
     "the player would land in it"},
    {"unknown rune template", [](json& d) { d["runeSpots"][0]["templates"][1] = "GoldRune"; },
     "runeSpots[0].templates[1]", "unknown rune template \"GoldRune\""},
    {"rune spot without templates", [](json& d) { d["runeSpots"][0]["templates"] = json::array(); },
     "runeSpots[0].templates", "names no rune template"},
    {"rune spot inside the crate", [](json& d) { d["runeSpots"][0]["position"] = {0, 0, 0}; },
     "runeSpots[0].position", "inside wall walls[0]"},
    {"one chest only", [](json& d) { d["chests"].erase(1); }, "chests", "1 chests, 2 to 4 allowed"},
    {"chest in the crate", [](json& d) { d["chests"][0]["position"] = {0, 0, 1.2}; }, "chests[0].position",
     "inside wall walls[0]"},
    {"tall wall hiding fighters, not see-through",
     [](json& d) { d["walls"].push_back({{"center", {0, 1.5, -16}}, {"size", {6, 3, 1}}}); }, "walls[1]",
     "hides a fighter at"},
    {"see-through wall that hides nobody", [](json& d) { d["walls"][0]["seeThrough"] = true; }, "walls[0]",
     "seeThrough but never hides a fighter from the camera"},
    {"theme of another zone", [](json& d) { d["theme"] = "tundra"; }, "theme",
     "\"tundra\" dresses zone 2, this is a zone 1 arena (use \"shambles\")"},
    {"unknown theme", [](json& d) { d["theme"] = "jungle"; }, "theme", "unknown theme \"jungle\""},
    {"misspelt field", [](json& d) { d["walls"][0]["seethrough"] = true; }, "walls[0].seethrough", "unknown field"},
    {"missing safe zone", [](json& d) { d.erase("safeZone"); }, "safeZone", "missing"},
    {"point with two numbers", [](json& d) { d["spawnPoints"][2] = {1, 2}; }, "spawnPoints[2]",
     "must be an array of 3 numbers"},
    {"flat wall", [](json& d) { d["walls"][0]["size"] = {2, 0, 2}; }, "walls[0].size",
     "every extent must be above 0"},
    {"too few border pieces", [](json& d) { d["safeZone"]["borderSegments"] = 4; }, "safeZone.borderSegments",
     "4 segments, at least 8 needed"},
    // Numbers beyond what an arena can hold are refused with the allowed range, before any
    // check samples the area they span.
    {"point far beyond the arena", [](json& d) { d["spawnPoints"][2] = {1.4e117, 0, 0}; }, "spawnPoints[2]",
     "must be an array of 3 numbers from -1000 to 1000"},
    {"wall ten thousand kilometres long", [](json& d) { d["walls"][0]["size"] = {1e7, 1, 2}; }, "walls[0].size",
     "must be an array of 3 numbers from -1000 to 1000"},
    {"pitch beyond the float range", [](json& d) { d["camera"]["pitch"] = 1e300; }, "camera.pitch",
     "must be a number from -1000 to 1000"},
    {"border pieces beyond 32 bits", [](json& d) { d["safeZone"]["borderSegments"] = 3000000000LL; },
     "safeZone.borderSegments", "must be a whole number from -1000 to 1000"},
};

// No name generator is given, so tests are numbered by table position. The what text in the
// failure messages tells which case broke.
INSTANTIATE_TEST_SUITE_P(Rules, BrokenLayout, ::testing::ValuesIn(kBrokenCases));

// The placement checks sample around every wall; the largest wall a file may hold is checked in
// a bounded number of samples (the step widens), where it once took seconds or never ended.
TEST_F(ArenaLayoutLoaderTest, LargestAllowedWallIsCheckedWithBoundedSampling) {
    json doc = ValidLayout();
    // A size of 999 stays just under the limit of 1000. Turned by 30 degrees, the wall reaches
    // about 682 m from its centre along z, to roughly z = -218, well clear of the arena's edge at
    // z = -32, so the layout must still pass.
    doc["walls"].push_back({{"center", {0, 1, -900}}, {"size", {999, 2, 999}}, {"yaw", 30}});
    const auto load = ArenaLayoutLoader().LoadFile(Write(doc.dump()), ArenaLayoutLoader::Checks::Geometry);
    EXPECT_TRUE(load.ok()) << load.ErrorLine();
}

TEST_F(ArenaLayoutLoaderTest, FilesThatCannotBeReadAreReportedAsSuch) {
    const ArenaLayoutLoader loader;
    const auto missing = dir_ / "Arena_1_2.json";
    EXPECT_EQ(loader.LoadFile(missing).ErrorLine(), LayoutError::FileLabel(missing) + ": missing");

    // A folder with a file's name exists but holds no text, so it must be told apart from a
    // missing file.
    const auto folder = dir_ / "Arena_1_3.json";
    std::filesystem::create_directories(folder);
    EXPECT_EQ(loader.LoadFile(folder).ErrorLine(), LayoutError::FileLabel(folder) + ": unreadable");

    const auto broken = Write("{\"theme\": \"shambles\",", "Arena_2_1");
    // rfind with position 0 can match only at the start, so a result of 0 means the line begins
    // with this text. The parser's own wording after the bracket is left open.
    EXPECT_EQ(loader.LoadFile(broken).ErrorLine().rfind(LayoutError::FileLabel(broken) + ": not valid JSON (", 0), 0u);
    EXPECT_NE(loader.LoadFile(broken).ErrorLine().find("line 1"), std::string::npos);
    EXPECT_EQ(loader.LoadFile(broken).ErrorLine().find('\n'), std::string::npos);

    // A number beyond the double range cannot even be parsed: the line names its field.
    json doc = ValidLayout();
    // A json value can't hold 1e400 as a number, so 12345 serves as a marker that is swapped in
    // the dumped text. It must not occur elsewhere in the document, since only the first match is
    // replaced.
    doc["walls"][0]["size"] = {2, 12345, 2};
    std::string text = doc.dump();
    text.replace(text.find("12345"), 5, "1e400");
    const auto overflow = Write(text, "Arena_3_1");
    EXPECT_EQ(loader.LoadFile(overflow).ErrorLine().rfind(LayoutError::FileLabel(overflow) + ": walls[0].size[1]: not valid JSON (number overflow", 0), 0u)
        << loader.LoadFile(overflow).ErrorLine();

    // An empty file exists and can be read, so it counts as invalid JSON rather than as missing or
    // unreadable.
    const auto empty = Write("", "Arena_2_2");
    EXPECT_EQ(loader.LoadFile(empty).ErrorLine().rfind(LayoutError::FileLabel(empty) + ": not valid JSON (", 0), 0u);

    EXPECT_FALSE(loader.Load("../settings").ok());
}

// A second load of an arena whose file did not change gets the first load's outcome back (the
// same layout and navigation mesh); an edited file is checked again, and a broken one is never
// kept as if it were sound.
TEST_F(ArenaLayoutLoaderTest, TheCacheChecksEachArenaOncePerFileText) {
    // the shipped catalogue and body, read before the assets folder moves
    ArenaCatalog::Instance();
    FighterBody::Shipped();
    // Scope guard: a failed ASSERT returns early from the test, and the destructor still puts the
    // shipped assets folder back for the tests that follow.
    struct Moved {
        explicit Moved(const std::filesystem::path& dir) { Resources::SetAssetsDir(dir); }
        ~Moved() { Resources::SetAssetsDir(shipped); }
        // Member initialisers run before the constructor's body, so this captures the old folder
        // before SetAssetsDir replaces it.
        std::filesystem::path shipped = Resources::AssetsDir();
    };
    std::filesystem::create_directories(dir_ / "arenas");
    const Moved moved(dir_);
    const auto write = [&](const std::string& text) { std::ofstream(dir_ / "arenas" / "Arena_1_1.json") << text; };
    ArenaLayoutCache cache;

    json doc = ValidLayout();
    write(doc.dump());
    const auto first = cache.Load("Arena_1_1");
    const auto again = cache.Load("Arena_1_1");
    ASSERT_TRUE(first->ok()) << first->ErrorLine();
    // Compares the returned handles themselves, not their contents: the second call must hand back
    // the very same outcome.
    EXPECT_EQ(again, first);
    EXPECT_NE(first->navMesh, nullptr);
    EXPECT_EQ(cache.checkedLoads(), 1u);

    // x = 5 is still 2 m from the floor's edge, so the edited layout stays valid and the changed
    // text alone must cause the second check.
    doc["spawnPoints"][1] = {5, 0, -28};
    write(doc.dump());
    const auto edited = cache.Load("Arena_1_1");
    ASSERT_TRUE(edited->ok()) << edited->ErrorLine();
    EXPECT_EQ(edited->layout->spawnPoints[1], glm::vec3(5, 0, -28));
    EXPECT_EQ(cache.checkedLoads(), 2u);

    // A good outcome for this arena is already cached here, and neither broken text nor a deleted
    // file may bring it back.
    write("{");
    EXPECT_FALSE(cache.Load("Arena_1_1")->ok());
    std::filesystem::remove(dir_ / "arenas" / "Arena_1_1.json");
    EXPECT_EQ(cache.Load("Arena_1_1")->ErrorLine(), LayoutError::FileLabel(dir_ / "arenas" / "Arena_1_1.json") + ": missing");
    EXPECT_FALSE(cache.Load("Arena_9_9")->ok());
}

}  // namespace
}  // namespace vd
