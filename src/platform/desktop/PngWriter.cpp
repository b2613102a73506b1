/*
 * Checks the buffer's size, packs the pixels into top-down RGB rows and has stb_image_write encode
 * them.
 */
#include "platform/desktop/PngWriter.h"

#include <system_error>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace vd {
namespace {
constexpr int kRgbChannels = 3;
constexpr int kRgbaChannels = 4;
}  // namespace

std::string PngWriter::Write(const std::filesystem::path& path, int width, int height,
                             const std::vector<std::uint8_t>& rgba, bool bottomUp) {
    // The product is formed in size_t so that large sides do not overflow an int. A 2 x 2 picture
    // must have exactly 16 bytes.
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * kRgbaChannels) {
        return "no picture to write to " + path.string();
    }
    std::vector<std::uint8_t> rgb(static_cast<size_t>(width) * static_cast<size_t>(height) * kRgbChannels);
    for (int y = 0; y < height; ++y) {
        // With height 3 and bottomUp set, output row 0 comes from source row 2 and row 2 from row
        // 0.
        const int from = bottomUp ? height - 1 - y : y;
        const std::uint8_t* src = rgba.data() + static_cast<size_t>(from) * static_cast<size_t>(width) * kRgbaChannels;
        std::uint8_t* dst = rgb.data() + static_cast<size_t>(y) * static_cast<size_t>(width) * kRgbChannels;
        for (int x = 0; x < width; ++x) {
            dst[x * kRgbChannels + 0] = src[x * kRgbaChannels + 0];
            dst[x * kRgbChannels + 1] = src[x * kRgbaChannels + 1];
            dst[x * kRgbChannels + 2] = src[x * kRgbaChannels + 2];
        }
    }
    // Written beside the target and renamed into place, so a failed write leaves no broken file.
    const std::filesystem::path partial = path.string() + ".partial";
    std::error_code ec;
    // The last argument is the row stride in bytes; the rows are packed without padding, so it is
    // width * 3.
    if (!stbi_write_png(partial.c_str(), width, height, kRgbChannels, rgb.data(), width * kRgbChannels)) {
        std::filesystem::remove(partial, ec);
        return "could not write the picture to " + path.string();
    }
    // An existing file at the target is replaced. The error_code overload reports a failure in ec
    // instead of throwing.
    std::filesystem::rename(partial, path, ec);
    if (ec) {
        std::filesystem::remove(partial, ec);
        return "could not write the picture to " + path.string() + ": " + ec.message();
    }
    return {};
}

}  // namespace vd
