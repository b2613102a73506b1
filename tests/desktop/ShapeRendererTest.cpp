/*
 * Renders a scene of one opaque box and one half-transparent sphere, then judges the picture by
 * three pixels and the renderer's counts. The window comes first, because the renderer needs its
 * graphics context and is told whether that is an ES one.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/Camera.h"
#include "engine/DebugShape.h"
#include "engine/World.h"
#include "platform/desktop/DesktopWindow.h"
#include "platform/desktop/ShapeRenderer.h"

namespace vd {
namespace {

// Draws into a real (hidden) window; skipped where there is no display.
TEST(ShapeRenderer, DrawsOpaqueAndSeeThroughShapesFromTheMainCamera) {
    DesktopWindow::Config config;
    config.width = 320;
    config.height = 180;
    config.hidden = true;
    config.vsync = false;
    auto opened = DesktopWindow::Open(config);
    // Only a missing display skips the test; another failure to open is caught by the assertion
    // that follows.
    if (opened.status == DesktopWindow::OpenStatus::NoDisplay) GTEST_SKIP() << "no display: " << opened.message;
    ASSERT_EQ(opened.status, DesktopWindow::OpenStatus::Opened) << opened.message;
    std::string error;
    auto renderer = ShapeRenderer::Create(opened.window->IsEs(), RenderQuality::Of(RenderQuality::Level::High), error);
    ASSERT_TRUE(renderer) << error;

    World world;
    GameObject* cam = world.Create("cam");
    cam->SetTag(Camera::kMainCameraTag);
    cam->transform().SetLocalPosition({0.0f, 0.0f, -5.0f});
    cam->AddComponent<Camera>()->aspect = 320.0f / 180.0f;
    // A red box in the middle, a see-through blue one off to the right.
    GameObject* box = world.Create("box");
    auto* red = box->AddComponent<DebugShape>();
    red->color = {1.0f, 0.0f, 0.0f, 1.0f};
    GameObject* glass = world.Create("glass");
    glass->transform().SetLocalPosition({2.5f, 0.0f, 0.0f});
    auto* blue = glass->AddComponent<DebugShape>();
    blue->kind = DebugShape::Kind::Sphere;
    blue->color = {0.0f, 0.0f, 1.0f, 0.5f};

    const glm::ivec2 size = opened.window->DrawableSize();
    renderer->Render(world, size);
    EXPECT_EQ(renderer->stats().opaque, 1);
    EXPECT_EQ(renderer->stats().transparent, 1);
    // Read before any buffer swap, after which the back buffer's content is undefined.
    const auto pixels = opened.window->ReadBackBuffer();
    // Four bytes per pixel: in a 320 wide picture, (160, 90) starts at (90 * 320 + 160) * 4 =
    // 115840.
    auto at = [&](int x, int y) { return &pixels[(static_cast<size_t>(y) * static_cast<size_t>(size.x) + static_cast<size_t>(x)) * 4]; };
    const auto* centre = at(size.x / 2, size.y / 2);
    EXPECT_GT(centre[0], 100);
    EXPECT_LT(centre[1], 60);
    EXPECT_LT(centre[2], 60);
    const auto* corner = at(2, 2);
    EXPECT_LT(corner[0] + corner[1] + corner[2], 90);  // the dark clear colour
    // The see-through sphere lies over the background: blue shows, but not solid blue.
    const int sphereX = size.x / 2 + static_cast<int>(2.5f / (5.0f * 0.577f * 16.0f / 9.0f) * static_cast<float>(size.x) / 2.0f);
    // At distance 5 half the visible height is 5 * 0.577 and half the width 16/9 of that, about
    // 5.13. The sphere at x = 2.5 is thus 0.487 of the way to the right edge: column 160 + 77 =
    // 237 at 320 wide.
    const auto* glassPixel = at(sphereX, size.y / 2);
    // Measured against the corner pixel, so the check follows the clear colour.
    EXPECT_GT(glassPixel[2], corner[2] + 30);
    EXPECT_LT(glassPixel[2], 250);
}

}  // namespace
}  // namespace vd
