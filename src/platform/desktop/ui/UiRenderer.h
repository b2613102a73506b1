#pragma once
// Draws the UI over the 3D scene: the frame's draw lists (one per canvas) batched by UiBatcher
// into one vertex buffer, drawn with one shader from the UI atlas's pages, one draw call per
// batch, the clip rectangles as scissor boxes. Premultiplied alpha throughout. Needs a current
// GL context for its whole life.

#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/ui/UiDrawList.h"
#include "platform/desktop/ui/UiBatcher.h"

namespace vd {

class FontLibrary;
class UiAtlas;

class UiRenderer {
public:
    struct Stats {
        int drawCalls = 0;   // in the last frame
        int vertices = 0;
        int quads = 0;
        int glyphs = 0;
        int pagesUploaded = 0;  // atlas pages (or parts of them) sent to the GPU
    };

    // `es`: the context is OpenGL ES. Null with `error` set when the shaders do not build.
    static std::unique_ptr<UiRenderer> Create(bool es, std::shared_ptr<FontLibrary> fonts, std::string& error);
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    // Draws `lists` in order into the bound framebuffer of `drawableSize` pixels.
    void Render(const std::vector<const UiDrawList*>& lists, glm::ivec2 drawableSize);
    const Stats& stats() const;
    UiAtlas& atlas();

private:
    struct Impl;
    explicit UiRenderer(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace vd
