// The vector art: every sprite the content names has its SVG file, and every SVG of the icon
// set draws something at the small and the large sizes the UI uses.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "core/Resources.h"
#include "platform/desktop/ui/SvgRasterizer.h"

namespace vd {
namespace {

namespace fs = std::filesystem;

void CollectSpriteNames(const nlohmann::json& j, std::set<std::string>& out) {
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        if (s.rfind("icons/", 0) == 0 || s.rfind("ui/", 0) == 0) out.insert(s);
    } else if (j.is_structured()) {
        for (const auto& v : j) CollectSpriteNames(v, out);
    }
}

TEST(IconSet, EverySpriteTheContentNamesHasItsFile) {
    std::set<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(Resources::AssetsDir())) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path());
        const auto j = nlohmann::json::parse(in, nullptr, false);
        if (!j.is_discarded()) CollectSpriteNames(j, names);
    }
    EXPECT_FALSE(names.empty());
    for (const std::string& name : names) {
        EXPECT_TRUE(fs::is_regular_file(Resources::AssetsDir() / (name + ".svg"))) << name;
    }
}

TEST(IconSet, EveryIconDrawsAtSmallAndLargeSizes) {
    int icons = 0;
    for (const char* folder : {"icons", "ui"}) {
        for (const auto& entry : fs::directory_iterator(Resources::AssetsDir() / folder)) {
            if (entry.path().extension() != ".svg") continue;
            ++icons;
            for (int size : {24, 128}) {
                std::string error;
                const auto image = SvgRasterizer::Rasterize(entry.path(), size, size, error);
                ASSERT_TRUE(error.empty()) << error;
                int covered = 0;
                for (std::size_t i = 3; i < image.rgba.size(); i += 4) covered += image.rgba[i] > 128;
                EXPECT_GT(covered, size * size / 20) << entry.path() << " at " << size << " px";
            }
        }
    }
    EXPECT_GE(icons, 40);
    std::string error;
    SvgRasterizer::Rasterize(Resources::AssetsDir() / "icons" / "no_such_icon.svg", 24, 24, error);
    EXPECT_NE(error.find("no_such_icon.svg"), std::string::npos);
}

// An item's icon reads at its carousel size: its light body (which takes the cell's tint) covers
// a fair share of the cell, so a long weapon is not a thin dark line.
TEST(IconSet, EveryItemIconHasALightBodyAtCarouselSize) {
    constexpr int kCarouselSize = 120;
    constexpr int kLightShare = 30;  // at least 1 pixel in this many
    for (const auto& entry : fs::directory_iterator(Resources::AssetsDir() / "icons" / "items")) {
        if (entry.path().extension() != ".svg") continue;
        std::string error;
        const auto image = SvgRasterizer::Rasterize(entry.path(), kCarouselSize, kCarouselSize, error);
        ASSERT_TRUE(error.empty()) << error;
        int light = 0;
        for (std::size_t i = 0; i + 3 < image.rgba.size(); i += 4) {
            const unsigned char* p = &image.rgba[i];
            light += p[3] > 128 && p[0] > 200 && p[1] > 200 && p[2] > 200;
        }
        EXPECT_GE(light, kCarouselSize * kCarouselSize / kLightShare) << entry.path().filename();
    }
}

}  // namespace
}  // namespace vd
