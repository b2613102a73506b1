/*
 * Draws the UI with OpenGL in one pass per Render call. The batcher first builds vertices and
 * batches, which may add images to the atlas; Upload then sends the changed rows, the vertices go
 * into one streamed buffer, and the batches are drawn in order. Impl owns the atlas, the batcher
 * and the GL objects, with texture i holding atlas page i. A GL context must be current for
 * creation, drawing and destruction.
 */
#include "platform/desktop/ui/UiRenderer.h"

#include <epoxy/gl.h>

#include <cmath>
#include <cstddef>

#include "core/Resources.h"
#include "platform/desktop/GlProgram.h"
#include "platform/desktop/ui/UiAtlas.h"

namespace vd {
namespace {

// Maps window pixels to clip space and flips y, since clip space points up. On an 800 x 600
// screen, (400, 150) becomes (0, 0.5). Both programs use this shader, so their vertices land on
// the same pixels.
constexpr std::string_view kUiVertex = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    vec2 p = aPosition / uScreen * 2.0 - 1.0;
    gl_Position = vec4(p.x, -p.y, 0.0, 1.0);
}
)";

// Atlas texels and vertex colours are both premultiplied.
constexpr std::string_view kUiFragment = R"(#version 300 es
precision mediump float;
uniform sampler2D uAtlas;
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() {
    fragColor = texture(uAtlas, vUv) * vColor;
}
)";

// Solid batches (big solid quads, panels' middles): the colour alone, no texture lookup.
constexpr std::string_view kSolidFragment = R"(#version 300 es
precision mediump float;
in vec4 vColor;
out vec4 fragColor;
void main() {
    fragColor = vColor;
}
)";

}  // namespace

struct UiRenderer::Impl {
    GlProgram program;
    GlProgram solidProgram;
    int screenUniform = -1;
    int solidScreenUniform = -1;
    int atlasUniform = -1;
    GLuint vao = 0;
    GLuint vbo = 0;
    // Size of the buffer's storage, not of the data in it.
    std::size_t vboCapacity = 0;  // bytes
    // Grows with the atlas but does not shrink when it starts over; the textures are reused as
    // pages are added again.
    std::vector<GLuint> textures;  // one per atlas page
    std::unique_ptr<UiAtlas> atlas;
    UiBatcher batcher;
    Stats stats;

    // batcher keeps a reference to *atlas, so atlas must stay declared before it: it is built
    // first and destroyed last.
    explicit Impl(std::unique_ptr<UiAtlas> a) : atlas(std::move(a)), batcher(*atlas) {}
    ~Impl() {
        if (!textures.empty()) glDeleteTextures(static_cast<GLsizei>(textures.size()), textures.data());
        // Create can fail before these exist, in which case the names are still 0 and nothing is
        // deleted.
        if (vbo) glDeleteBuffers(1, &vbo);
        if (vao) glDeleteVertexArrays(1, &vao);
    }

    // Sends the changed parts of the atlas pages to their textures.
    void Upload() {
        while (textures.size() < static_cast<std::size_t>(atlas->pageCount())) {
            GLuint t = 0;
            glGenTextures(1, &t);
            glBindTexture(GL_TEXTURE_2D, t);
            // Allocates storage without contents. Texels not yet sent are undefined, which is why
            // MarkDirty includes the gap around an image.
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, UiAtlas::kPageSize, UiAtlas::kPageSize, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         nullptr);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            // Only the rows in use go up (the page's images so far are all marked as changed):
            // the rest is never read, and sending 16 MB of nothing slowed the first frame.
            textures.push_back(t);
        }
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        for (int i = 0; i < atlas->pageCount(); ++i) {
            UiAtlas::Page& page = atlas->page(i);
            if (!page.IsDirty()) continue;
            // Whole rows of the changed band: one upload, no sub-image row pitch needed.
            const int y0 = page.dirtyMin.y;
            const int rows = page.dirtyMax.y - y0;
            glBindTexture(GL_TEXTURE_2D, textures[static_cast<std::size_t>(i)]);
            // Rows are as wide as the page, so the source is one continuous block. A band from row
            // 10 to 50 sends 40 rows, starting at byte 10 * 2048 * 4 = 81920.
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y0, UiAtlas::kPageSize, rows, GL_RGBA, GL_UNSIGNED_BYTE,
                            page.pixels.get() + static_cast<std::size_t>(y0) * UiAtlas::kPageSize * 4);
            // Without this the same band would be sent again on the next frame.
            page.MarkUploaded();
            ++stats.pagesUploaded;
        }
    }
};

UiRenderer::UiRenderer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
UiRenderer::~UiRenderer() = default;

