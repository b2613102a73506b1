/*
 * Draws one glyph at a time into a tightly packed 8-bit bitmap. Render asks Impl for the FreeType
 * face of an id, sets the size, loads the glyph, strokes it if an outline is wanted, and copies
 * the rendered rows out. FreeType faces are opened on first use from the path and index the font
 * library holds, so glyph numbers found by the shaper mean the same here.
 */
#include "platform/text/GlyphRasterizer.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_STROKER_H

#include <cmath>
#include <cstring>

#include "core/Log.h"

namespace vd {
namespace {

constexpr float kFixedOne = 64.0f;  // FreeType's 26.6 fixed point

}  // namespace

struct GlyphRasterizer::Impl {
    FT_Library library = nullptr;
    FT_Stroker stroker = nullptr;
    std::vector<FT_Face> faces;  // by FaceId; null until opened (or when it failed)
    std::vector<bool> tried;

    ~Impl() {
        // Faces and stroker belong to the library and must be released before it.
        for (FT_Face f : faces) {
            if (f) FT_Done_Face(f);
        }
        if (stroker) FT_Stroker_Done(stroker);
        if (library) FT_Done_FreeType(library);
    }

    FT_Face Open(const FontLibrary& fonts, FontLibrary::FaceId id) {
        if (id >= faces.size()) {
            // Both vectors grow together, so one bounds check on faces covers tried as well.
            faces.resize(id + 1u, nullptr);
            tried.resize(id + 1u, false);
        }
        if (tried[id]) return faces[id];
        // Marked before opening, so a face that fails is neither retried nor logged again for each
        // glyph.
        tried[id] = true;
        const FontLibrary::Face* face = fonts.Get(id);
        if (!face || !library) return nullptr;
        if (FT_New_Face(library, face->path.c_str(), static_cast<FT_Long>(face->index), &faces[id]) != 0) {
            Log::Error("text", "FreeType cannot open " + face->path);
            faces[id] = nullptr;
        }
        return faces[id];
    }
};

GlyphRasterizer::GlyphRasterizer(std::shared_ptr<FontLibrary> fonts)
    : fonts_(std::move(fonts)), impl_(std::make_unique<Impl>()) {
    if (FT_Init_FreeType(&impl_->library) != 0) {
        Log::Error("text", "FreeType could not start: no text will be drawn");
        impl_->library = nullptr;
        return;
    }
    FT_Stroker_New(impl_->library, &impl_->stroker);
}

GlyphRasterizer::~GlyphRasterizer() = default;

bool GlyphRasterizer::Render(FontLibrary::FaceId faceId, std::uint32_t glyph, float pixelSize, float outline,
                             Bitmap& out) {
    out = Bitmap{};
    FT_Face face = impl_->Open(*fonts_, faceId);
    if (!face || pixelSize <= 0.0f) return false;
    // At 72 dpi one point is one pixel, and sizes are in 1/64 units: 12.5 pixels becomes 800.
    if (FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(std::lround(pixelSize * kFixedOne)), 72, 72) != 0) return false;
    // Light hinting moves points only vertically, so advances stay the shaper's.
    if (FT_Load_Glyph(face, glyph, FT_LOAD_TARGET_LIGHT | FT_LOAD_NO_BITMAP) != 0) return false;

    FT_Glyph image = nullptr;
    // This takes a copy out of the face's glyph slot, which the exits below must free.
    if (FT_Get_Glyph(face->glyph, &image) != 0) return false;
    if (outline > 0.0f && image->format == FT_GLYPH_FORMAT_OUTLINE && impl_->stroker) {
        FT_Stroker_Set(impl_->stroker, static_cast<FT_Fixed>(std::lround(outline * kFixedOne)), FT_STROKER_LINECAP_ROUND,
                       FT_STROKER_LINEJOIN_ROUND, 0);
        // The 0 picks the outer border, which gives a filled, grown shape and not a ring; the 1
        // frees the unstroked glyph as it is replaced.
        FT_Glyph_StrokeBorder(&image, impl_->stroker, 0, 1);
    }
    // On success the outline glyph is freed and image becomes the bitmap glyph; on failure image
    // is untouched and still has to be freed here.
    if (FT_Glyph_To_Bitmap(&image, FT_RENDER_MODE_NORMAL, nullptr, 1) != 0) {
        FT_Done_Glyph(image);
        return false;
    }
    const auto* bitmapGlyph = reinterpret_cast<FT_BitmapGlyph>(image);
    const FT_Bitmap& bitmap = bitmapGlyph->bitmap;
    out.width = static_cast<int>(bitmap.width);
    out.height = static_cast<int>(bitmap.rows);
    // FreeType measures top upwards from the baseline, while offset runs down: a top of 10 gives y
    // = -10.
    out.offset = {bitmapGlyph->left, -bitmapGlyph->top};
    out.coverage.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height));
    for (int row = 0; row < out.height; ++row) {
        // Rows in FreeType's buffer lie pitch bytes apart, which can differ from the width, so
        // they are copied one by one.
        const unsigned char* src = bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
        std::memcpy(out.coverage.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(out.width), src,
                    static_cast<std::size_t>(out.width));
    }
    FT_Done_Glyph(image);
    return true;
}

}  // namespace vd
