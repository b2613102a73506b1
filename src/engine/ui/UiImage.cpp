/*
 * Turns an image's colour, sprite and fill settings into at most one quad for the draw list.
 * MakeQuad builds the quad and says whether anything would show; Draw asks it first, then adds the
 * nine-slice corner size.
 */
#include "engine/ui/UiImage.h"

#include <algorithm>

#include "engine/ui/RectTransform.h"

namespace vd {

bool UiImage::MakeQuad(const UiPixelRect& pixels, UiQuad& quad) const {
    quad = UiQuad{};
    quad.rect = pixels;
    quad.color = drawColor();
    quad.sprite = UiNames::Sprite(sprite);
    const float amount = std::clamp(fillAmount, 0.0f, 1.0f);
    switch (fillMethod) {
        case UiFillMethod::None:
            break;
        case UiFillMethod::Horizontal: {
            const float w = pixels.width() * amount;
            if (fillOrigin == 0) {  // from the left
                quad.rect.max.x = pixels.min.x + w;
                // The texture range shrinks with the rectangle, so the sprite is cut and not
                // squeezed: 0.25 of a 200 px wide image leaves 50 px showing u 0 to 0.25.
                quad.uvMax.x = amount;
            } else {
                quad.rect.min.x = pixels.max.x - w;
                quad.uvMin.x = 1.0f - amount;
            }
            break;
        }
        case UiFillMethod::Vertical: {
            const float h = pixels.height() * amount;
            if (fillOrigin == 0) {  // from the bottom (window y grows down, uv y too)
                quad.rect.min.y = pixels.max.y - h;
                quad.uvMin.y = 1.0f - amount;
            } else {
                quad.rect.max.y = pixels.min.y + h;
                quad.uvMax.y = amount;
            }
            break;
        }
        default:
            // Other fills keep the full rectangle and travel as data on the quad.
            quad.fill = {fillMethod, fillOrigin, amount, fillClockwise};
            break;
    }
    // Without a fill method fillAmount is ignored, so 0 there still draws.
    return (fillMethod == UiFillMethod::None || amount > 0.0f) && !quad.rect.Empty() && quad.color.a > 0.0f;
}

void UiImage::Draw(UiDrawList& list, const RectTransform& rect) {
    UiQuad quad;
    if (!MakeQuad(rect.screenRect(), quad)) return;
    if (sliceBorder > 0.0f && !sprite.empty() && fillMethod == UiFillMethod::None) {
        const glm::vec2 scale = rect.pixelScale();
        quad.slice = sliceBorder * std::min(scale.x, scale.y);
    }
    list.AddQuad(quad);
}

}  // namespace vd
