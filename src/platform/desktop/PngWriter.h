#pragma once
// Writes RGBA pixels as an RGB PNG file (alpha is dropped: a screenshot is opaque).

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace vd {

class PngWriter {
public:
    // `rgba` holds width * height * 4 bytes, rows top to bottom, unless `bottomUp` says they run
    // bottom to top (as GL reads them), in which case they are flipped. Returns an error text
    // naming the path, or empty on success.
    static std::string Write(const std::filesystem::path& path, int width, int height,
                             const std::vector<std::uint8_t>& rgba, bool bottomUp);
};

}  // namespace vd
