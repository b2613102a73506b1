#include "platform/desktop/ShapeRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "core/Log.h"
#include "engine/Camera.h"
#include "engine/DebugShape.h"
#include "engine/GameObject.h"
#include "engine/ModelView.h"
#include "engine/OutlineLook.h"
#include "engine/ScreenEffects.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "platform/desktop/GlProgram.h"
#include "platform/desktop/MultisampleTarget.h"
#include "platform/desktop/RenderView.h"
#include "platform/desktop/ShaderSource.h"
#include "platform/desktop/ShapeProgram.h"
#include "platform/desktop/ShadowMap.h"
#include "platform/desktop/ShapeMesh.h"
#include "platform/desktop/world/DrawSink.h"
#include "platform/desktop/world/ModelDrawer.h"
#include "platform/desktop/world/OutlinePass.h"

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
constexpr float kShadowReach = 24.0f;                  // metres around the camera's focus that cast shadows
constexpr int kShadowUnit = 0;                         // texture unit of the shadow map
constexpr float kBackdropRadius = 8.0f;                // metres: bigger opaque instances draw last
constexpr float kCapsuleKeyStep = 1000.0f;             // capsule meshes are cached per 1/1000 unit
constexpr int kSphereSegments = 24;                    // smooth enough for discs of 100 m, cheap for parts
constexpr int kSphereRings = 12;
constexpr float kRingInner = 0.78f;                    // inner diameter of the ring mesh, of its outer
// The player's ring: just outside the record-coloured disc, self-lit, breathing slowly.
constexpr float kPlayerRingDiameter = 1.75f;           // metres
constexpr float kPlayerRingLift = 0.035f;              // metres above the feet
constexpr float kPlayerRingPulse = 0.06f;              // share of the diameter
constexpr float kPlayerRingRate = 2.2f;                // radians per second
const glm::vec4 kPlayerRingColor{1.0f, 0.97f, 0.80f, 0.95f};
// The red edge: its colour, its width (share of the screen) and its slow pulse (below 3 Hz).
const glm::vec4 kEdgeColor{0.85f, 0.05f, 0.03f, 0.55f};
constexpr float kEdgeWidth = 0.16f;
constexpr float kEdgePulseRate = 4.0f;  // radians per second: about 0.6 pulses per second
constexpr float kEdgePulseDepth = 0.35f;

constexpr int kInstanceFloats = 24;  // mat4, colour, look
constexpr GLsizei kInstanceStride = kInstanceFloats * sizeof(float);
constexpr GLuint kFirstInstanceAttribute = 2;
constexpr GLuint kInstanceAttributes = 6;  // four matrix columns, colour, look

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ebo = 0;
    GLsizei count = 0;
    float radius = 0.9f;   // of the mesh in its own units, around its origin (culling, bounds)
    bool closed = true;    // has an inside (see-through ones draw back faces first)
};

GpuMesh Upload(const ShapeMesh& mesh, bool closed) {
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
    for (GLuint a = 0; a < kInstanceAttributes; ++a) {
        glEnableVertexAttribArray(kFirstInstanceAttribute + a);
        glVertexAttribDivisor(kFirstInstanceAttribute + a, 1);
    }
    glBindVertexArray(0);
    g.count = static_cast<GLsizei>(mesh.indices.size());
    float r = 0.0f;
    for (const auto& v : mesh.vertices) r = std::max(r, glm::length(v.position));
    g.radius = r;
    g.closed = closed;
    return g;
}

void Release(GpuMesh& g) {
    glDeleteVertexArrays(1, &g.vao);
    glDeleteBuffers(1, &g.vbo);
    glDeleteBuffers(1, &g.ebo);
    g = {};
}

struct Instance {
    glm::mat4 model;
    glm::vec4 color;
    glm::vec4 look;
};
static_assert(sizeof(Instance) == kInstanceStride);

using Surface = ShapeProgram::Surface;

// One instance to draw this frame.
struct Item {
    const GpuMesh* mesh;
    Surface surface;
    Instance instance;
    float depth;   // from the eye, for sorting the see-through pass
    float radius;  // of a sphere around the origin that holds it, world units
};

// Consecutive instances of one mesh and surface in the instance buffer.
struct Run {
    const GpuMesh* mesh;
    Surface surface;
    GLint first;  // instance index
    GLsizei count;
};

Surface SurfaceOf(const InstanceLook& look) {
    if (look.soft) return Surface::Soft;
    return look.tile > 0.0f ? Surface::Tiled : Surface::Lit;
}

