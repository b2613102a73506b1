#pragma once
// Builds UI draw lists by hand, as the UI tree would: quads, and texts shaped by the real
// shaper placed at a point.

#include <memory>
#include <string>

#include "core/Settings.h"
#include "engine/ui/UiDrawList.h"
#include "platform/text/FontLibrary.h"
#include "platform/text/HarfBuzzTextShaper.h"

namespace vd {

struct UiDrawFixture {
    UiDrawFixture() { Settings::Reload(); }

    std::shared_ptr<FontLibrary> fonts = std::make_shared<FontLibrary>();
    HarfBuzzTextShaper shaper{fonts};

    // Shapes `text` and adds it at `origin` (the block's top-left) as one run.
    void AddText(UiDrawList& list, const std::string& text, const std::string& font, const std::string& language,
                 float size, glm::vec2 origin, glm::vec4 color, float outline = 0.0f, float wrap = 0.0f) {
        TextShapeRequest request;
        request.text = text;
        request.font = font;
        request.pixelSize = size;
        request.language = language;
        request.wrapWidth = wrap;
        auto shaped = shaper.Shape(request);
        UiGlyphRun run;
        run.pixelSize = size;
        run.color = color;
        run.outlineWidth = outline;
        run.firstGlyph = static_cast<std::uint32_t>(list.glyphs.size());
        for (const ShapedGlyph& g : shaped->glyphs) list.glyphs.push_back({g.glyph, g.face, origin + g.position});
        run.glyphCount = static_cast<std::uint32_t>(list.glyphs.size()) - run.firstGlyph;
        list.AddRun(run);
    }

    static UiQuad Quad(glm::vec2 min, glm::vec2 size, glm::vec4 color, const char* sprite = "") {
        UiQuad q;
        q.rect = {min, min + size};
        q.color = color;
        q.sprite = UiNames::Sprite(sprite);
        return q;
    }
};

}  // namespace vd
