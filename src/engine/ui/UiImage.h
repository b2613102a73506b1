#pragma once
// An image element: a sprite (an SVG icon by name, rasterised by the renderer at the size it is
// drawn) or, without one, a solid rectangle of its colour; optionally cut by a fill fraction —
// horizontally, vertically or radially from an origin (health bars, cooldown sweeps).

#include <string>

#include "engine/ui/UiGraphic.h"

namespace vd {

class UiImage : public UiGraphic {
public:
    std::string sprite;  // sprite name ("icons/coin"); empty: a solid rectangle
    UiFillMethod fillMethod = UiFillMethod::None;
    float fillAmount = 1.0f;  // 0..1
    int fillOrigin = 0;       // see UiFillMethod
    bool fillClockwise = true;
    // Canvas units: > 0 draws the sprite nine-sliced, its corners this big whatever the image's
    // size (a panel's rounded corners and rim keep their shape; the sprite's corners must lie in
    // its outer thirds and its middle be one colour). Not with a horizontal or vertical fill.
    float sliceBorder = 0.0f;

    void Draw(UiDrawList& list, const RectTransform& rect) override;
    // The quad Draw emits for `pixels` (the fill applied or attached); empty when nothing shows.
    bool MakeQuad(const UiPixelRect& pixels, UiQuad& quad) const;
};

}  // namespace vd