// Whether `object` is `root` or below it.
bool IsUnder(const GameObject& object, const GameObject& root) {
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        if (t == &root.transform()) return true;
    }
    return false;
}

// The six planes of a view-projection matrix, for sphere tests (normalised, inside >= 0).
std::array<glm::vec4, 6> FrustumPlanes(const glm::mat4& m) {
    const glm::vec4 r0{m[0][0], m[1][0], m[2][0], m[3][0]}, r1{m[0][1], m[1][1], m[2][1], m[3][1]},
        r2{m[0][2], m[1][2], m[2][2], m[3][2]}, r3{m[0][3], m[1][3], m[2][3], m[3][3]};
    std::array<glm::vec4, 6> planes = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    for (glm::vec4& p : planes) p /= glm::length(glm::vec3(p));
    return planes;
}

float ScaleOf(const glm::mat4& m) {
    return std::max({glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))});
}

}  // namespace

struct ShapeRenderer::Impl final : DrawSink {
    std::array<std::unique_ptr<ShapeProgram>, ShapeProgram::kSurfaces> programs;  // by Surface, for the quality's shadows
    GlProgram edgeProgram;
    GLint uEdgeColor = -1, uEdgeWidth = -1;
    std::array<GpuMesh, 7> meshes;                    // by MeshKind (capsules apart)
    std::map<std::pair<int, int>, GpuMesh> capsules;  // by diameter and height in 1/1000 units
    GLuint instanceBuffer = 0, emptyVao = 0;
    std::vector<Item> opaque, transparent;            // reused every frame
    std::vector<Instance> upload;
    std::vector<Run> visibleRuns, casterRuns, transparentRuns;
    // The outline round one object (the main camera's OutlineLook): its opaque instances again.
    OutlinePass outline;
    const OutlineLook* outlineLook = nullptr;  // this frame's, when enabled with a target
    bool collectingOutlined = false;           // the object being collected is outlined
    std::vector<Item> outlined;
    std::vector<Run> outlineRuns;
    std::array<glm::vec4, 6> planes{};
    RenderView view;
    ShadowMap shadows;
    bool shadowsReady = false;
    bool shadowsTried = false, shadowsMade = false;  // the shadow map is made once, when first asked for
    bool context = false;                            // the context is OpenGL ES
    std::unique_ptr<MultisampleTarget> target;
    ModelDrawer drawer;
    RenderQuality::Settings quality;
    Stats stats;

    ~Impl() override {
        for (GpuMesh& m : meshes) Release(m);
        for (auto& [key, mesh] : capsules) Release(mesh);
        if (instanceBuffer) glDeleteBuffers(1, &instanceBuffer);
        if (emptyVao) glDeleteVertexArrays(1, &emptyVao);
    }

    bool Build(bool es, std::string& error) {
        context = es;
        if (!edgeProgram.Build(ShaderSource::EdgeVertex(), ShaderSource::EdgeFragment(), es, error)) return false;
        uEdgeColor = edgeProgram.Uniform("uEdgeColor");
        uEdgeWidth = edgeProgram.Uniform("uEdgeWidth");
        meshes[static_cast<size_t>(MeshKind::Box)] = Upload(ShapeMesh::Box(), true);
        meshes[static_cast<size_t>(MeshKind::Sphere)] = Upload(ShapeMesh::Sphere(kSphereSegments, kSphereRings), true);
        meshes[static_cast<size_t>(MeshKind::Cylinder)] = Upload(ShapeMesh::Cylinder(), true);
        meshes[static_cast<size_t>(MeshKind::Cone)] = Upload(ShapeMesh::Cone(), true);
        meshes[static_cast<size_t>(MeshKind::Ring)] = Upload(ShapeMesh::Ring(kRingInner), false);
        meshes[static_cast<size_t>(MeshKind::Quad)] = Upload(ShapeMesh::Quad(), false);
        meshes[static_cast<size_t>(MeshKind::Tube)] = Upload(ShapeMesh::Tube(kSphereSegments * 2), false);
        glGenBuffers(1, &instanceBuffer);
        glGenVertexArrays(1, &emptyVao);
        std::string outlineError;
        if (!outline.Create(context, outlineError)) Log::Warn("render", "no outline: " + outlineError);
        return ApplyQuality(quality, error);
    }

