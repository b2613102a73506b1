/*
 * Checks how the chosen render quality is saved and read back, what a missing or unusable file
 * leads to, and how the levels compare. Load answers Medium when it finds no valid level, so a
 * damaged file does not stop the game from getting one.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/desktop/world/RenderQuality.h"

namespace vd {
namespace {

namespace fs = std::filesystem;

// Each test gets a directory of its own, so a level saved by one is not seen by another.
class RenderQualityTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "vd-quality-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(RenderQualityTest, IsKeptAcrossLaunchesAndFallsBackToMediumOnAnythingElse) {
    EXPECT_EQ(RenderQuality::Load(dir), RenderQuality::Level::Medium);  // never saved
    EXPECT_EQ(RenderQuality::Load({}), RenderQuality::Level::Medium);   // kept in memory only
    EXPECT_TRUE(RenderQuality::Save({}, RenderQuality::Level::High));   // nothing written
    // Medium is also the fallback, so Low and High are the rows that prove the file was read.
    for (auto level : {RenderQuality::Level::Low, RenderQuality::Level::High, RenderQuality::Level::Medium}) {
        ASSERT_TRUE(RenderQuality::Save(dir, level));
        EXPECT_EQ(RenderQuality::Load(dir), level);
    }
    for (const char* text : {"", "not json", "{\"quality\": \"ultra\"}", "{\"quality\": 3}", "[\"high\"]"}) {
        std::ofstream(dir / RenderQuality::kFileName) << text;
        EXPECT_EQ(RenderQuality::Load(dir), RenderQuality::Level::Medium) << text;
    }
}

TEST_F(RenderQualityTest, HigherLevelsNeverDrawLess) {
    const auto low = RenderQuality::Of(RenderQuality::Level::Low);
    const auto medium = RenderQuality::Of(RenderQuality::Level::Medium);
    const auto high = RenderQuality::Of(RenderQuality::Level::High);
    EXPECT_LE(low.samples, medium.samples);
    EXPECT_LE(medium.samples, high.samples);
    EXPECT_LE(low.shadowMapSize, medium.shadowMapSize);
    EXPECT_LE(medium.shadowMapSize, high.shadowMapSize);
    // Only this step has to be a real increase; the others may be equal.
    EXPECT_LT(low.particleShare, medium.particleShare);
    EXPECT_LE(medium.particleShare, high.particleShare);
    for (const std::string& name : RenderQuality::Names()) {
        ASSERT_TRUE(RenderQuality::Parse(name));
        // Parsing a listed name and naming the result has to give the same text, so Names, Parse
        // and Name must change together.
        EXPECT_EQ(RenderQuality::Name(*RenderQuality::Parse(name)), name);
    }
    EXPECT_FALSE(RenderQuality::Parse("ultra"));
}

}  // namespace
}  // namespace vd
