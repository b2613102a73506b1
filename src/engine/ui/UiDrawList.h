#pragma once
// What a canvas asks the renderer to draw in one frame, in draw order: solid or sprite quads,
// runs of shaped glyphs and clip rectangles. The UI tree (UiSystem) fills one UiDrawList per
// canvas after every frame; the desktop renderer batches it into one atlas texture and a few
// draw calls; the headless app only lays it out (and --dump-ui reads the tree, not this list).
//
// Coordinates are window pixels (the drawable's physical pixels): origin at the top left, x to
// the right, y DOWN. Colours are straight (not premultiplied) RGBA, each 0..1, with the
// element's alpha already multiplied in.
//
// Fills: a horizontal or vertical fill is already applied (the rectangle and its uvs are
// cropped); a radial fill is left as data (UiFill) for the renderer to cut the quad with.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace vd {

// A rectangle in window pixels (y down): min is the top-left corner, max the bottom-right.
struct UiPixelRect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};

    float width() const { return max.x - min.x; }
    float height() const { return max.y - min.y; }
    bool Contains(glm::vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
    bool Empty() const { return max.x <= min.x || max.y <= min.y; }
    // The overlap of two rectangles (empty, min == max, when they do not meet).
    UiPixelRect Intersect(const UiPixelRect& o) const;
};

// Interned sprite names, so draw data compares small integers. Id 0 (kNoSprite) means a solid
// quad of the quad's colour. Sprite names are asset names without extension ("icons/coin" is
// assets/icons/coin.svg, "ui/button" assets/ui/button.svg).
using UiSpriteId = std::uint32_t;
inline constexpr UiSpriteId kNoSprite = 0;

class UiNames {
public:
    static UiSpriteId Sprite(std::string_view name);      // "" gives kNoSprite
    static const std::string& SpriteName(UiSpriteId id);  // "" for kNoSprite or an unknown id
};

// How an image is cut by its fill amount.
enum class UiFillMethod : std::uint8_t {
    None = 0,        // the whole quad
    Horizontal = 1,  // origin 0 left, 1 right (applied by the tree)
    Vertical = 2,    // origin 0 bottom, 1 top (applied by the tree)
    Radial90 = 3,    // origin 0 bottom-left, 1 top-left, 2 top-right, 3 bottom-right corner
    Radial180 = 4,   // origin 0 bottom, 1 left, 2 top, 3 right edge (the centre of that edge)
    Radial360 = 5,   // origin 0 bottom, 1 right, 2 top, 3 left: where the sweep starts, about the centre
};

struct UiFill {
    UiFillMethod method = UiFillMethod::None;
    int origin = 0;          // see UiFillMethod
    float amount = 1.0f;     // 0..1, the fraction shown
    bool clockwise = true;   // radial fills: the direction of the sweep as seen on screen
};

struct UiQuad {
    UiPixelRect rect;                 // window pixels
    glm::vec4 color{1.0f};            // multiplies the sprite (or is the colour of a solid quad)
    UiSpriteId sprite = kNoSprite;    // kNoSprite: a solid quad
    glm::vec2 uvMin{0.0f, 0.0f};      // the part of the sprite shown, 0..1 of the sprite, y down
    glm::vec2 uvMax{1.0f, 1.0f};
    UiFill fill;                      // method None or one of the radial ones (see above)
    // Window pixels: > 0 draws the sprite nine-sliced (a panel at any size): the sprite is cut in
    // thirds, its corners drawn this big and unstretched, its edges stretched along, its middle
    // (one colour) stretched over the rest. 0: the whole sprite stretched over the rectangle.
    float slice = 0.0f;
};

// One glyph ready to draw: the shaper's glyph index in its face (TextShaper::FaceName tells
// the face's font file), and its pen position (the baseline origin) in window pixels.
struct UiPlacedGlyph {
    std::uint32_t glyph = 0;
    std::uint16_t face = 0;
    glm::vec2 position{0.0f};
};

struct UiGlyphRun {
    float pixelSize = 0.0f;           // the em size in window pixels the glyphs were shaped at
    glm::vec4 color{1.0f};
    float outlineWidth = 0.0f;        // window pixels; 0: no outline
    glm::vec4 outlineColor{0.0f, 0.0f, 0.0f, 1.0f};
    glm::vec2 shadowOffset{0.0f};     // window pixels (y down); (0, 0): no shadow
    glm::vec4 shadowColor{0.0f, 0.0f, 0.0f, 0.5f};
    std::uint32_t firstGlyph = 0;     // into UiDrawList::glyphs
    std::uint32_t glyphCount = 0;
};

enum class UiDrawKind : std::uint8_t {
    Quad = 0,     // quads[index]
    Glyphs = 1,   // runs[index]
    SetClip = 2,  // from here on draw only inside clips[index]; index kNoClip: the whole window
};

struct UiDrawCommand {
    static constexpr std::uint32_t kNoClip = 0xFFFFFFFFu;
    UiDrawKind kind = UiDrawKind::Quad;
    std::uint32_t index = 0;
};

// One canvas's drawing for one frame. Clip rectangles are already intersected with the
// enclosing ones, so a SetClip replaces the scissor; the list starts unclipped.
struct UiDrawList {
    int sortOrder = 0;  // canvases draw in ascending order (ties: the order they were created)
    std::vector<UiDrawCommand> commands;
    std::vector<UiQuad> quads;
    std::vector<UiGlyphRun> runs;
    std::vector<UiPlacedGlyph> glyphs;
    std::vector<UiPixelRect> clips;

    void Clear();
    void AddQuad(const UiQuad& quad);
    // Adds a run; its glyphs are the ones pushed into `glyphs` since `firstGlyph`.
    void AddRun(const UiGlyphRun& run);
    void SetClip(const UiPixelRect* clip);  // null: no clip
};

}  // namespace vd
