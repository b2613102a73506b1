#pragma once
// A text element: what a label shows and how. Game code sets `text` (or a LocalizedText sets
// it with the active language's font); the UI tree shapes it when the text, the font, the size
// or the box width changed since the last frame — never otherwise — and draws the glyphs.
//
// Sizes are canvas units (pixels at the 1920×1080 reference). With `wrap` the text breaks into
// lines at its box's width; with `bestFit` it shrinks, one unit at a time down to
// `minFontSize`, until it fits its box (never below it: at the minimum it may overflow).

#include <cstdint>
#include <memory>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/ui/TextShaper.h"
#include "engine/ui/UiGraphic.h"

namespace vd {

class UIText : public UiGraphic {
public:
    static constexpr const char* kDefaultFont = "Fonts/DEF";
    static constexpr float kDefaultFontSize = 24.0f;  // pixels at the reference resolution

    enum class HAlign : std::uint8_t { Left = 0, Center = 1, Right = 2 };
    enum class VAlign : std::uint8_t { Top = 0, Middle = 1, Bottom = 2 };

    UIText() { raycastTarget = false; }

    std::string text;                 // UTF-8
    std::string font = kDefaultFont;  // font resource name ("Fonts/DEF", "Fonts/TH", "Fonts/CJK")
    std::string fontFile;             // the file that resource resolved to (informative; the shaper resolves `font`)
    std::string language;             // the text's language code (line breaking, regional CJK forms); empty: from the script
    float fontSize = kDefaultFontSize;  // pixels at the reference resolution, > 0
    HAlign hAlign = HAlign::Center;
    VAlign vAlign = VAlign::Middle;
    bool wrap = false;
    bool bestFit = false;
    float minFontSize = 28.0f;        // best fit stops here (the smallest body text)
    float outlineWidth = 0.0f;        // canvas units; 0: none
    glm::vec4 outlineColor{0.0f, 0.0f, 0.0f, 1.0f};
    glm::vec2 shadowOffset{0.0f};     // canvas units, x right, y up; (0, 0): none
    glm::vec4 shadowColor{0.0f, 0.0f, 0.0f, 0.5f};

    // The size the text was last drawn at (canvas units; below fontSize after best fit).
    float shownFontSize() const { return shownSize_; }
    // The last shaping (window pixels), after a draw; null before the first.
    const ShapedText* shaped() const { return shaped_.get(); }
    // How often this text asked the shaper (a text that does not change asks once).
    std::uint64_t shapeCount() const { return shapeCount_; }
    // Whether the shown text fits its box (false only when even the minimum size overflows).
    bool fits() const { return fits_; }
    // The window-pixel position of the top-left of the shaped text box, after a draw.
    glm::vec2 textOrigin() const { return origin_; }

    // Shapes (only when something changed) for a box of `boxSize` canvas units drawn at
    // `pixelScale` window pixels per canvas unit.
    void Prepare(glm::vec2 boxSize, float pixelScale);
    void Draw(UiDrawList& list, const RectTransform& rect) override;

    // The text-size setting (1, 1.25, 1.5) multiplying every text's size; the player chooses
    // among these percents.
    static float textScale;
    static constexpr int kTextScalePercents[] = {100, 125, 150};

private:
    std::shared_ptr<const ShapedText> ShapeAt(float size, float pixelScale, float wrapPixels);

    // What the last shaping was made from.
    std::string shapedText_;
    std::string shapedFont_;
    std::string shapedLanguage_;
    float shapedSize_ = -1.0f;
    float shapedScale_ = -1.0f;
    glm::vec2 shapedBox_{-1.0f};
    bool shapedWrap_ = false;
    bool shapedBestFit_ = false;
    float shapedMin_ = -1.0f;
    float shapedTextScale_ = -1.0f;

    std::shared_ptr<const ShapedText> shaped_;
    float shownSize_ = kDefaultFontSize;
    bool fits_ = true;
    glm::vec2 origin_{0.0f};
    std::uint64_t shapeCount_ = 0;
};

}  // namespace vd
