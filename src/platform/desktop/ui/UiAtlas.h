#pragma once
// The one texture atlas the UI draws from: glyphs (FreeType, rendered when first drawn at a
// size) and sprites (the SVG files of assets/, rasterised at the size they are drawn at) on
// up to kMaxPages square pages of premultiplied RGBA. Every page also holds a white block, so
// solid quads never change the texture. CPU only: the renderer uploads what changed.
//
// When every page is full the atlas starts over at the next BeginFrame (one warning), and the
// images in use come back as they are drawn again.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <glm/common.hpp>
#include <glm/vec2.hpp>

#include "engine/ui/UiDrawList.h"
#include "platform/desktop/ui/AtlasPacker.h"
#include "platform/text/FontLibrary.h"

namespace vd {

class GlyphRasterizer;

class UiAtlas {
public:
    static constexpr int kPageSize = 2048;  // pixels per side
    static constexpr int kMaxPages = 4;
    static constexpr int kWhiteSize = 4;     // pixels per side of the white block
    static constexpr float kGlyphSizeStep = 0.25f;  // pixels: glyph sizes are kept at this grain
    // Glyphs are rasterised at sizes a steady ratio apart and drawn scaled by at most half of
    // it, so text whose size keeps changing (name plates and numbers in the world, zooming
    // labels) reuses a few images instead of rasterising at every size it passes through.
    static constexpr float kGlyphSizeRatio = 1.03f;
    static constexpr float kGlyphLadderFrom = 12.0f;  // pixels: smaller glyphs keep the quarter-pixel grain
    static constexpr int kSpriteSizeStep = 4;       // pixels: sprites above kExactSpriteSize are rasterised
    static constexpr int kExactSpriteSize = 64;     // at the next multiple of this step

    struct Region {
        int page = -1;             // -1: nothing to draw (an empty glyph, a sprite that failed)
        glm::vec2 uvMin{0.0f};     // texture coordinates on the page, y down
        glm::vec2 uvMax{0.0f};
        glm::ivec2 size{0};        // pixels
        glm::ivec2 offset{0};      // glyphs: from the pen position to the top-left, pixels
        glm::vec4 middle{0.0f};    // sprites: the premultiplied colour (0..1) at the image's centre
    };
    struct Page {
        // kPageSize^2 * 4, premultiplied RGBA, rows top to bottom; zero until written. The
        // memory comes from the system as it is first touched, so a page costs only the rows
        // in use (a new page is 16 MB, most of it untouched on the menu's first frame).
        struct Free {
            void operator()(std::uint8_t* p) const { std::free(p); }
        };
        std::unique_ptr<std::uint8_t[], Free> pixels;
        glm::ivec2 dirtyMin{0};            // the part changed since the last upload (none: max == min)
        glm::ivec2 dirtyMax{0};
        AtlasPacker packer{kPageSize};
        Region white;

        bool IsDirty() const { return dirtyMax.x > dirtyMin.x && dirtyMax.y > dirtyMin.y; }
        // An image placed at `at`: it and the gap round it (which filtering reads) go up with
        // the next upload, so no texel is ever read that was not sent.
        void MarkDirty(glm::ivec2 at, glm::ivec2 size) {
            const glm::ivec2 from = glm::max(at - AtlasPacker::kGap, glm::ivec2(0));
            const glm::ivec2 to = glm::min(at + size + AtlasPacker::kGap, glm::ivec2(kPageSize));
            const bool had = IsDirty();
            dirtyMin = had ? glm::min(dirtyMin, from) : from;
            dirtyMax = had ? glm::max(dirtyMax, to) : to;
        }
        void MarkUploaded() { dirtyMin = dirtyMax = glm::ivec2{0}; }
    };
    struct Stats {
        std::size_t glyphs = 0;   // glyph images held
        std::size_t sprites = 0;  // sprite images held
        int resets = 0;           // times the atlas started over
    };

    UiAtlas(std::shared_ptr<FontLibrary> fonts, std::filesystem::path assetsDir);
    ~UiAtlas();
    UiAtlas(const UiAtlas&) = delete;
    UiAtlas& operator=(const UiAtlas&) = delete;

    // Starts over when the pages filled up during the last frame.
    void BeginFrame();
    // The white block of a page (of page 0 for a page that does not exist).
    const Region& White(int page);
    const Region& Glyph(FontLibrary::FaceId face, std::uint32_t glyph, float pixelSize, float outline);
    // A sprite ("icons/coin": assets/icons/coin.svg) at a drawn size in pixels.
    const Region& Sprite(UiSpriteId sprite, glm::ivec2 size);

    int pageCount() const { return static_cast<int>(pages_.size()); }
    Page& page(int i) { return *pages_[static_cast<std::size_t>(i)]; }
    const Stats& stats() const { return stats_; }
    // The em size in pixels a glyph drawn at `pixelSize` is rasterised at (see kGlyphSizeRatio).
    static float GlyphRasterSize(float pixelSize);
    // The size a sprite drawn at `size` is rasterised at.
    static glm::ivec2 SpriteRasterSize(glm::ivec2 size);

private:
    struct Key {
        std::uint64_t a = 0;
        std::uint64_t b = 0;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const { return std::hash<std::uint64_t>{}(k.a * 0x9E3779B97F4A7C15ull ^ k.b); }
    };

    // Copies an image into a page; a region with page -1 when no page has room.
    Region Store(glm::ivec2 size, const std::uint8_t* rgba, bool coverageOnly);
    Page& AddPage();

    std::shared_ptr<FontLibrary> fonts_;
    std::unique_ptr<GlyphRasterizer> glyphs_;
    std::filesystem::path assetsDir_;
    std::vector<std::unique_ptr<Page>> pages_;
    std::unordered_map<Key, Region, KeyHash> regions_;
    std::unordered_set<UiSpriteId> reportedSprites_;
    bool full_ = false;
    Stats stats_;
    Region none_;
};

}  // namespace vd
