#include "platform/desktop/ShapeRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/Camera.h"
#include "engine/DebugShape.h"
#include "engine/World.h"
#include "platform/desktop/GlProgram.h"
#include "platform/desktop/MultisampleTarget.h"
#include "platform/desktop/RenderView.h"
#include "platform/desktop/ShaderSource.h"
#include "platform/desktop/ShadowMap.h"
#include "platform/desktop/ShapeMesh.h"

namespace vd {
namespace {

// Light and air, linear RGB.
const glm::vec3 kToLight = glm::normalize(glm::vec3(-0.5f, 1.0f, -0.35f));  // towards the sun
const glm::vec3 kLightColor{1.00f, 0.93f, 0.82f};
const glm::vec3 kSkyColor{0.16f, 0.20f, 0.27f};
const glm::vec3 kGroundColor{0.07f, 0.06f, 0.05f};
const glm::vec3 kClearColor{0.030f, 0.045f, 0.075f};  // also the fog colour, so far things fade out
constexpr float kFogStart = 35.0f;                     // world units from the eye
constexpr float kFogEnd = 110.0f;
constexpr float kShadowBias = 0.0015f;                 // shadow-map depth units
constexpr float kShadowNormalOffset = 0.03f;           // world units
constexpr int kShadowUnit = 0;                         // texture unit of the shadow map
constexpr float kCapsuleKeyStep = 1000.0f;             // capsule meshes are cached per 1/1000 unit

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ebo = 0;
    GLsizei count = 0;
    glm::vec3 halfExtent{0.5f};  // of the mesh in its own units, for the scene bounds
};

GpuMesh Upload(const ShapeMesh& mesh, const glm::vec3& halfExtent) {
    GpuMesh g;
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ebo);
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(ShapeMesh::Vertex)),
                 mesh.vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(ShapeMesh::Vertex),
                          reinterpret_cast<void*>(offsetof(ShapeMesh::Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(ShapeMesh::Vertex),
                          reinterpret_cast<void*>(offsetof(ShapeMesh::Vertex, normal)));
    glBindVertexArray(0);
    g.count = static_cast<GLsizei>(mesh.indices.size());
    g.halfExtent = halfExtent;
    return g;
}

void Release(GpuMesh& g) {
    glDeleteVertexArrays(1, &g.vao);
    glDeleteBuffers(1, &g.vbo);
    glDeleteBuffers(1, &g.ebo);
    g = {};
}

// One shape to draw this frame.
struct DrawItem {
    const GpuMesh* mesh;
    glm::mat4 model;
    glm::vec4 color;
    float depth;  // from the eye, for sorting the see-through pass
};

}  // namespace

struct ShapeRenderer::Impl {
    GlProgram program;
    GLint uModel = -1, uNormalMatrix = -1, uViewProjection = -1, uColor = -1, uToLight = -1, uLightColor = -1,
          uSkyColor = -1, uGroundColor = -1, uFogColor = -1, uFogRange = -1, uEye = -1, uShadowMatrix = -1,
          uShadowNormalOffset = -1, uShadowMap = -1, uShadowTexel = -1, uShadowBias = -1, uShadowEnabled = -1;
    GpuMesh box, sphere;
    std::map<std::pair<int, int>, GpuMesh> capsules;  // by diameter and height in 1/1000 units
    std::vector<DrawItem> opaque, transparent;        // reused every frame
    glm::vec3 boundsMin{0.0f}, boundsMax{0.0f};       // of the opaque shapes, world units
    ShadowMap shadows;
    bool shadowsReady = false;
    std::unique_ptr<MultisampleTarget> target;
    Stats stats;

    ~Impl() {
        Release(box);
        Release(sphere);
        for (auto& [key, mesh] : capsules) Release(mesh);
    }

    RenderQuality::Settings quality;

