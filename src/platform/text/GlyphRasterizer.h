#pragma once
// Renders single glyphs of the font library's faces with FreeType: an 8-bit coverage bitmap at
// a pixel size, optionally of the glyph's outline (its stroked border grown by a width), for
// text drawn over the 3D scene. Unhinted horizontally, so the bitmaps match the shaper's
// unhinted positions at any scale. Main thread only.

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/text/FontLibrary.h"

namespace vd {

class GlyphRasterizer {
public:
    struct Bitmap {
        int width = 0;   // pixels (0 for a glyph that draws nothing, such as a space)
        int height = 0;
        glm::ivec2 offset{0};  // pixels from the pen position (baseline origin) to the bitmap's top-left, y down
        std::vector<std::uint8_t> coverage;  // width * height, rows top to bottom
    };

    explicit GlyphRasterizer(std::shared_ptr<FontLibrary> fonts);
    ~GlyphRasterizer();
    GlyphRasterizer(const GlyphRasterizer&) = delete;
    GlyphRasterizer& operator=(const GlyphRasterizer&) = delete;

    // False when the face cannot be opened or the glyph not rendered (the bitmap is then empty).
    // `outline` > 0 renders the glyph grown by that many pixels on every side instead.
    bool Render(FontLibrary::FaceId face, std::uint32_t glyph, float pixelSize, float outline, Bitmap& out);

    FontLibrary& fonts() { return *fonts_; }

private:
    struct Impl;
    std::shared_ptr<FontLibrary> fonts_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace vd