// Returns null with the reason in error when either program fails to build; Impl then frees what
// was made so far.
std::unique_ptr<UiRenderer> UiRenderer::Create(bool es, std::shared_ptr<FontLibrary> fonts, std::string& error) {
    auto impl = std::make_unique<Impl>(std::make_unique<UiAtlas>(std::move(fonts), Resources::AssetsDir()));
    if (!impl->program.Build(kUiVertex, kUiFragment, es, error)) return nullptr;
    impl->screenUniform = impl->program.Uniform("uScreen");
    impl->atlasUniform = impl->program.Uniform("uAtlas");
    if (!impl->solidProgram.Build(kUiVertex, kSolidFragment, es, error)) return nullptr;
    impl->solidScreenUniform = impl->solidProgram.Uniform("uScreen");
    glGenVertexArrays(1, &impl->vao);
    glGenBuffers(1, &impl->vbo);
    glBindVertexArray(impl->vao);
    // The buffer has to be bound before the attribute calls, because the vertex array records the
    // buffer bound at that moment. Render may later give it new storage under the same name
    // without setting the attributes again.
    glBindBuffer(GL_ARRAY_BUFFER, impl->vbo);
    using V = UiBatcher::Vertex;
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(V), reinterpret_cast<void*>(offsetof(V, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(V), reinterpret_cast<void*>(offsetof(V, uv)));
    glEnableVertexAttribArray(2);
    // Normalised, so the four packed bytes reach the shader as 0..1, with red first because it is
    // the lowest byte.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(V), reinterpret_cast<void*>(offsetof(V, color)));
    glBindVertexArray(0);
    return std::unique_ptr<UiRenderer>(new UiRenderer(std::move(impl)));
}

void UiRenderer::Render(const std::vector<const UiDrawList*>& lists, glm::ivec2 size) {
    Impl& m = *impl_;
    m.stats = {};
    // Comes before the early return, so stats are filled in even when nothing is drawn.
    m.batcher.Build(lists, glm::vec2(size));
    const auto& vertices = m.batcher.vertices();
    const auto& batches = m.batcher.batches();
    m.stats.vertices = static_cast<int>(vertices.size());
    m.stats.quads = m.batcher.stats().quads;
    m.stats.glyphs = m.batcher.stats().glyphs;
    // Page changes made by Build stay marked as dirty here and go up with a later frame that
    // draws.
    if (vertices.empty() || size.x <= 0 || size.y <= 0) return;
    m.Upload();

    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    const std::size_t bytes = vertices.size() * sizeof(UiBatcher::Vertex);
    if (bytes > m.vboCapacity) {
        // Doubling leaves room to grow: 1000 vertices of 20 bytes need 20000 bytes and reserve
        // 40000, so small increases need no new storage.
        m.vboCapacity = bytes * 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.vboCapacity), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices.data());

    glViewport(0, 0, size.x, size.y);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    // The source factor is one because colours already carry their alpha; GL_SRC_ALPHA would apply
    // it twice and darken soft edges.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Uniforms belong to a program, so both get the screen size. The textured one comes last and
    // stays in use, which matches solid starting as false.
    glUseProgram(m.solidProgram.id());
    glUniform2f(m.solidScreenUniform, static_cast<float>(size.x), static_cast<float>(size.y));
    glUseProgram(m.program.id());
    glUniform2f(m.screenUniform, static_cast<float>(size.x), static_cast<float>(size.y));
    glUniform1i(m.atlasUniform, 0);
    glActiveTexture(GL_TEXTURE0);
    // No page counts as bound yet, so the first textured batch binds its own texture whatever
    // Upload left behind.
    int boundPage = -1;
    bool solid = false;
    for (const UiBatcher::Batch& b : batches) {
        if (b.clipped) {
            // Scissor boxes count from the bottom left, in whole pixels.
            const int x0 = static_cast<int>(std::floor(b.clip.min.x));
            const int x1 = static_cast<int>(std::ceil(b.clip.max.x));
            const int y0 = static_cast<int>(std::floor(b.clip.min.y));
            const int y1 = static_cast<int>(std::ceil(b.clip.max.y));
            glEnable(GL_SCISSOR_TEST);
            // On a 600 px high screen, a clip from y 10.4 to 50.2 covers rows 10 to 51, giving a
            // box at 549 that is 41 high. Negative sizes are a GL error, hence the limit at 0.
            glScissor(x0, size.y - y1, std::max(x1 - x0, 0), std::max(y1 - y0, 0));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        if ((b.page == UiBatcher::kSolidPage) != solid) {
            solid = b.page == UiBatcher::kSolidPage;
            glUseProgram(solid ? m.solidProgram.id() : m.program.id());
        }
        // Solid batches leave boundPage alone, so returning to the same page after one needs no
        // new bind.
        if (!solid && b.page != boundPage) {
            glBindTexture(GL_TEXTURE_2D, m.textures[static_cast<std::size_t>(b.page)]);
            boundPage = b.page;
        }
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(b.first), static_cast<GLsizei>(b.count));
        ++m.stats.drawCalls;
    }
    // Scissor and blending are switched off and depth writes back on, since a scissor box or a
    // closed depth mask would also limit later clears. Depth testing and culling stay off, so
    // later drawing must enable them itself.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

// Describes the last Render call, which resets the counts as it starts.
const UiRenderer::Stats& UiRenderer::stats() const { return impl_->stats; }
UiAtlas& UiRenderer::atlas() { return *impl_->atlas; }

}  // namespace vd
