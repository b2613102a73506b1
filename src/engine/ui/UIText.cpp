/*
 * Shapes a label for its box and appends the placed glyphs to a draw list as a single run. Draw
 * goes through Prepare, which returns early while the inputs of the last shaping still hold and
 * otherwise asks the installed shaper through ShapeAt, repeatedly when best fit looks for a size.
 * Shaping works in window pixels, while the element's own sizes are canvas units.
 */
#include "engine/ui/UIText.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/RectTransform.h"

namespace vd {
namespace {

constexpr float kBestFitStep = 1.0f;  // canvas units per best-fit try
// A shaped text fits a box when it overshoots it by less than this (rounding of advances).
constexpr float kFitTolerance = 0.5f;

}  // namespace

float UIText::textScale = 1.0f;

std::shared_ptr<const ShapedText> UIText::ShapeAt(float size, float pixelScale, float wrapPixels) {
    // Counts each request, best-fit tries included, even when the shaper answers from its cache.
    ++shapeCount_;
    TextShapeRequest request;
    request.text = text;
    request.font = font;
    request.pixelSize = size * pixelScale;
    request.wrapWidth = wrapPixels;
    request.language = language;
    return TextShaper::Get().Shape(request);
}

void UIText::Prepare(glm::vec2 boxSize, float pixelScale) {
    const float size = fontSize * textScale;
    // The box is compared only with wrap or bestFit, because otherwise the glyphs come out the
    // same for any box.
    if (shaped_ && shapedText_ == text && shapedFont_ == font && shapedLanguage_ == language && shapedSize_ == size && shapedScale_ == pixelScale &&
        shapedWrap_ == wrap && shapedBestFit_ == bestFit && shapedMin_ == minFontSize &&
        shapedTextScale_ == textScale && (!(wrap || bestFit) || shapedBox_ == boxSize)) {
        return;
    }
    shapedText_ = text;
    shapedFont_ = font;
    shapedLanguage_ = language;
    shapedSize_ = size;
    shapedScale_ = pixelScale;
    shapedBox_ = boxSize;
    shapedWrap_ = wrap;
    shapedBestFit_ = bestFit;
    shapedMin_ = minFontSize;
    shapedTextScale_ = textScale;

    const glm::vec2 boxPixels = boxSize * pixelScale;
    const float wrapPixels = wrap ? boxPixels.x : 0.0f;
    auto fitsBox = [&](const std::shared_ptr<const ShapedText>& s) {
        return s->size.x <= boxPixels.x + kFitTolerance && s->size.y <= boxPixels.y + kFitTolerance;
    };
    shownSize_ = size;
    shaped_ = ShapeAt(size, pixelScale, wrapPixels);
    fits_ = fitsBox(shaped_);
    if (!bestFit || fits_) return;
    // Shrink: the largest whole size from size − 1 down to the minimum that fits (found by
    // halving the range), else the minimum.
    const float floorSize = std::min(minFontSize, size);
    int lo = 0;  // steps below `size` known not to fit (0: `size` itself)
    // Whole steps only, so size 40.5 with minimum 28 gives 12 steps and a smallest try of 28.5.
    int hi = static_cast<int>(std::floor((size - floorSize) / kBestFitStep));
    std::shared_ptr<const ShapedText> best = ShapeAt(size - static_cast<float>(hi) * kBestFitStep, pixelScale, wrapPixels);
    float bestSize = size - static_cast<float>(hi) * kBestFitStep;
    if (!fitsBox(best)) {
        shaped_ = std::move(best);
        shownSize_ = bestSize;
        fits_ = false;
        return;
    }
    // Invariant: lo steps do not fit, hi steps do, and best holds the shaping for hi. With size
    // 40, minimum 28 and 35 the largest fit, hi starts at 12; 6 fits, 3 and 4 do not, 5 fits, and
    // the search ends at 35. This relies on smaller sizes fitting whenever a larger one does.
    while (hi - lo > 1) {
        const int mid = (lo + hi) / 2;
        const float trySize = size - static_cast<float>(mid) * kBestFitStep;
        std::shared_ptr<const ShapedText> attempt = ShapeAt(trySize, pixelScale, wrapPixels);
        if (fitsBox(attempt)) {
            hi = mid;
            best = std::move(attempt);
            bestSize = trySize;
        } else {
            lo = mid;
        }
    }
    shaped_ = std::move(best);
    shownSize_ = bestSize;
    fits_ = true;
}

void UIText::Draw(UiDrawList& list, const RectTransform& rect) {
    const float pixelScale = rect.pixelScale().y;
    const UiPixelRect box = rect.screenRect();
    Prepare(rect.localRect().size(), pixelScale);
    float y = box.min.y;
    const float h = shaped_->size.y;
    // Text taller than the box gives a smaller y than the box top, so it overflows equally above
    // and below.
    if (vAlign == VAlign::Middle) y = (box.min.y + box.max.y - h) * 0.5f;
    if (vAlign == VAlign::Bottom) y = box.max.y - h;
    origin_ = {box.min.x, y};
    // Returns only after shaping and setting origin_, so an empty text still has a line and an
    // origin to place a caret by.
    if (text.empty()) return;

    UiGlyphRun run;
    run.pixelSize = shownSize_ * pixelScale;
    run.color = drawColor();
    run.outlineWidth = outlineWidth * pixelScale;
    run.outlineColor = outlineColor;
    // Outline and shadow fade with the text: a shadow alpha of 0.5 under a text alpha of 0.5
    // becomes 0.25.
    run.outlineColor.a *= run.color.a;
    // The offset is y up but window pixels are y down, so y changes sign.
    run.shadowOffset = glm::vec2(shadowOffset.x, -shadowOffset.y) * pixelScale;
    run.shadowColor = shadowColor;
    run.shadowColor.a *= run.color.a;
    // Must be read before the loop pushes glyphs, since the count below is the growth from here.
    run.firstGlyph = static_cast<std::uint32_t>(list.glyphs.size());
    for (const ShapedLine& line : shaped_->lines) {
        float x = box.min.x;
        if (hAlign == HAlign::Center) x = (box.min.x + box.max.x - line.width) * 0.5f;
        if (hAlign == HAlign::Right) x = box.max.x - line.width;
        for (std::uint32_t i = 0; i < line.glyphCount; ++i) {
            const ShapedGlyph& g = shaped_->glyphs[line.firstGlyph + i];
            list.glyphs.push_back({g.glyph, g.face, {x + g.position.x, y + g.position.y}});
        }
    }
    run.glyphCount = static_cast<std::uint32_t>(list.glyphs.size()) - run.firstGlyph;
    if (run.glyphCount > 0) list.AddRun(run);
}

}  // namespace vd
