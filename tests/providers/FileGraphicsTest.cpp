/*
 * Checks that a chosen graphics quality is written to a file in the data folder and read back by a
 * later instance, while an empty folder path keeps the choice in that one instance.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/providers/FileGraphics.h"

namespace vd {
namespace {

namespace fs = std::filesystem;

TEST(FileGraphicsTest, AChosenQualityIsKeptInTheDataFolderAndOnlyForTheRunWithoutOne) {
    std::string pattern = (fs::temp_directory_path() / "vd-graphics-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path dir = pattern;
    {
        // The scope ends this instance before the next one reads the file, as a restart would.
        FileGraphics graphics(dir);
        EXPECT_EQ(graphics.Quality(), GraphicsQuality::Medium);  // never chosen
        EXPECT_TRUE(graphics.SetQuality(GraphicsQuality::Low));
    }
    EXPECT_EQ(FileGraphics(dir).Quality(), GraphicsQuality::Low) << "the next launch reads it back";
    std::ifstream in(dir / FileGraphics::kFileName);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("\"low\""), std::string::npos) << text;

    FileGraphics memoryOnly({});  // --memory
    EXPECT_TRUE(memoryOnly.SetQuality(GraphicsQuality::High));
    EXPECT_EQ(memoryOnly.Quality(), GraphicsQuality::High);
    // A second instance without a folder starts from Medium again, so High was not shared or
    // stored.
    EXPECT_EQ(FileGraphics({}).Quality(), GraphicsQuality::Medium);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace vd
