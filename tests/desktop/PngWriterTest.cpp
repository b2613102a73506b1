/*
 * Writes a 2 by 2 image with PngWriter, reads it back with stb_image to check size, channels and
 * row order, then provokes two failures.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "support/StbImage.h"

#include "platform/desktop/PngWriter.h"

namespace vd {
namespace {

namespace fs = std::filesystem;

TEST(PngWriter, WritesOpaqueRgbAndFlipsBottomUpRows) {
    std::string pattern = (fs::temp_directory_path() / "vd-png-XXXXXX").string();
    // Replaces the X's in place, so pattern holds the real directory name only after this call.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path dir = pattern;
    // Two rows of two pixels, bottom row first (as GL reads them): red green / blue white.
    const std::vector<std::uint8_t> rgba = {255, 0, 0, 0, 0, 255, 0, 10, 0, 0, 255, 20, 255, 255, 255, 30};
    for (bool bottomUp : {true, false}) {
        const fs::path file = dir / (bottomUp ? "flipped.png" : "plain.png");
        ASSERT_EQ(PngWriter::Write(file, 2, 2, rgba, bottomUp), "");
        int w = 0, h = 0, channels = 0;
        unsigned char* px = stbi_load(file.c_str(), &w, &h, &channels, 0);
        ASSERT_NE(px, nullptr);
        EXPECT_EQ(w, 2);
        EXPECT_EQ(h, 2);
        // With 0 as its last argument stbi_load reports the channels in the file, so the alpha
        // bytes were left out.
        EXPECT_EQ(channels, 3);
        // With the bottom row first, the top row starts at pixel 2, byte 8, which is blue.
        const int topLeft = bottomUp ? 2 : 0;  // source pixel shown at the top left
        for (int c = 0; c < 3; ++c) EXPECT_EQ(px[c], rgba[static_cast<size_t>(topLeft * 4 + c)]) << bottomUp;
        stbi_image_free(px);
    }
    EXPECT_FALSE(fs::exists(dir / "flipped.png.partial"));

    const fs::path blocked = dir / "missing" / "shot.png";
    const std::string error = PngWriter::Write(blocked, 2, 2, rgba, true);
    EXPECT_NE(error.find(blocked.string()), std::string::npos) << error;
    // Nine pixels need 36 bytes and the buffer holds 16.
    EXPECT_NE(PngWriter::Write(dir / "short.png", 3, 3, rgba, true), "");
    fs::remove_all(dir);
}

}  // namespace
}  // namespace vd
