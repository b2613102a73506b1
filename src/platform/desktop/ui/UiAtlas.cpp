/*
 * Keeps rendered glyph and sprite images on shared pages and hands out regions saying where they
 * lie. Glyph and Sprite build a key from the raster size and look it up in regions_; on a miss
 * they render the image, and Store copies it into the first page with room and marks that part for
 * upload. A full atlas only sets full_, and the next BeginFrame drops pages and regions together.
 * BeginFrame must therefore run before a frame's first lookup, because page numbers and references
 * handed out earlier are void after a restart.
 */
#include "platform/desktop/ui/UiAtlas.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "core/Log.h"
#include "platform/desktop/ui/SvgRasterizer.h"
#include "platform/text/GlyphRasterizer.h"

namespace vd {
namespace {

constexpr std::uint64_t kGlyphKind = 1;
constexpr std::uint64_t kSpriteKind = 2;
constexpr const char* kSpriteExtension = ".svg";

// Counts whole steps, so nearby sizes share one key: 1.3 at a step of 0.25 gives 5, which stands
// for 1.25. Values must not be negative, since the result is unsigned.
std::uint64_t Quantise(float value, float step) { return static_cast<std::uint64_t>(std::lround(value / step)); }

}  // namespace

// The glyph rasteriser gets the member fonts_, not the parameter, which has been moved from by
// then. This relies on fonts_ being declared before glyphs_.
UiAtlas::UiAtlas(std::shared_ptr<FontLibrary> fonts, std::filesystem::path assetsDir)
    : fonts_(std::move(fonts)), glyphs_(std::make_unique<GlyphRasterizer>(fonts_)), assetsDir_(std::move(assetsDir)) {
    // Page 0 has to exist from the start, because White falls back to it.
    AddPage();
}

// Defined here because the header only forward-declares GlyphRasterizer, and the unique_ptr needs
// the full type to delete it.
UiAtlas::~UiAtlas() = default;

UiAtlas::Page& UiAtlas::AddPage() {
    auto page = std::make_unique<Page>();
    // Zeroed memory makes the gaps between images transparent, so filtering at an image's edge
    // blends with nothing.
    page->pixels.reset(static_cast<std::uint8_t*>(std::calloc(static_cast<std::size_t>(kPageSize) * kPageSize * 4, 1)));
    if (!page->pixels) throw std::bad_alloc();
    pages_.push_back(std::move(page));
    Page& p = *pages_.back();
    const std::vector<std::uint8_t> white(static_cast<std::size_t>(kWhiteSize) * kWhiteSize * 4, 255);
    const auto at = p.packer.Place({kWhiteSize, kWhiteSize});
    const int index = static_cast<int>(pages_.size()) - 1;
    for (int y = 0; y < kWhiteSize; ++y) {
        std::memcpy(p.pixels.get() + (static_cast<std::size_t>(at->y + y) * kPageSize + at->x) * 4,
                    white.data() + static_cast<std::size_t>(y) * kWhiteSize * 4, kWhiteSize * 4);
    }
    // The middle of the block, so filtering never reaches its border.
    const glm::vec2 centre = (glm::vec2(*at) + glm::vec2(kWhiteSize) * 0.5f) / static_cast<float>(kPageSize);
    // Both corners are the same point, so a solid quad samples one white texel colour however
    // large it is drawn. A block placed at (0, 0) gives 2 / 2048 on both axes.
    p.white = {index, centre, centre, {kWhiteSize, kWhiteSize}, {0, 0}};
    p.MarkDirty(*at, {kWhiteSize, kWhiteSize});
    return p;
}

void UiAtlas::BeginFrame() {
    if (!full_) return;
    full_ = false;
    ++stats_.resets;
    Log::Warn("ui", "the UI atlas is full (" + std::to_string(kMaxPages) + " pages of " + std::to_string(kPageSize) +
                        " px): starting it over");
    // Cached regions point into the pages dropped below, so they have to go too. reportedSprites_
    // stays, so a broken sprite is not reported again after a restart.
    regions_.clear();
    stats_.glyphs = stats_.sprites = 0;
    pages_.clear();
    AddPage();
}

const UiAtlas::Region& UiAtlas::White(int page) {
    // Also catches -1, the page number of solid batches, which the batcher may pass in.
    if (page < 0 || page >= pageCount()) page = 0;
    return pages_[static_cast<std::size_t>(page)]->white;
}

// Expects tightly packed rows: one byte per pixel with coverageOnly, otherwise four. The caller
// fills in offset or middle afterwards.
UiAtlas::Region UiAtlas::Store(glm::ivec2 size, const std::uint8_t* data, bool coverageOnly) {
    Region region;
    region.size = size;
    // The second attempt exists for the page added at the end of the first. With kMaxPages pages
    // already there, the loop stops after one.
    for (int attempt = 0; attempt < 2; ++attempt) {
        for (std::size_t i = 0; i < pages_.size(); ++i) {
            Page& p = *pages_[i];
            // The first page with room takes it.
            auto at = p.packer.Place(size);
            if (!at) continue;
            for (int y = 0; y < size.y; ++y) {
                std::uint8_t* dst = p.pixels.get() + (static_cast<std::size_t>(at->y + y) * kPageSize + at->x) * 4;
                for (int x = 0; x < size.x; ++x) {
                    const std::size_t src = static_cast<std::size_t>(y) * size.x + x;
                    if (coverageOnly) {
                        // A glyph is white with its coverage as alpha (premultiplied: all four).
                        std::memset(dst + x * 4, data[src], 4);
                    } else {
                        std::memcpy(dst + x * 4, data + src * 4, 4);
                    }
                }
            }
            p.MarkDirty(*at, size);
            region.page = static_cast<int>(i);
            region.uvMin = glm::vec2(*at) / static_cast<float>(kPageSize);
            region.uvMax = glm::vec2(*at + size) / static_cast<float>(kPageSize);
            return region;
        }
        if (static_cast<int>(pages_.size()) >= kMaxPages) break;
        AddPage();
    }
    // Pages stay as they are for the rest of the frame, since vertices already built may refer to
    // them.
    full_ = true;
    region.page = -1;
    return region;
}

const UiAtlas::Region& UiAtlas::Glyph(FontLibrary::FaceId face, std::uint32_t glyph, float pixelSize, float outline) {
    // The first half packs the kind from bit 56, the face from bit 32 and the glyph below; the
    // second packs both sizes in steps. A 20 px glyph with a 1.3 px outline stores 80 and 5.
    const Key key{(kGlyphKind << 56) | (static_cast<std::uint64_t>(face) << 32) | glyph,
                  (Quantise(pixelSize, kGlyphSizeStep) << 32) | Quantise(outline, kGlyphSizeStep)};
    if (auto it = regions_.find(key); it != regions_.end()) return it->second;
    GlyphRasterizer::Bitmap bitmap;
    Region region;
    // Renders at the rounded sizes, so the image depends on its key alone and not on which caller
    // came first.
    const float size = static_cast<float>(Quantise(pixelSize, kGlyphSizeStep)) * kGlyphSizeStep;
    const float grown = static_cast<float>(Quantise(outline, kGlyphSizeStep)) * kGlyphSizeStep;
    if (glyphs_->Render(face, glyph, size, grown, bitmap) && bitmap.width > 0 && bitmap.height > 0) {
        region = Store({bitmap.width, bitmap.height}, bitmap.coverage.data(), true);
        region.offset = bitmap.offset;
        if (region.page < 0) return none_;  // retried once the atlas starts over
        ++stats_.glyphs;
    }
    // Glyphs without pixels, such as a space, are cached with page -1 as well, so they are not
    // rendered again. The map keeps references valid while it grows; only the clear in BeginFrame
    // ends them.
    return regions_.emplace(key, region).first->second;
}

float UiAtlas::GlyphRasterSize(float pixelSize) {
    auto grain = [](float v) { return std::max(static_cast<float>(Quantise(v, kGlyphSizeStep)) * kGlyphSizeStep, kGlyphSizeStep); };
    if (!(pixelSize >= kGlyphLadderFrom)) return grain(std::max(pixelSize, 0.0f));
    // The rung nearest in ratio, kept at the quarter-pixel grain (a rung maps onto itself:
    // above kGlyphLadderFrom the grain moves a rung by less than half the ratio).
    const float step = std::log(kGlyphSizeRatio);
    // At 20 px the nearest rung is 1.03^101, about 19.8, which the grain turns into 19.75; 20.2 px
    // falls on the next rung and becomes 20.5.
    return grain(std::exp(std::round(std::log(pixelSize) / step) * step));
}

glm::ivec2 UiAtlas::SpriteRasterSize(glm::ivec2 size) {
    auto step = [](int v) {
        v = std::max(v, 1);
        // 64 stays 64, while 65 to 68 all become 68. Zero and negative sizes were raised to 1
        // above.
        return v <= kExactSpriteSize ? v : (v + kSpriteSizeStep - 1) / kSpriteSizeStep * kSpriteSizeStep;
    };
    return {std::min(step(size.x), kPageSize), std::min(step(size.y), kPageSize)};
}

// A failed sprite is cached with page -1, so its file is not read again at that size until the
// atlas starts over. A full atlas returns none_ uncached instead, which lets a later frame retry.
const UiAtlas::Region& UiAtlas::Sprite(UiSpriteId sprite, glm::ivec2 drawn) {
    const glm::ivec2 size = SpriteRasterSize(drawn);
    const Key key{(kSpriteKind << 56) | sprite,
                  (static_cast<std::uint64_t>(size.x) << 32) | static_cast<std::uint64_t>(size.y)};
    if (auto it = regions_.find(key); it != regions_.end()) return it->second;
    const std::string& name = UiNames::SpriteName(sprite);
    std::string error;
    Region region;
    // Sprites live in the assets folder: a name that would leave it is refused.
    if (name.empty() || name.front() == '/' || name.find("..") != std::string::npos) {
        error = "sprite \"" + name + "\" is not a sprite name";
    } else {
        const auto image = SvgRasterizer::Rasterize(assetsDir_ / (name + kSpriteExtension), size.x, size.y, error);
        if (error.empty()) {
            region = Store(size, image.rgba.data(), false);
            if (region.page < 0) return none_;
            // Byte index of the centre pixel: for 64 x 64 it is (32 * 64 + 32) * 4 = 8320. The
            // batcher paints large sliced middles with this colour.
            const std::size_t centre = (static_cast<std::size_t>(size.y / 2) * static_cast<std::size_t>(size.x) +
                                        static_cast<std::size_t>(size.x / 2)) * 4;
            if (centre + 3 < image.rgba.size()) {
                region.middle = glm::vec4(image.rgba[centre], image.rgba[centre + 1], image.rgba[centre + 2],
                                          image.rgba[centre + 3]) / 255.0f;
            }
            ++stats_.sprites;
        }
    }
    // The set holds sprite ids without sizes, so a sprite failing at several sizes is logged once.
    if (!error.empty() && reportedSprites_.insert(sprite).second) Log::Warn("ui", error + " (it is not drawn)");
    return regions_.emplace(key, region).first->second;
}

}  // namespace vd