    // The shape programs of every surface for a way of reading the shadow map.
    bool BuildPrograms(ShapeProgram::Shadows shadows, std::string& error) {
        std::array<std::unique_ptr<ShapeProgram>, ShapeProgram::kSurfaces> built;
        for (int i = 0; i < ShapeProgram::kSurfaces; ++i) {
            auto& program = built[static_cast<size_t>(i)];
            program = std::make_unique<ShapeProgram>();
            if (!program->Build(static_cast<Surface>(i), shadows, context, error)) return false;
        }
        programs = std::move(built);
        return true;
    }

    // The quality, at start or chosen while the game runs: the multisampled target is made
    // again; the shadow map is made the first time a quality asks for one and kept (a quality
    // without shadows only stops drawing it).
    // False with `error` set when not even the shaders without shadows build.
    bool ApplyQuality(const RenderQuality::Settings& wanted, std::string& error) {
        quality = wanted;
        target = std::make_unique<MultisampleTarget>(quality.samples);
        if (quality.shadowMapSize > 0 && !shadowsTried) {
            shadowsTried = true;
            std::string shadowError;
            shadowsMade = shadows.Create(context, quality.shadowMapSize, shadowError);
            if (!shadowsMade) Log::Warn("render", "no shadow map: " + shadowError);
        }
        shadowsReady = quality.shadowMapSize > 0 && shadowsMade;
        const ShapeProgram::Shadows taps = !shadowsReady       ? ShapeProgram::Shadows::None
                                           : quality.softShadows ? ShapeProgram::Shadows::Filtered
                                                                 : ShapeProgram::Shadows::OneTap;
        if (programs[0] && taps == programs[0]->shadows()) return true;
        if (BuildPrograms(taps, error)) return true;
        if (taps == ShapeProgram::Shadows::None) return false;
        Log::Warn("render", "the shadowed shaders do not build, drawing without the shadow map: " + error);
        shadowsReady = false;
        error.clear();
        return BuildPrograms(ShapeProgram::Shadows::None, error);
    }

    const GpuMesh& Capsule(float diameter, float height) {
        const std::pair<int, int> key{static_cast<int>(diameter * kCapsuleKeyStep),
                                      static_cast<int>(height * kCapsuleKeyStep)};
        auto it = capsules.find(key);
        if (it == capsules.end()) it = capsules.emplace(key, Upload(ShapeMesh::Capsule(diameter, height), true)).first;
        return it->second;
    }

    void Push(const GpuMesh& mesh, const glm::mat4& model, const glm::vec4& color, const InstanceLook& look) {
        const glm::vec4 lookValues{look.glow, look.soft ? 1.0f : 0.0f, look.tile, look.tileContrast};
        Item item{&mesh, SurfaceOf(look), Instance{model, color, lookValues}, view.Depth(glm::vec3(model[3])),
                  mesh.radius * ScaleOf(model)};
        (color.a < 1.0f ? transparent : opaque).push_back(item);
        if (collectingOutlined && color.a >= 1.0f) outlined.push_back(item);
    }

    void Add(MeshKind kind, const glm::mat4& model, const glm::vec4& color, const InstanceLook& look) override {
        if (kind == MeshKind::Capsule || color.a <= 0.0f) return;  // capsules come only from DebugShapes
        Push(meshes[static_cast<size_t>(kind)], model, color, look);
    }

    void AddShape(const DebugShape& shape, const GameObject& o) {
        const glm::mat4 local = o.transform().LocalToWorld();
        switch (shape.kind) {
            case DebugShape::Kind::Box: {
                InstanceLook look;
                look.tile = shape.tiles.x;
                look.tileContrast = shape.tiles.y;
                Push(meshes[static_cast<size_t>(MeshKind::Box)], glm::scale(local, shape.size), shape.color, look);
                break;
            }
            case DebugShape::Kind::Sphere:
                Push(meshes[static_cast<size_t>(MeshKind::Sphere)], glm::scale(local, glm::vec3(shape.size.x)),
                     shape.color, {});
                break;
            case DebugShape::Kind::Capsule:
                Push(Capsule(shape.size.x, shape.size.y), local, shape.color, {});
                break;
        }
    }

