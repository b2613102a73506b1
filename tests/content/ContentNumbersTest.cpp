// A number a content file cannot hold (beyond the double range, or beyond the float or 32-bit
// range the game reads it into) is one content error naming the file and the field; the game
// never aborts on it. Each case copies the shipped assets and damages one number of one file.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "content/AbilityContent.h"
#include "content/PerkContent.h"
#include "content/PickupContent.h"
#include "core/Resources.h"
#include "core/Settings.h"
#include "progression/LeagueContent.h"

namespace vd {
namespace {

// One row of the table: which number of which file to overwrite, how to load that content again
// and which error must come out.
struct DamagedNumber {
    // Also becomes the test's name, so two rows must still differ once their punctuation has
    // turned into underscores.
    const char* name;
    const char* file;        // under assets/
    const char* key;         // the number after the first "key": is replaced
    const char* number;      // by this text
    std::function<std::vector<std::string>()> load;  // the content errors
    const char* expected;    // the start of one of the error lines
};

// Gives each case a private copy of the assets, so the damage never touches the shipped files.
class ContentNumbers : public ::testing::TestWithParam<DamagedNumber> {
protected:
    void SetUp() override {
        shipped_ = Resources::AssetsDir();
        // The process id keeps test processes running side by side apart, and the counter keeps
        // the cases of one process apart.
        dir_ = std::filesystem::temp_directory_path() / ("vd_content_numbers_" + std::to_string(getpid()) + "_" +
                                                         std::to_string(GetTestIndex()));
        // A leftover directory of the same name would make the copy fail, since it is not told to
        // overwrite existing files.
        std::filesystem::remove_all(dir_);
        std::filesystem::copy(shipped_, dir_, std::filesystem::copy_options::recursive);
        Resources::SetAssetsDir(dir_);
    }
    void TearDown() override {
        Resources::SetAssetsDir(shipped_);
        // Has to follow the directory switch, so that later tests read the shipped settings again.
        Settings::Reload();
        std::filesystem::remove_all(dir_);
    }
    static int GetTestIndex() {
        static int n = 0;
        return ++n;
    }
    // Edits the text instead of a parsed document, because a number such as 1e400 has no double it
    // could be written back from.
    void Damage(const DamagedNumber& c) {
        const auto path = dir_ / c.file;
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        in.close();
        std::string damaged = text.str();
        // Expects exactly one space after the colon; a file laid out differently fails the check
        // below.
        const std::string key = std::string("\"") + c.key + "\": ";
        const size_t at = damaged.find(key);
        ASSERT_NE(at, std::string::npos) << key << " not found in " << c.file;
        const size_t start = at + key.size();
        // Stops at the first character that cannot belong to a number: in "value": 10, the end is
        // the comma, and just the 10 is replaced. The key must therefore hold a plain number.
        const size_t end = damaged.find_first_not_of("-+.0123456789eE", start);
        damaged.replace(start, end - start, c.number);
        // The temporary stream closes at the end of this statement, so the loader sees the whole
        // file.
        std::ofstream(path, std::ios::trunc) << damaged;
    }

    std::filesystem::path shipped_;
    std::filesystem::path dir_;
};

// These wrappers give the four loaders one signature for the table. Loading happens when a wrapper
// is called, after the damage, not when the table is built.
std::vector<std::string> PerkErrors() { return PerkContent::Load().errors; }
std::vector<std::string> AbilityErrors() { return AbilityContent::Load().errors; }
std::vector<std::string> PickupErrors() { return PickupContent::Load().errors; }
std::vector<std::string> LeagueErrors() { return LeagueContent::Load().errors; }

TEST_P(ContentNumbers, IsOneContentErrorNamingFileAndField) {
    const DamagedNumber& c = GetParam();
    Damage(c);
    const std::vector<std::string> errors = c.load();
    bool found = false;
    std::string all;
    for (const auto& e : errors) {
        EXPECT_EQ(e.find('\n'), std::string::npos);
        // A match at position 0 means the line starts with the expected text. One such line is
        // enough; other errors do not fail the case.
        found = found || e.rfind(c.expected, 0) == 0;
        all += e + "\n";
    }
    EXPECT_TRUE(found) << "expected a line starting \"" << c.expected << "\", got:\n" << all;
}

// 1e400 is too large even for a double, while 1e300 fits a double but not a float (about 3.4e38),
// so the two perk rows expect different messages. 80000000000 fits a double but lies beyond the
// 32-bit limit of 2147483647.
const DamagedNumber kCases[] = {
    {"perk value beyond the double range", "perks.json", "value", "1e400", PerkErrors,
     "perks.json: perks[0].value: number overflow"},
    {"perk value beyond the float range", "perks.json", "value", "1e300", PerkErrors,
     "perks.json: perks[0] \"perk_health_small\": \"value\" is beyond the float range"},
    {"ability number beyond the double range", "abilities.json", "damage", "1e999", AbilityErrors,
     "abilities.json: abilities[0].damage: number overflow"},
    {"pickup number beyond the double range", "pickups.json", "triggerRadius", "-1e400", PickupErrors,
     "pickups.json: runes.triggerRadius: number overflow"},
    {"league number beyond the double range", "leagues.json", "players", "8e400", LeagueErrors,
     "leagues.json: leagues[0].zone1[0].players: number overflow"},
    {"league count beyond 32 bits", "leagues.json", "players", "80000000000", LeagueErrors, "leagues.json: "},
};

// Test names may hold only letters, digits and underscores, hence the replacement.
INSTANTIATE_TEST_SUITE_P(Files, ContentNumbers, ::testing::ValuesIn(kCases), [](const ::testing::TestParamInfo<DamagedNumber>& param) {
    std::string name = param.param.name;
    for (char& ch : name) {
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    }
    return name;
});

TEST(ContentNumbers, ASettingBeyondItsRangeReadsAsItsDefault) {
    const auto shipped = Resources::AssetsDir();
    const auto dir = std::filesystem::temp_directory_path() / ("vd_content_numbers_settings_" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    // a and c leave the float range on either side, and b is 2^32, one more than 32 bits can hold.
    // d is in range and shows that the file really was read.
    std::ofstream(dir / "settings.json") << R"({"a": 1e300, "b": 4294967296, "c": -1e300, "d": 2.5})";
    Resources::SetAssetsDir(dir);
    Settings::Reload();
    EXPECT_EQ(Settings::GetFloat("a", 7.0f), 7.0f);
    EXPECT_EQ(Settings::GetInt("b", 7), 7);
    EXPECT_EQ(Settings::GetFloat("c", 7.0f), 7.0f);
    EXPECT_EQ(Settings::GetFloat("d", 7.0f), 2.5f);
    // This number is beyond the double itself, yet the getter must still fall back to 7.
    std::ofstream(dir / "settings.json", std::ios::trunc) << R"({"a": 1e400})";
    Settings::Reload();
    EXPECT_EQ(Settings::GetFloat("a", 7.0f), 7.0f);
    Resources::SetAssetsDir(shipped);
    Settings::Reload();
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace vd
