#pragma once
// Shapes a UTF-8 text in a font at a pixel size into positioned glyphs, broken into lines at a
// wrapping width, and measures it. The UI tree calls it only when a text, its font, its size or
// its box width changed (UIText keeps the last result), so a text that stays the same is never
// shaped again.
//
// One shaper is installed per process (TextShaper::Install); both apps install the same real
// one so a layout is identical headless and in the window. Until one is installed, Current()
// answers with FixedAdvanceShaper (every code point one fixed advance), which tests may also
// use on purpose for exact numbers.

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/ui/UiDrawList.h"

namespace vd {

struct TextShapeRequest {
    std::string_view text;        // UTF-8
    UiFontId font = kDefaultFont;
    float pixelSize = 0.0f;       // em size in pixels, > 0
    float wrapWidth = 0.0f;       // break lines to fit this width in pixels; <= 0: only at '\n'
};

struct ShapedGlyph {
    std::uint32_t glyph = 0;   // glyph index in the font (0: the font has no glyph for it)
    glm::vec2 position{0.0f};  // pen position: x from the line's start, y the line's baseline
                               // measured down from the top of the text box, pixels
    std::uint32_t cluster = 0; // byte offset in the text of the character(s) it shows
    float advance = 0.0f;      // pixels
};

struct ShapedLine {
    std::uint32_t firstGlyph = 0;
    std::uint32_t glyphCount = 0;
    std::uint32_t firstByte = 0;  // the byte range of the text the line shows
    std::uint32_t endByte = 0;
    float width = 0.0f;           // advance width of the line, pixels (trailing spaces excluded)
};

struct ShapedText {
    std::vector<ShapedGlyph> glyphs;  // line after line; x positions start at 0 on each line
    std::vector<ShapedLine> lines;    // at least one (an empty text has one empty line)
    float lineHeight = 0.0f;          // baseline to baseline, pixels
    float ascent = 0.0f;              // top of a line to its baseline, pixels
    glm::vec2 size{0.0f};             // widest line, lines × lineHeight
    bool missingGlyphs = false;       // some character had no glyph in the font (glyph 0)
};

class TextShaper {
public:
    virtual ~TextShaper() = default;
    virtual ShapedText Shape(const TextShapeRequest& request) = 0;

    // The installed shaper, or the fixed-advance one when none is installed.
    static TextShaper& Current();
    // Installs `shaper` for the process (null: back to the fixed-advance one).
    static void Install(std::shared_ptr<TextShaper> shaper);
};

// A deterministic stand-in: each code point advances 0.5 em (a space too, a '\n' breaks the
// line), lines are 1.2 em apart with a 0.9 em ascent, and lines break at spaces (or inside a
// word longer than the width). Glyph ids are the code points.
class FixedAdvanceShaper : public TextShaper {
public:
    static constexpr float kAdvanceEm = 0.5f;
    static constexpr float kLineHeightEm = 1.2f;
    static constexpr float kAscentEm = 0.9f;
    ShapedText Shape(const TextShapeRequest& request) override;
};

}  // namespace vd
