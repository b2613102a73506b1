#pragma once
// Turns the frame's draw lists (one per canvas, in canvas order) into one vertex array and a
// few batches: a batch runs while the atlas page and the clip rectangle stay the same, so a
// canvas costs one draw call per clip change (and per atlas page, when it spills over one).
// Glyph runs draw their shadow first, then their outline, then the glyphs. CPU only.

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/ui/UiDrawList.h"

namespace vd {

class UiAtlas;

class UiBatcher {
public:
    struct Vertex {
        glm::vec2 position;    // window pixels, y down
        glm::vec2 uv;          // atlas page coordinates, y down
        std::uint32_t color;   // premultiplied RGBA8 (red in the lowest byte)
    };
    // The page of a batch drawn without the atlas: big solid quads (a screen-wide dim, a panel's
    // middle) cost the software rasteriser far less without a texture lookup per pixel.
    static constexpr int kSolidPage = -1;
    // Window pixels²: a solid quad at least this big goes into a solid batch; smaller ones take
    // the page's white block and stay in the batch they are in.
    static constexpr float kSolidBatchArea = 256.0f * 256.0f;

    struct Batch {
        int page = 0;              // atlas page, or kSolidPage
        bool clipped = false;
        UiPixelRect clip;          // window pixels, when clipped
        std::uint32_t first = 0;   // first vertex
        std::uint32_t count = 0;   // vertices (three per triangle)
    };
    struct Stats {
        int lists = 0;
        int quads = 0;
        int glyphs = 0;   // glyph images drawn (shadows and outlines count too)
        int batches = 0;  // = draw calls
    };

    explicit UiBatcher(UiAtlas& atlas) : atlas_(atlas) {}

    // Lists draw in the order given (the caller sorts canvases by their order). With a screen
    // size (window pixels), what lies wholly outside it is left out before it is rasterised.
    void Build(const std::vector<const UiDrawList*>& lists);
    void Build(const std::vector<const UiDrawList*>& lists, glm::vec2 screen);
    const std::vector<Vertex>& vertices() const { return vertices_; }
    const std::vector<Batch>& batches() const { return batches_; }
    const Stats& stats() const { return stats_; }

    static std::uint32_t Premultiplied(const glm::vec4& color);

private:
    void SetClip(const UiPixelRect* clip);
    // Out of the clip rectangle or of the screen.
    bool Hidden(const UiPixelRect& rect) const;
    void Quad(const UiQuad& quad);
    // A nine-sliced sprite (quad.slice > 0), its middle as one colour.
    void Sliced(const UiQuad& quad, std::uint32_t color);
    void Run(const UiDrawList& list, const UiGlyphRun& run);
    // Appends vertices drawn from `page`, opening a new batch when page or clip changes.
    void Begin(int page);
    void Rect(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax, std::uint32_t color);

    UiAtlas& atlas_;
    std::vector<Vertex> vertices_;
    std::vector<Batch> batches_;
    Stats stats_;
    bool clipped_ = false;
    UiPixelRect clip_;
    bool bounded_ = false;  // the screen's size is known
    UiPixelRect screen_;
};

}  // namespace vd
