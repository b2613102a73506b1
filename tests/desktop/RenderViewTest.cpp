/*
 * Checks three things the desktop renderer builds without a window: the view taken from a camera
 * or from none, the light's shadow matrix, and the shader text for two kinds of context. The
 * matrix tests push known points through a shared projection helper and look at where they land,
 * while the shader test compares two strings built from the same source.
 */
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "engine/Camera.h"
#include "engine/World.h"
#include "platform/desktop/RenderView.h"
#include "platform/desktop/ShaderSource.h"
#include "platform/desktop/ShapeProgram.h"
#include "platform/desktop/ShadowMap.h"

namespace vd {
namespace {

// Divides by w so that perspective matrices give screen coordinates too; the point must not lie
// where w is 0.
glm::vec3 Ndc(const glm::mat4& m, const glm::vec3& p) {
    const glm::vec4 c = m * glm::vec4(p, 1.0f);
    return glm::vec3(c) / c.w;
}

TEST(RenderView, FollowsTheMainCameraOrFallsBackToAViewOfTheOrigin) {
    const RenderView fallback = RenderView::From(nullptr, 16.0f / 9.0f);
    const glm::vec3 origin = Ndc(fallback.ViewProjection(), glm::vec3(0.0f));
    EXPECT_NEAR(origin.x, 0.0f, 1e-5f);
    EXPECT_NEAR(origin.y, 0.0f, 1e-5f);
    EXPECT_GT(fallback.Depth(glm::vec3(0.0f)), 0.0f);
    // The engine's convention (+z forward, +x right): right of the origin is right on screen.
    EXPECT_GT(Ndc(fallback.ViewProjection(), {1.0f, 0.0f, 0.0f}).x, 0.0f);
    EXPECT_TRUE(fallback.Mirrored());

    World world;
    GameObject* o = world.Create("cam");
    o->transform().SetLocalPosition({3.0f, 4.0f, -5.0f});
    o->transform().LookAt({0.0f, 1.0f, 2.0f});
    Camera* camera = o->AddComponent<Camera>();
    const RenderView view = RenderView::From(camera, camera->aspect);
    // Compared exactly, without a tolerance: the view has to carry the camera's own matrices.
    EXPECT_EQ(view.view, camera->ViewMatrix());
    EXPECT_EQ(view.projection, camera->ProjectionMatrix());
    EXPECT_EQ(view.eye, o->transform().position());
    EXPECT_TRUE(view.Mirrored());
}

TEST(ShadowMap, TheLightViewCoversTheSceneBounds) {
    const glm::vec3 lo{-8.3f, -0.2f, -8.1f}, hi{8.2f, 3.1f, 8.4f};
    const glm::vec3 toLight = glm::normalize(glm::vec3(-0.5f, 1.0f, -0.35f));
    // Straight up is the awkward direction: a look-at built with +y as its up vector has a zero
    // cross product there.
    for (const glm::vec3& dir : {toLight, glm::vec3(0, 1, 0)}) {
        const glm::mat4 m = ShadowMap::LightViewProjection(lo, hi, dir);
        for (int corner = 0; corner < 8; ++corner) {
            // The bits of corner choose lo or hi per axis: 5 is binary 101, giving hi.x, lo.y,
            // hi.z.
            const glm::vec3 p{corner & 1 ? hi.x : lo.x, corner & 2 ? hi.y : lo.y, corner & 4 ? hi.z : lo.z};
            const glm::vec3 t = Ndc(ShadowMap::TextureMatrix(m), p);
            for (int axis = 0; axis < 3; ++axis) {
                EXPECT_GE(t[axis], 0.0f) << corner;
                EXPECT_LE(t[axis], 1.0f) << corner;
            }
        }
    }
}

TEST(ShaderSource, DesktopContextsGetTheirOwnVersionLine) {
    const std::string es = ShaderSource::ForContext(ShaderSource::ShapeFragment(ShapeProgram::Defines(ShapeProgram::Surface::Tiled, ShapeProgram::Shadows::Filtered)), true);
    // With position 0, rfind can only match at the very start.
    EXPECT_EQ(es.rfind("#version 300 es\n", 0), 0u);
    const std::string desktop = ShaderSource::ForContext(ShaderSource::ShapeFragment(ShapeProgram::Defines(ShapeProgram::Surface::Tiled, ShapeProgram::Shadows::Filtered)), false);
    EXPECT_EQ(desktop.rfind("#version 330 core\n", 0), 0u);
    // From the first line break on, both texts must be identical.
    EXPECT_EQ(desktop.substr(desktop.find('\n')), es.substr(es.find('\n')));
}

}  // namespace
}  // namespace vd