    void AddPlayerRing(const World& world) {
        GameObject* player = world.FindWithTag(kPlayerTag);
        if (!player || !player->activeInHierarchy() || player->isDestroyPending()) return;
        const float pulse = 1.0f + kPlayerRingPulse * std::sin(Time::time() * kPlayerRingRate);
        glm::mat4 m = glm::translate(glm::mat4(1.0f), player->transform().position() + glm::vec3(0, kPlayerRingLift, 0));
        m = glm::scale(m, glm::vec3(kPlayerRingDiameter * pulse, 1.0f, kPlayerRingDiameter * pulse));
        InstanceLook look;
        look.glow = 1.0f;
        Add(MeshKind::Ring, m, kPlayerRingColor, look);
    }

    void Collect(const World& world) {
        opaque.clear();
        transparent.clear();
        const glm::mat4 inverseView = glm::inverse(view.view);
        EffectParticles::View particles;
        particles.right = glm::normalize(glm::vec3(inverseView[0]));
        particles.up = glm::normalize(glm::vec3(inverseView[1]));
        particles.share = quality.particleShare;
        drawer.Begin(Time::time(), particles);
        outlined.clear();
        const GameObject* outlineRoot = outlineLook ? outlineLook->target.get() : nullptr;
        for (GameObject* o : world.Objects()) {
            if (o->isDestroyPending() || !o->activeInHierarchy()) continue;
            collectingOutlined = outlineRoot && IsUnder(*o, *outlineRoot);
            for (const auto& component : o->components()) {
                if (!component->IsAlive() || !component->enabled) continue;
                if (const auto* shape = dynamic_cast<const DebugShape*>(component.get())) {
                    if (shape->color.a > 0.0f) AddShape(*shape, *o);
                } else if (const auto* model = dynamic_cast<const ModelView*>(component.get())) {
                    drawer.Add(*model, *o, *this);
                }
            }
        }
        collectingOutlined = false;
        drawer.End(*this);
        AddPlayerRing(world);
    }

    bool Visible(const Item& item) const {
        const glm::vec3 centre(item.instance.model[3]);
        for (const glm::vec4& p : planes) {
            if (glm::dot(glm::vec3(p), centre) + p.w < -item.radius) return false;
        }
        return true;
    }

    // Appends the items to the upload as runs of one mesh and surface each (in the order given).
    void AppendRuns(const std::vector<const Item*>& items, std::vector<Run>& runs) {
        runs.clear();
        for (const Item* item : items) {
            if (runs.empty() || runs.back().mesh != item->mesh || runs.back().surface != item->surface) {
                runs.push_back({item->mesh, item->surface, static_cast<GLint>(upload.size()), 0});
            }
            upload.push_back(item->instance);
            ++runs.back().count;
        }
    }

