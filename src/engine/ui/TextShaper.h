#pragma once
// Text shaping for the UI tree: a UTF-8 text in a font resource ("Fonts/DEF", "Fonts/TH",
// "Fonts/CJK"), at a pixel size and with an optional wrap width, becomes lines of positioned
// glyphs and a measured size. Both apps install the same shaper (HarfBuzz + FreeType over the
// Debian font files that assets/settings.json names), so the headless tree lays out exactly
// what the window draws.
//
// A text is shaped once per change: results are cached by (text, font, size, wrap width), and
// a caller that keeps the returned pointer and its request pays nothing while they stay equal.
// Everything runs on the main thread.
//
// Coordinates: pixels, origin at the top-left of the text block, x right, y down. Glyph
// positions are unhinted, so a text shaped at the reference size scales linearly with the
// canvas (the renderer rasterises each glyph at its on-screen size).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

namespace vd {

struct TextShapeRequest {
    std::string text;                 // UTF-8; '\n' starts a new line
    std::string font = "Fonts/DEF";   // font resource name (or a font file's absolute path)
    float pixelSize = 24.0f;          // em size in pixels, > 0
    float wrapWidth = 0.0f;           // pixels; <= 0: lines break only at '\n'
    std::string language;             // the text's language code ("TH", "KO", "CH-s"...): picks line-break
                                      // rules and the regional glyph forms of a shared CJK font;
                                      // empty: taken from the script

    bool operator==(const TextShapeRequest&) const = default;
};

struct ShapedGlyph {
    std::uint32_t glyph = 0;    // glyph index in its face
    std::uint16_t face = 0;     // the shaper's face id (fallback fonts give some glyphs another face)
    std::uint32_t cluster = 0;  // byte offset in the text of the first character this glyph draws
    glm::vec2 position{0.0f};   // pixels: the glyph's origin on its baseline, from the block's top-left
    float advance = 0.0f;       // pixels the pen moves after it
};

struct ShapedLine {
    std::uint32_t firstGlyph = 0;  // into ShapedText::glyphs, glyphs in visual order
    std::uint32_t glyphCount = 0;
    std::uint32_t textBegin = 0;   // byte range of the text the line shows (its break excluded)
    std::uint32_t textEnd = 0;
    float width = 0.0f;            // pixels: the line's advance width (trailing spaces excluded)
    float baseline = 0.0f;         // pixels from the block's top to the line's baseline
};

struct ShapedText {
    std::vector<ShapedGlyph> glyphs;
    std::vector<ShapedLine> lines;  // at least one line, also for an empty text
    glm::vec2 size{0.0f};           // pixels: widest line x (lines x lineHeight)
    float pixelSize = 0.0f;         // the size it was shaped at
    float lineHeight = 0.0f;        // pixels between two baselines
    float ascent = 0.0f;            // pixels from a line's top to its baseline
    int missingCharacters = 0;      // characters no installed font can draw (an empty box shows)
    int fallbackCharacters = 0;     // characters the requested font lacks, drawn from another one

    // The pen position (x, baseline y) just before the character at byte offset `offset` (the
    // caret of a text field); offsets past the end give the end of the last line.
    glm::vec2 CaretPosition(std::size_t offset) const;
    // The byte offset of the character boundary nearest to a point in the block (a tap in a
    // text field).
    std::size_t OffsetAt(glm::vec2 point) const;
};

class TextShaper {
public:
    struct Stats {
        std::uint64_t requests = 0;  // calls of Shape
        std::uint64_t shaped = 0;    // of those, the ones that really shaped (cache misses)
        std::size_t cached = 0;      // results held in the cache now
    };

    virtual ~TextShaper() = default;

    // The shaped text (never null). The result stays valid as long as the caller holds it.
    virtual std::shared_ptr<const ShapedText> Shape(const TextShapeRequest& request) = 0;
    // The face a ShapedGlyph::face names, as a font file path ("file.ttc#N" for the N-th face of
    // a collection) that a request's `font` also accepts; "" when unknown.
    virtual std::string FaceName(std::uint16_t face) const = 0;
    virtual Stats GetStats() const = 0;

    // The installed shaper; until an app installs one, a simple built-in shaper with fixed
    // advances serves (tests of the tree that do not care about real fonts).
    static TextShaper& Get();
    // Installs a shaper for the process; null restores the built-in one.
    static void Install(std::shared_ptr<TextShaper> shaper);
};

}  // namespace vd