    bool Build(bool es, std::string& error) {
        if (!program.Build(ShaderSource::ShapeVertex(), ShaderSource::ShapeFragment(), es, error)) return false;
        for (auto [name, slot] :
             {std::pair{"uModel", &uModel}, {"uNormalMatrix", &uNormalMatrix}, {"uViewProjection", &uViewProjection},
              {"uColor", &uColor}, {"uToLight", &uToLight}, {"uLightColor", &uLightColor}, {"uSkyColor", &uSkyColor},
              {"uGroundColor", &uGroundColor}, {"uFogColor", &uFogColor}, {"uFogRange", &uFogRange}, {"uEye", &uEye},
              {"uShadowMatrix", &uShadowMatrix}, {"uShadowNormalOffset", &uShadowNormalOffset},
              {"uShadowMap", &uShadowMap}, {"uShadowTexel", &uShadowTexel}, {"uShadowBias", &uShadowBias},
              {"uShadowEnabled", &uShadowEnabled}}) {
            *slot = program.Uniform(name);
        }
        box = Upload(ShapeMesh::Box(), glm::vec3(0.5f));
        sphere = Upload(ShapeMesh::Sphere(), glm::vec3(0.5f));
        std::string shadowError;
        shadowsReady = quality.shadowMapSize > 0 && shadows.Create(es, quality.shadowMapSize, shadowError);
        target = std::make_unique<MultisampleTarget>(quality.samples);
        return true;
    }

    const GpuMesh& Capsule(float diameter, float height) {
        const std::pair<int, int> key{static_cast<int>(diameter * kCapsuleKeyStep),
                                      static_cast<int>(height * kCapsuleKeyStep)};
        auto it = capsules.find(key);
        if (it == capsules.end()) {
            const float radius = diameter * 0.5f;
            const glm::vec3 half{radius, std::max(height * 0.5f, radius), radius};
            it = capsules.emplace(key, Upload(ShapeMesh::Capsule(diameter, height), half)).first;
        }
        return it->second;
    }

    void GrowBounds(const DrawItem& item, bool first) {
        const glm::vec3 h = item.mesh->halfExtent;
        for (int corner = 0; corner < 8; ++corner) {
            const glm::vec3 local{corner & 1 ? h.x : -h.x, corner & 2 ? h.y : -h.y, corner & 4 ? h.z : -h.z};
            const glm::vec3 p = glm::vec3(item.model * glm::vec4(local, 1.0f));
            boundsMin = first && corner == 0 ? p : glm::min(boundsMin, p);
            boundsMax = first && corner == 0 ? p : glm::max(boundsMax, p);
        }
    }

    void Collect(const World& world, const RenderView& view) {
        opaque.clear();
        transparent.clear();
        for (GameObject* o : world.Objects()) {
            if (o->isDestroyPending() || !o->activeInHierarchy()) continue;
            for (const auto& component : o->components()) {
                const auto* shape = dynamic_cast<const DebugShape*>(component.get());
                if (!shape || !shape->IsAlive() || !shape->enabled || shape->color.a <= 0.0f) continue;
                const glm::mat4 local = o->transform().LocalToWorld();
                DrawItem item{nullptr, local, shape->color, 0.0f};
                switch (shape->kind) {
                    case DebugShape::Kind::Box:
                        item.mesh = &box;
                        item.model = glm::scale(local, shape->size);
                        break;
                    case DebugShape::Kind::Sphere:
                        item.mesh = &sphere;
                        item.model = glm::scale(local, glm::vec3(shape->size.x));
                        break;
                    case DebugShape::Kind::Capsule:
                        item.mesh = &Capsule(shape->size.x, shape->size.y);
                        break;
                }
                item.depth = view.Depth(glm::vec3(local[3]));
                if (shape->color.a < 1.0f) {
                    transparent.push_back(item);
                } else {
                    GrowBounds(item, opaque.empty());
                    opaque.push_back(item);
                }
            }
        }
        std::sort(transparent.begin(), transparent.end(),
                  [](const DrawItem& a, const DrawItem& b) { return a.depth > b.depth; });
    }