    // Fills the instance buffer: the opaque instances in view, the shadow casters, then the
    // see-through ones farthest first. Returns the shadow area's bounds.
    void Prepare(glm::vec3& shadowMin, glm::vec3& shadowMax, bool withShadows) {
        // By surface and mesh (one draw each), near first within a mesh so hidden pixels are
        // rejected early. Backdrops (floors, the ground under them, long walls) come last,
        // smallest first: what stands on a floor hides parts of it, and the floor hides the
        // ground below, so those pixels are never shaded twice.
        std::sort(opaque.begin(), opaque.end(), [](const Item& a, const Item& b) {
            const bool backdropA = a.radius > kBackdropRadius, backdropB = b.radius > kBackdropRadius;
            if (backdropA != backdropB) return backdropB;
            if (backdropA && a.radius != b.radius) return a.radius < b.radius;
            if (a.surface != b.surface) return a.surface < b.surface;
            return a.mesh != b.mesh ? a.mesh < b.mesh : a.depth < b.depth;
        });
        std::sort(transparent.begin(), transparent.end(), [](const Item& a, const Item& b) { return a.depth > b.depth; });
        upload.clear();
        std::vector<const Item*> chosen;
        chosen.reserve(opaque.size());
        for (const Item& item : opaque) {
            if (Visible(item)) chosen.push_back(&item);
        }
        AppendRuns(chosen, visibleRuns);
        stats.opaque = static_cast<int>(chosen.size());

        chosen.clear();
        casterRuns.clear();
        if (withShadows) {
            // Only what stands near the camera's focus casts shadows: the map's texels stay small.
            const glm::vec3 forward = -glm::vec3(glm::inverse(view.view)[2]);
            const float down = -forward.y;
            const float distance = down > 0.05f ? view.eye.y / down : kShadowReach;
            const glm::vec3 focus = view.eye + forward * distance;
            bool first = true;
            for (const Item& item : opaque) {
                const glm::vec3 c(item.instance.model[3]);
                const float r = item.radius;
                if (std::abs(c.x - focus.x) > kShadowReach + r || std::abs(c.z - focus.z) > kShadowReach + r) continue;
                // huge slabs (floors) receive shadows but cannot cast any worth the texels
                if (item.instance.look.z > 0.0f) continue;
                chosen.push_back(&item);
                const glm::vec3 lo = glm::max(c - glm::vec3(r), focus - glm::vec3(kShadowReach, 1000.0f, kShadowReach));
                const glm::vec3 hi = glm::min(c + glm::vec3(r), focus + glm::vec3(kShadowReach, 1000.0f, kShadowReach));
                shadowMin = first ? lo : glm::min(shadowMin, lo);
                shadowMax = first ? hi : glm::max(shadowMax, hi);
                first = false;
            }
            AppendRuns(chosen, casterRuns);
        }

        chosen.clear();
        for (const Item& item : transparent) {
            if (Visible(item)) chosen.push_back(&item);
        }
        // see-through instances keep their order: a run only merges neighbours of one mesh
        AppendRuns(chosen, transparentRuns);
        stats.transparent = static_cast<int>(chosen.size());

        PrepareOutline();

        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(upload.size() * sizeof(Instance)), nullptr, GL_STREAM_DRAW);
        if (!upload.empty()) {
            glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(upload.size() * sizeof(Instance)), upload.data());
        }
    }

    void DrawRun(const Run& run) {
        glBindVertexArray(run.mesh->vao);
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        const auto base = static_cast<std::uintptr_t>(run.first) * sizeof(Instance);
        for (GLuint a = 0; a < kInstanceAttributes; ++a) {
            glVertexAttribPointer(kFirstInstanceAttribute + a, 4, GL_FLOAT, GL_FALSE, kInstanceStride,
                                  reinterpret_cast<void*>(base + a * 4 * sizeof(float)));
        }
        glDrawElementsInstanced(GL_TRIANGLES, run.mesh->count, GL_UNSIGNED_INT, nullptr, run.count);
        ++stats.drawCalls;
    }

    glm::mat4 DrawShadowCasters(const glm::vec3& boundsMin, const glm::vec3& boundsMax) {
        const glm::mat4 lightViewProjection = ShadowMap::LightViewProjection(boundsMin, boundsMax, kToLight);
        shadows.Begin(lightViewProjection);
        for (const Run& run : casterRuns) DrawRun(run);
        shadows.End();
        return ShadowMap::TextureMatrix(lightViewProjection);
    }

    // The outlined object's instances, appended to the upload by mesh.
    void PrepareOutline() {
        outlineRuns.clear();
        if (outlined.empty()) return;
        std::sort(outlined.begin(), outlined.end(), [](const Item& a, const Item& b) { return a.mesh < b.mesh; });
        std::vector<const Item*> chosen;
        chosen.reserve(outlined.size());
        for (const Item& item : outlined) chosen.push_back(&item);
        AppendRuns(chosen, outlineRuns);
    }

    // Drawn after the opaque pass, before the see-through one (which binds its programs).
    void DrawOutline() {
        if (outlineRuns.empty() || !outline.ready()) return;
        outline.Begin(view.ViewProjection(), outlineLook->color, outlineLook->width);
        for (const Run& run : outlineRuns) DrawRun(run);
        outline.End();
    }

    void DrawEdge(float strength) {
        if (strength <= 0.0f) return;
        const float pulse = 1.0f - kEdgePulseDepth * (0.5f + 0.5f * std::sin(Time::time() * kEdgePulseRate));
        glUseProgram(edgeProgram.id());
        glUniform4f(uEdgeColor, kEdgeColor.r, kEdgeColor.g, kEdgeColor.b, kEdgeColor.a * std::min(strength, 1.0f) * pulse);
        glUniform1f(uEdgeWidth, kEdgeWidth);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glBindVertexArray(emptyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        ++stats.drawCalls;
        glDisable(GL_BLEND);
        glBindVertexArray(0);
        glUseProgram(0);
    }

    // Draws the runs, switching programs only where the surface changes.
    void DrawRuns(const std::vector<Run>& runs, bool seeThrough) {
        int current = -1;
        for (const Run& run : runs) {
            if (static_cast<int>(run.surface) != current) {
                current = static_cast<int>(run.surface);
                glUseProgram(programs[static_cast<size_t>(current)]->id());
            }
            if (!seeThrough) {
                DrawRun(run);
            } else if (run.mesh->closed) {
                // closed meshes show their back faces first, then their front faces
                glCullFace(GL_FRONT);
                DrawRun(run);
                glCullFace(GL_BACK);
                DrawRun(run);
            } else {
                // flat ones are seen from both sides
                glDisable(GL_CULL_FACE);
                DrawRun(run);
                glEnable(GL_CULL_FACE);
            }
        }
    }

    // The frame's uniforms into every program, the shadow map bound.
    void BeginScene(glm::ivec2 size, const glm::mat4& shadowMatrix, bool withShadows) {
        glViewport(0, 0, size.x, size.y);
        glClearColor(kClearColor.r, kClearColor.g, kClearColor.b, 1.0f);
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glFrontFace(view.Mirrored() ? GL_CW : GL_CCW);

        ShapeProgram::Frame frame;
        frame.viewProjection = view.ViewProjection();
        frame.eye = view.eye;
        frame.toLight = kToLight;
        frame.lightColor = kLightColor;
        frame.skyColor = kSkyColor;
        frame.groundColor = kGroundColor;
        frame.fogColor = kClearColor;
        frame.fogRange = {kFogStart, kFogEnd};
        frame.shadowMatrix = shadowMatrix;
        frame.shadowNormalOffset = kShadowNormalOffset;
        frame.shadowTexel = 1.0f / static_cast<float>(std::max(shadows.size(), 1));
        frame.shadowBias = kShadowBias;
        frame.shadowUnit = kShadowUnit;
        for (const auto& program : programs) program->UseForFrame(frame);
        glActiveTexture(GL_TEXTURE0 + kShadowUnit);
        glBindTexture(GL_TEXTURE_2D, withShadows ? shadows.texture() : 0);
    }

    void EndScene() {
        glBindVertexArray(0);
        glBindTexture(GL_TEXTURE_2D, 0);
        glUseProgram(0);
    }

    void DrawOpaque() {
        glDisable(GL_BLEND);
        DrawRuns(visibleRuns, false);
    }

    // See-through instances, farthest first, blended, without writing depth.
    void DrawSeeThrough() {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        DrawRuns(transparentRuns, true);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }

    // The passes of a frame. A pass that needs the opaque scene's depth (like the outline round
    // a chosen model) goes between DrawOpaque and DrawSeeThrough.
    void DrawScene(glm::ivec2 size, const glm::mat4& shadowMatrix, bool withShadows, float edge) {
        BeginScene(size, shadowMatrix, withShadows);
        DrawOpaque();
        DrawOutline();
        DrawSeeThrough();
        EndScene();
        DrawEdge(edge);
    }

    void Render(const World& world, glm::ivec2 size) {
        size = glm::max(size, glm::ivec2(1));
        const float aspect = static_cast<float>(size.x) / static_cast<float>(size.y);
        const Camera* camera = Camera::main();
        view = RenderView::From(camera, aspect);
        planes = FrustumPlanes(view.ViewProjection());
        stats.drawCalls = 0;
        const OutlineLook* look = camera ? camera->gameObject().GetComponent<OutlineLook>() : nullptr;
        outlineLook = look && look->enabled && look->target ? look : nullptr;
        Collect(world);

        glm::vec3 shadowMin{0.0f}, shadowMax{0.0f};
        Prepare(shadowMin, shadowMax, shadowsReady);
        // With nothing to cast a shadow the map is only cleared: the shadowed shaders read it all the same.
        const bool withShadows = shadowsReady;
        const glm::mat4 shadowMatrix = withShadows ? DrawShadowCasters(shadowMin, shadowMax) : glm::mat4(1.0f);
        const ScreenEffects* effects = camera ? camera->gameObject().GetComponent<ScreenEffects>() : nullptr;
        const float edge = effects && effects->enabled ? effects->hurtEdge : 0.0f;
        const bool offscreen = target->Bind(size);
        DrawScene(size, shadowMatrix, withShadows, edge);
        if (offscreen && !target->Resolve()) DrawScene(size, shadowMatrix, withShadows, edge);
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

void ShapeRenderer::SetQuality(const RenderQuality::Settings& quality) {
    std::string error;
    if (!impl_->ApplyQuality(quality, error)) Log::Error("render", "the shaders do not build: " + error);
}

const ShapeRenderer::Stats& ShapeRenderer::stats() const { return impl_->stats; }

ModelDrawer& ShapeRenderer::models() { return impl_->drawer; }

}  // namespace vd
