#pragma once
// The built-in shaper that serves until an app installs the real one: every character is one
// glyph (its code point) with a fixed advance (half an em, a full em for wide East Asian
// characters), lines wrap at spaces, or anywhere in a word longer than the line. Deterministic
// and font-free, for tests of the tree that do not look at real glyphs.

#include "engine/ui/TextShaper.h"

namespace vd {

class ApproximateTextShaper : public TextShaper {
public:
    static constexpr float kNarrowAdvance = 0.5f;  // ems
    static constexpr float kWideAdvance = 1.0f;    // ems
    static constexpr float kLineHeight = 1.2f;     // ems
    static constexpr float kAscent = 0.9f;         // ems

    std::shared_ptr<const ShapedText> Shape(const TextShapeRequest& request) override;
    std::string FaceName(std::uint16_t face) const override;
    Stats GetStats() const override { return stats_; }

private:
    Stats stats_;
};

}  // namespace vd
