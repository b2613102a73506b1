/*
 * Holds the process-wide shaper and converts between byte offsets and pen positions in a shaped
 * text. Both conversions choose a line first and then scan that line's glyphs.
 */
#include "engine/ui/TextShaper.h"

#include <cmath>
#include <limits>

#include "engine/ui/ApproximateTextShaper.h"

namespace vd {
namespace {

std::shared_ptr<TextShaper>& Installed() {
    // Built on first use, so installing from another file's static initialiser works too.
    static std::shared_ptr<TextShaper> shaper;
    return shaper;
}

}  // namespace

TextShaper& TextShaper::Get() {
    static ApproximateTextShaper builtIn;
    auto& installed = Installed();
    return installed ? *installed : static_cast<TextShaper&>(builtIn);
}

// Drops the previous shaper's share, so a reference from an earlier Get must not be used
// afterwards.
void TextShaper::Install(std::shared_ptr<TextShaper> shaper) { Installed() = std::move(shaper); }

glm::vec2 ShapedText::CaretPosition(std::size_t offset) const {
    if (lines.empty()) return {0.0f, ascent};
    for (const ShapedLine& line : lines) {
        // An offset equal to textEnd stays on this line, which puts the caret before the break
        // instead of on the next line.
        if (offset > line.textEnd) continue;
        // The caret stands before the first glyph of a cluster at or after the offset.
        float x = line.width;
        for (std::uint32_t i = 0; i < line.glyphCount; ++i) {
            const ShapedGlyph& g = glyphs[line.firstGlyph + i];
            if (g.cluster >= offset) {
                x = g.position.x;
                break;
            }
        }
        // Also catches offsets inside the break that precedes this line: they go to its start.
        if (offset <= line.textBegin) x = line.glyphCount ? glyphs[line.firstGlyph].position.x : 0.0f;
        return {x, line.baseline};
    }
    return {lines.back().width, lines.back().baseline};
}

std::size_t ShapedText::OffsetAt(glm::vec2 point) const {
    if (lines.empty()) return 0;
    // The line whose band holds the point's y (clamped to the first and the last).
    std::size_t li = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // The last line whose top is at or above the point wins. With ascent 20 and baselines 20
        // and 50, y 35 picks the second line, whose top is 30.
        if (point.y >= lines[i].baseline - ascent) li = i;
    }
    const ShapedLine& line = lines[li];
    // Starting from the line's end makes a line without glyphs return textEnd.
    std::size_t best = line.textEnd;
    float bestDistance = std::abs(point.x - line.width);
    for (std::uint32_t i = 0; i < line.glyphCount; ++i) {
        const ShapedGlyph& g = glyphs[line.firstGlyph + i];
        const float d = std::abs(point.x - g.position.x);
        if (d < bestDistance) {
            bestDistance = d;
            best = g.cluster;
        }
    }
    return best;
}

}  // namespace vd
