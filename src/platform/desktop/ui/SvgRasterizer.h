#pragma once
// Rasterises an SVG file (the game's icons, buttons and panels in assets/) at a pixel size with
// librsvg, into premultiplied RGBA rows, top to bottom. The drawing keeps its aspect ratio and
// is centred in the requested size.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace vd {

class SvgRasterizer {
public:
    struct Image {
        int width = 0;
        int height = 0;
        std::vector<std::uint8_t> rgba;  // premultiplied, width * height * 4
    };

    // Empty `error` on success; else it names the file and the reason.
    static Image Rasterize(const std::filesystem::path& file, int width, int height, std::string& error);
};

}  // namespace vd