    void Draw(const DrawItem& item) {
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(item.model)));
        glUniformMatrix4fv(uModel, 1, GL_FALSE, glm::value_ptr(item.model));
        glUniformMatrix3fv(uNormalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
        glUniform4fv(uColor, 1, glm::value_ptr(item.color));
        glBindVertexArray(item.mesh->vao);
        glDrawElements(GL_TRIANGLES, item.mesh->count, GL_UNSIGNED_INT, nullptr);
    }

    // Only opaque shapes cast shadows; see-through ones let the light pass.
    glm::mat4 DrawShadowCasters() {
        const glm::mat4 lightViewProjection = ShadowMap::LightViewProjection(boundsMin, boundsMax, kToLight);
        shadows.Begin(lightViewProjection);
        for (const DrawItem& item : opaque) shadows.DrawCaster(item.model, item.mesh->vao, item.mesh->count);
        shadows.End();
        return ShadowMap::TextureMatrix(lightViewProjection);
    }

    void DrawScene(const RenderView& view, glm::ivec2 size, const glm::mat4& shadowMatrix, bool withShadows) {
        glViewport(0, 0, size.x, size.y);
        glClearColor(kClearColor.r, kClearColor.g, kClearColor.b, 1.0f);
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glFrontFace(view.Mirrored() ? GL_CW : GL_CCW);

        glUseProgram(program.id());
        const glm::mat4 viewProjection = view.ViewProjection();
        glUniformMatrix4fv(uViewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
        glUniform3fv(uToLight, 1, glm::value_ptr(kToLight));
        glUniform3fv(uLightColor, 1, glm::value_ptr(kLightColor));
        glUniform3fv(uSkyColor, 1, glm::value_ptr(kSkyColor));
        glUniform3fv(uGroundColor, 1, glm::value_ptr(kGroundColor));
        glUniform3fv(uFogColor, 1, glm::value_ptr(kClearColor));
        glUniform2f(uFogRange, kFogStart, kFogEnd);
        glUniform3fv(uEye, 1, glm::value_ptr(view.eye));
        glUniformMatrix4fv(uShadowMatrix, 1, GL_FALSE, glm::value_ptr(shadowMatrix));
        glUniform1f(uShadowNormalOffset, kShadowNormalOffset);
        glUniform1f(uShadowTexel, 1.0f / static_cast<float>(shadows.size()));
        glUniform1f(uShadowBias, kShadowBias);
        glUniform1f(uShadowEnabled, withShadows ? 1.0f : 0.0f);
        glUniform1i(uShadowMap, kShadowUnit);
        glActiveTexture(GL_TEXTURE0 + kShadowUnit);
        glBindTexture(GL_TEXTURE_2D, withShadows ? shadows.texture() : 0);

        glDisable(GL_BLEND);
        for (const DrawItem& item : opaque) Draw(item);

        // See-through shapes, farthest first, without writing depth: back faces, then front
        // faces, so each shows its far side through its near side.
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        for (const DrawItem& item : transparent) {
            glCullFace(GL_FRONT);
            Draw(item);
            glCullFace(GL_BACK);
            Draw(item);
        }
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        glBindVertexArray(0);
        glBindTexture(GL_TEXTURE_2D, 0);
        glUseProgram(0);
    }

    void Render(const World& world, glm::ivec2 size) {
        size = glm::max(size, glm::ivec2(1));
        const float aspect = static_cast<float>(size.x) / static_cast<float>(size.y);
        const RenderView view = RenderView::From(Camera::main(), aspect);
        Collect(world, view);

        const bool withShadows = shadowsReady && !opaque.empty();
        const glm::mat4 shadowMatrix = withShadows ? DrawShadowCasters() : glm::mat4(1.0f);
        const bool offscreen = target->Bind(size);
        DrawScene(view, size, shadowMatrix, withShadows);
        if (offscreen && !target->Resolve()) DrawScene(view, size, shadowMatrix, withShadows);
        stats = {static_cast<int>(opaque.size()), static_cast<int>(transparent.size())};
    }
};

ShapeRenderer::ShapeRenderer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
ShapeRenderer::~ShapeRenderer() = default;

std::unique_ptr<ShapeRenderer> ShapeRenderer::Create(bool es, const RenderQuality::Settings& quality,
                                                     std::string& error) {
    auto impl = std::make_unique<Impl>();
    impl->quality = quality;
    if (!impl->Build(es, error)) return nullptr;
    return std::unique_ptr<ShapeRenderer>(new ShapeRenderer(std::move(impl)));
}

void ShapeRenderer::Render(const World& world, glm::ivec2 drawableSize) { impl_->Render(world, drawableSize); }

const ShapeRenderer::Stats& ShapeRenderer::stats() const { return impl_->stats; }

}  // namespace vd
