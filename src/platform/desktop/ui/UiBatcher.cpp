/*
 * Walks the draw lists in order and turns their commands into triangles, grouped in batches that
 * share a page and a clip. Quad, Sliced and Run choose the atlas region and the colour, call Begin
 * to make the last batch fit, then append vertices to it. Begin has to come first, because
 * vertices are counted on whichever batch is last. Atlas lookups happen during this walk and may
 * render new images, so the atlas pages must be uploaded after Build and before drawing. Order is
 * never changed to save batches, since later triangles blend over earlier ones.
 */
#include "platform/desktop/ui/UiBatcher.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/desktop/ui/RadialFill.h"
#include "platform/desktop/ui/UiAtlas.h"

namespace vd {
namespace {

// How far a glyph's image can reach from its pen position, in ems (accents and tall scripts
// included): glyphs farther than this outside the screen are surely out of sight.
constexpr float kGlyphReach = 2.0f;

std::uint32_t Byte(float v) { return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

// Colour is multiplied by the clamped alpha before rounding. (1, 0.5, 0, 0.5) gives the bytes 128,
// 64, 0, 128, or 0x80004080.
std::uint32_t UiBatcher::Premultiplied(const glm::vec4& c) {
    const float a = std::clamp(c.a, 0.0f, 1.0f);
    return Byte(c.r * a) | (Byte(c.g * a) << 8) | (Byte(c.b * a) << 16) | (Byte(a) << 24);
}

// A zero screen size leaves bounded_ false, so only clip rectangles hide anything.
void UiBatcher::Build(const std::vector<const UiDrawList*>& lists) { Build(lists, glm::vec2(0.0f)); }

void UiBatcher::Build(const std::vector<const UiDrawList*>& lists, glm::vec2 screen) {
    screen_ = {{0.0f, 0.0f}, screen};
    bounded_ = !screen_.Empty();
    vertices_.clear();
    batches_.clear();
    stats_ = {};
    // Has to precede the lookups below: a restart halfway through would leave earlier vertices
    // pointing at dropped pages.
    atlas_.BeginFrame();
    for (const UiDrawList* list : lists) {
        if (!list) continue;
        ++stats_.lists;
        // Each list starts unclipped, so a clip left set by the previous list does not carry over.
        SetClip(nullptr);
        for (const UiDrawCommand& command : list->commands) {
            switch (command.kind) {
                case UiDrawKind::Quad:
                    if (command.index < list->quads.size()) Quad(list->quads[command.index]);
                    break;
                case UiDrawKind::Glyphs:
                    if (command.index < list->runs.size()) Run(*list, list->runs[command.index]);
                    break;
                case UiDrawKind::SetClip:
                    // An index past the end removes the clip, whereas quads and runs with such an
                    // index are skipped.
                    SetClip(command.index < list->clips.size() ? &list->clips[command.index] : nullptr);
                    break;
            }
        }
    }
    // Begin opens a batch before anything is added, so one can end up empty, for example when a
    // radial fill yields no triangles.
    batches_.erase(std::remove_if(batches_.begin(), batches_.end(), [](const Batch& b) { return b.count == 0; }),
                   batches_.end());
    stats_.batches = static_cast<int>(batches_.size());
}

// Copies the rectangle. Without a clip, clip_ keeps its old value, so it means something only
// while clipped_ is set.
void UiBatcher::SetClip(const UiPixelRect* clip) {
    clipped_ = clip != nullptr;
    if (clip) clip_ = *clip;
}

bool UiBatcher::Hidden(const UiPixelRect& rect) const {
    if (clipped_ && rect.Intersect(clip_).Empty()) return true;
    return bounded_ && rect.Intersect(screen_).Empty();
}

void UiBatcher::Begin(int page) {
    if (!batches_.empty()) {
        const Batch& b = batches_.back();
        const bool sameClip = b.clipped == clipped_ &&
                              (!clipped_ || (b.clip.min == clip_.min && b.clip.max == clip_.max));
        if (b.page == page && sameClip) return;
        // An empty batch is overwritten instead of left behind, which keeps it from becoming a
        // draw call.
        if (b.count == 0) {
            batches_.back() = {page, clipped_, clip_, static_cast<std::uint32_t>(vertices_.size()), 0};
            return;
        }
    }
    batches_.push_back({page, clipped_, clip_, static_cast<std::uint32_t>(vertices_.size()), 0});
}

void UiBatcher::Rect(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax, std::uint32_t color) {
    const Vertex tl{min, uvMin, color}, tr{{max.x, min.y}, {uvMax.x, uvMin.y}, color};
    const Vertex bl{{min.x, max.y}, {uvMin.x, uvMax.y}, color}, br{max, uvMax, color};
    // Two triangles sharing the edge from bottom left to top right, without an index buffer.
    vertices_.insert(vertices_.end(), {tl, bl, tr, tr, bl, br});
    batches_.back().count += 6;
}

void UiBatcher::Quad(const UiQuad& quad) {
    if (quad.rect.Empty() || quad.color.a <= 0.0f) return;
    if (Hidden(quad.rect)) return;
    ++stats_.quads;
    const std::uint32_t color = Premultiplied(quad.color);
    // The region the quad samples: the whole white block for a solid quad, else the sprite at
    // the size the whole sprite would have on screen (the quad may show only part of it).
    const int currentPage = batches_.empty() ? 0 : batches_.back().page;
    glm::vec2 uvMin, uvMax;
    int page = currentPage;
    const bool radial = quad.fill.method == UiFillMethod::Radial90 || quad.fill.method == UiFillMethod::Radial180 ||
                        quad.fill.method == UiFillMethod::Radial360;
    // 400 x 200 is 80000 pixels and goes solid; 300 x 200 is 60000 and takes the white block.
    // Radial fills stay on the atlas path, which builds their triangles.
    if (quad.sprite == kNoSprite && !radial && quad.rect.width() * quad.rect.height() >= kSolidBatchArea) {
        Begin(kSolidPage);
        Rect(quad.rect.min, quad.rect.max, {0.0f, 0.0f}, {0.0f, 0.0f}, color);
        return;
    }
    // Slicing maps the whole image onto nine parts, so a quad showing only a piece of the sprite
    // is drawn plainly.
    const bool wholeSprite = quad.uvMin == glm::vec2(0.0f) && quad.uvMax == glm::vec2(1.0f);
    if (quad.sprite != kNoSprite && quad.slice > 0.0f && !radial && wholeSprite) {
        Sliced(quad, color);
        return;
    }
    if (quad.sprite == kNoSprite) {
        const UiAtlas::Region& white = atlas_.White(currentPage);
        page = white.page;
        uvMin = uvMax = white.uvMin;
    } else {
        // A quad 50 px wide showing half the sprite asks for an image 100 px wide, so the detail
        // matches the screen. The lower limit avoids dividing by zero when the range is empty.
        const glm::vec2 shown = glm::max(quad.uvMax - quad.uvMin, glm::vec2(1e-3f));
        const glm::vec2 whole = glm::vec2(quad.rect.width(), quad.rect.height()) / shown;
        const UiAtlas::Region& r = atlas_.Sprite(quad.sprite, glm::ivec2(glm::ceil(whole)));
        if (r.page < 0) return;
        page = r.page;
        uvMin = r.uvMin + quad.uvMin * (r.uvMax - r.uvMin);
        uvMax = r.uvMin + quad.uvMax * (r.uvMax - r.uvMin);
    }
    Begin(page);
    if (radial) {
        for (const RadialFill::Vertex& v : RadialFill::Triangles(quad.rect, uvMin, uvMax, quad.fill)) {
            vertices_.push_back({v.position, v.uv, color});
            ++batches_.back().count;
        }
        return;
    }
    Rect(quad.rect.min, quad.rect.max, uvMin, uvMax, color);
}

void UiBatcher::Sliced(const UiQuad& quad, std::uint32_t color) {
    constexpr float kThird = 1.0f / 3.0f;
    const glm::vec2 size{quad.rect.width(), quad.rect.height()};
    // Opposite borders may meet but not overlap: a slice of 20 in a quad 100 x 30 becomes 15.
    const float border = std::min({quad.slice, size.x / 2.0f, size.y / 2.0f});
    // the sprite at three corners' size: its thirds are the corners, the edges and the middle
    const int raster = std::max(3, static_cast<int>(std::ceil(border / kThird)));
    const UiAtlas::Region& r = atlas_.Sprite(quad.sprite, {raster, raster});
    if (r.page < 0) return;
    const std::array<float, 4> xs{quad.rect.min.x, quad.rect.min.x + border, quad.rect.max.x - border, quad.rect.max.x};
    const std::array<float, 4> ys{quad.rect.min.y, quad.rect.min.y + border, quad.rect.max.y - border, quad.rect.max.y};
    const glm::vec2 span = r.uvMax - r.uvMin;
    const std::array<float, 4> us{r.uvMin.x, r.uvMin.x + span.x * kThird, r.uvMax.x - span.x * kThird, r.uvMax.x};
    const std::array<float, 4> vs{r.uvMin.y, r.uvMin.y + span.y * kThird, r.uvMax.y - span.y * kThird, r.uvMax.y};
    Begin(r.page);
    for (std::size_t j = 0; j < 3; ++j) {
        for (std::size_t i = 0; i < 3; ++i) {
            if (i == 1 && j == 1) continue;  // the middle comes below
            // Parts without area are left out, such as the side edges when top and bottom borders
            // meet.
            if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
            Rect({xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j]}, {us[i + 1], vs[j + 1]}, color);
        }
    }
    const glm::vec2 middleMin{xs[1], ys[1]}, middleMax{xs[2], ys[2]};
    if (middleMax.x <= middleMin.x || middleMax.y <= middleMin.y) return;
    const glm::vec2 area = middleMax - middleMin;
    if (area.x * area.y < kSolidBatchArea) {
        Rect(middleMin, middleMax, {us[1], vs[1]}, {us[2], vs[2]}, color);
        return;
    }
    // one colour: the sprite's middle times the quad's (both premultiplied)
    const float a = std::clamp(quad.color.a, 0.0f, 1.0f);
    const glm::vec4 tint{quad.color.r * a, quad.color.g * a, quad.color.b * a, a};
    const glm::vec4 c = glm::clamp(r.middle * tint, 0.0f, 1.0f);
    Begin(kSolidPage);
    Rect(middleMin, middleMax, {0.0f, 0.0f}, {0.0f, 0.0f}, Byte(c.r) | (Byte(c.g) << 8) | (Byte(c.b) << 16) | (Byte(c.a) << 24));
}

void UiBatcher::Run(const UiDrawList& list, const UiGlyphRun& run) {
    // A run reaching past the list's glyphs is dropped whole, not cut short.
    if (run.glyphCount == 0 || run.firstGlyph + run.glyphCount > list.glyphs.size()) return;
    // Shadow, then outline, then the glyphs themselves.
    struct Pass {
        float outline;
        glm::vec2 offset;
        glm::vec4 color;
    };
    std::array<Pass, 3> passes{};
    std::size_t passCount = 0;
    if (run.shadowOffset != glm::vec2(0.0f) && run.shadowColor.a > 0.0f) {
        // The shadow takes the outline's width, so it matches the outlined shape of the text.
        passes[passCount++] = {run.outlineWidth, run.shadowOffset, run.shadowColor};
    }
    if (run.outlineWidth > 0.0f && run.outlineColor.a > 0.0f) passes[passCount++] = {run.outlineWidth, {0, 0}, run.outlineColor};
    passes[passCount++] = {0.0f, {0, 0}, run.color};
    // The images come at the atlas's nearest raster size, scaled to the run's own (outline too).
    const float raster = UiAtlas::GlyphRasterSize(run.pixelSize);
    // A 20 px run uses the 19.75 px image scaled by about 1.013. The raster size is at least one
    // grain step, so it never divides by zero.
    const float scale = run.pixelSize > 0.0f ? run.pixelSize / raster : 1.0f;
    // A pass covers the whole run before the next begins, so one glyph's outline cannot paint over
    // its neighbour's face.
    for (std::size_t p = 0; p < passCount; ++p) {
        const Pass& pass = passes[p];
        if (pass.color.a <= 0.0f) continue;
        const std::uint32_t color = Premultiplied(pass.color);
        for (std::uint32_t i = 0; i < run.glyphCount; ++i) {
            const UiPlacedGlyph& g = list.glyphs[run.firstGlyph + i];
            // Glyphs wholly out of sight are not even rasterised (text of a world canvas next to
            // the camera can be hundreds of pixels tall and far off the screen).
            const glm::vec2 at = g.position + pass.offset;
            const float reach = kGlyphReach * run.pixelSize + pass.outline;
            if (Hidden({at - glm::vec2(reach), at + glm::vec2(reach)})) continue;
            // The outline is divided by the scale because drawing multiplies it again; the atlas
            // then rounds it to its own grain.
            const UiAtlas::Region& r = atlas_.Glyph(g.face, g.glyph, raster, pass.outline / scale);
            if (r.page < 0) continue;
            // Whole pixels keep the glyph's edges as FreeType drew them.
            const glm::vec2 min = glm::round(g.position + pass.offset + glm::vec2(r.offset) * scale);
            const glm::vec2 max = min + glm::vec2(r.size) * scale;
            // The earlier test used a generous box; this one uses the image's true rectangle,
            // known only after the lookup.
            if (Hidden({min, max})) continue;
            Begin(r.page);
            Rect(min, max, r.uvMin, r.uvMax, color);
            ++stats_.glyphs;
        }
    }
}

}  // namespace vd
