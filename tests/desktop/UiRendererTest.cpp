#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/Resources.h"
#include "platform/desktop/DesktopWindow.h"
#include "platform/desktop/PngWriter.h"
#include "platform/desktop/ui/UiAtlas.h"
#include "platform/desktop/ui/UiBatcher.h"
#include "platform/desktop/ui/UiRenderer.h"
#include "desktop/UiDrawFixture.h"

namespace vd {
namespace {

constexpr glm::vec4 kWhite{1.0f};
constexpr glm::vec4 kGold{0.93f, 0.73f, 0.1f, 1.0f};

struct Line {
    const char* font;
    const char* language;
    const char* text;
};
const Line kLines[] = {
    {"Fonts/DEF", "EN", "Level 5 - coins 1250"},
    {"Fonts/DEF", "RU", "Уровень 5 — монеты 1250"},
    {"Fonts/TH", "TH", "ระดับ 5 ผู้เล่นที่ชนะ"},
    {"Fonts/CJK", "JA", "レベル5 コイン1250"},
    {"Fonts/CJK", "KO", "레벨 5 코인 1250"},
    {"Fonts/CJK", "CH-s", "等级5 金币1250"},
};

// The sample canvas: a panel, a line of text per language, icons, radial fills, a clipped strip.
UiDrawList Sample(UiDrawFixture& f) {
    UiDrawList list;
    list.AddQuad(UiDrawFixture::Quad({0, 0}, {640, 360}, {0.12f, 0.14f, 0.2f, 1.0f}));
    list.AddQuad(UiDrawFixture::Quad({10, 10}, {380, 300}, kWhite, "ui/panel"));
    float y = 20.0f;
    for (const Line& l : kLines) {
        f.AddText(list, l.text, l.font, l.language, 28.0f, {24.0f, y}, kWhite, 2.0f);
        y += 46.0f;
    }
    const char* icons[] = {"icons/coin", "icons/rank", "icons/skull", "icons/rune_haste", "icons/ability_ember_bolt"};
    float x = 410.0f;
    for (const char* icon : icons) {
        list.AddQuad(UiDrawFixture::Quad({x, 20}, {40, 40}, kGold, icon));
        x += 44.0f;
    }
    // Radial fills: a cooldown at 75 % and a half bar.
    UiQuad cooldown = UiDrawFixture::Quad({410, 80}, {80, 80}, {0.3f, 0.8f, 1.0f, 1.0f});
    cooldown.fill = {UiFillMethod::Radial360, 2, 0.75f, true};
    list.AddQuad(cooldown);
    UiQuad corner = UiDrawFixture::Quad({510, 80}, {80, 80}, {1.0f, 0.4f, 0.3f, 1.0f});
    corner.fill = {UiFillMethod::Radial90, 0, 0.5f, true};
    list.AddQuad(corner);
    // Text over a bright scene keeps its outline and shadow readable.
    list.AddQuad(UiDrawFixture::Quad({400, 280}, {240, 80}, {0.85f, 0.9f, 0.8f, 1.0f}));
    f.AddText(list, "Double kill!", "Fonts/DEF", "EN", 30.0f, {420, 300}, kWhite, 2.5f);
    list.runs.back().shadowOffset = {2.0f, 3.0f};
    // A strip of text cut by a mask.
    const UiPixelRect clip{{410, 200}, {600, 240}};
    list.SetClip(&clip);
    f.AddText(list, "This line runs past its mask and is cut", "Fonts/DEF", "EN", 28.0f, {410, 204}, kGold);
    list.SetClip(nullptr);
    return list;
}

TEST(UiRenderer, DrawsShapedTextIconsFillsAndMasksInAFewDrawCalls) {
    DesktopWindow::Config config;
    config.width = 640;
    config.height = 360;
    config.hidden = true;
    config.vsync = false;
    auto opened = DesktopWindow::Open(config);
    if (opened.status == DesktopWindow::OpenStatus::NoDisplay) GTEST_SKIP() << "no display: " << opened.message;
    ASSERT_EQ(opened.status, DesktopWindow::OpenStatus::Opened) << opened.message;
    UiDrawFixture f;
    std::string error;
    auto renderer = UiRenderer::Create(opened.window->IsEs(), f.fonts, error);
    ASSERT_TRUE(renderer) << error;

    const UiDrawList list = Sample(f);
    const glm::ivec2 size = opened.window->DrawableSize();
    renderer->Render({&list}, size);
    // One batch before the mask, one inside it, one after (nothing follows, so two).
    EXPECT_LE(renderer->stats().drawCalls, 3);
    EXPECT_GT(renderer->stats().glyphs, 80);
    const auto pixels = opened.window->ReadBackBuffer();
    if (const char* out = std::getenv("VD_UI_SAMPLE_PNG")) PngWriter::Write(out, size.x, size.y, pixels, true);
    auto at = [&](int px, int py) {  // y down
        return &pixels[(static_cast<size_t>(size.y - 1 - py) * static_cast<size_t>(size.x) + static_cast<size_t>(px)) * 4];
    };
    // Each language's line has bright text pixels along its row.
    for (int line = 0; line < 6; ++line) {
        int bright = 0;
        const int row = 20 + line * 46 + 20;
        for (int px = 24; px < 380; ++px) bright += at(px, row)[0] > 200 && at(px, row)[2] > 200;
        EXPECT_GT(bright, 8) << kLines[line].text;
    }
    // The mask cuts the line: nothing gold right of it.
    int goldOutside = 0;
    for (int px = 602; px < 640; ++px) goldOutside += at(px, 222)[0] > 150 && at(px, 222)[2] < 100;
    EXPECT_EQ(goldOutside, 0);
    // The radial fill leaves its last quarter (top-left, counted clockwise from the top) empty.
    EXPECT_GT(at(470, 100)[2], 200);           // top-right quarter: filled
    EXPECT_LT(at(430, 100)[2], 120);           // top-left quarter: the background

    // A screen-wide solid quad (drawn without the atlas) under a nine-sliced panel: the panel's
    // middle is its sprite's fill, its rounded corner lets the quad under it show.
    UiDrawList panels;
    panels.AddQuad(UiDrawFixture::Quad({0, 0}, {640, 360}, {0.8f, 0.1f, 0.1f, 1.0f}));
    UiQuad panel = UiDrawFixture::Quad({100, 50}, {440, 260}, kWhite, "ui/hud_panel");
    panel.slice = 60.0f;
    panels.AddQuad(panel);
    renderer->Render({&panels}, size);
    const auto sliced = opened.window->ReadBackBuffer();
    auto px = [&](int x, int y) {
        return &sliced[(static_cast<size_t>(size.y - 1 - y) * static_cast<size_t>(size.x) + static_cast<size_t>(x)) * 4];
    };
    EXPECT_GT(px(20, 20)[0], 180);                               // the solid quad
    EXPECT_NEAR(px(320, 180)[0], 0x2a, 3);                       // the panel's middle: its fill
    EXPECT_NEAR(px(320, 180)[2], 0x40, 3);
    EXPECT_GT(px(102, 52)[0], 180) << "outside the rounded corner";
    EXPECT_LT(px(130, 180)[0], 120) << "the left edge, inside the rim";
}

// A panel drawn nine-sliced keeps its corners' size whatever its own, and its middle is one
// colour drawn without the atlas; of the solid quads only big ones leave the atlas's batch.
TEST(UiBatcher, APanelIsNineSlicedWithASolidMiddle) {
    UiDrawFixture f;
    UiAtlas atlas(f.fonts, Resources::AssetsDir());
    UiBatcher batcher(atlas);
    UiDrawList list;
    UiQuad panel = UiDrawFixture::Quad({100, 100}, {900, 600}, kWhite, "ui/hud_panel");
    panel.slice = 60.0f;
    list.AddQuad(panel);
    list.AddQuad(UiDrawFixture::Quad({0, 0}, {40, 40}, kGold));                    // small: the page's white block
    list.AddQuad(UiDrawFixture::Quad({0, 0}, {1920, 1080}, {0.0f, 0.0f, 0.0f, 0.5f}));  // a screen-wide dim
    batcher.Build({&list});
    const auto& batches = batcher.batches();
    ASSERT_EQ(batches.size(), 4u);
    EXPECT_GE(batches[0].page, 0);
    EXPECT_EQ(batches[0].count, 8u * 6u);  // four corners and four edges
    EXPECT_EQ(batches[1].page, UiBatcher::kSolidPage);
    EXPECT_EQ(batches[1].count, 6u);
    EXPECT_GE(batches[2].page, 0);
    EXPECT_EQ(batches[3].page, UiBatcher::kSolidPage);
    const auto& v = batcher.vertices();
    EXPECT_EQ(v[0].position, glm::vec2(100.0f, 100.0f));  // the top-left corner, 60 px square
    EXPECT_EQ(v[5].position, glm::vec2(160.0f, 160.0f));
    const UiBatcher::Vertex& middle = v[batches[1].first];
    EXPECT_EQ(middle.position, glm::vec2(160.0f, 160.0f));
    EXPECT_EQ(v[batches[1].first + 5].position, glm::vec2(940.0f, 640.0f));
    EXPECT_NEAR(static_cast<int>(middle.color & 0xFF), 0x2a, 2);  // the sprite's fill, #2a3040
    EXPECT_NEAR(static_cast<int>((middle.color >> 16) & 0xFF), 0x40, 2);
    EXPECT_EQ(middle.color >> 24, 0xFFu);
    EXPECT_EQ(batcher.stats().quads, 3);

    // a panel smaller than two corners takes corners of half its size
    UiDrawList small;
    UiQuad chip = UiDrawFixture::Quad({0, 0}, {80, 50}, kWhite, "ui/hud_panel");
    chip.slice = 60.0f;
    small.AddQuad(chip);
    batcher.Build({&small});
    EXPECT_EQ(batcher.vertices()[5].position, glm::vec2(25.0f, 25.0f));
}

TEST(UiBatcher, AFiveHundredElementCanvasCostsAtMostFourDrawCalls) {
    UiDrawFixture f;
    UiAtlas atlas(f.fonts, Resources::AssetsDir());
    UiBatcher batcher(atlas);
    UiDrawList list;
    // 450 quads (solid and icons) and 50 texts, with one masked scroll area in the middle.
    const char* icons[] = {"icons/coin", "icons/perk_damage", "icons/rune_armor", ""};
    for (int i = 0; i < 250; ++i) {
        list.AddQuad(UiDrawFixture::Quad({static_cast<float>(i % 25) * 40.0f, static_cast<float>(i / 25) * 40.0f},
                                         {36, 36}, kWhite, icons[i % 4]));
    }
    const UiPixelRect mask{{0, 400}, {1000, 900}};
    list.SetClip(&mask);
    for (int i = 0; i < 200; ++i) {
        list.AddQuad(UiDrawFixture::Quad({static_cast<float>(i % 20) * 50.0f, 400.0f + static_cast<float>(i / 20) * 50.0f},
                                         {44, 44}, kGold, i % 2 ? "ui/button" : ""));
    }
    list.SetClip(nullptr);
    for (int i = 0; i < 50; ++i) {
        const Line& l = kLines[i % 6];
        f.AddText(list, l.text + std::to_string(i), l.font, l.language, 28.0f,
                  {1000.0f + static_cast<float>(i % 2) * 400.0f, static_cast<float>(i / 2) * 40.0f}, kWhite, 1.5f);
    }
    batcher.Build({&list});
    EXPECT_LE(batcher.stats().batches, 4);
    EXPECT_EQ(batcher.stats().quads, 450);
    EXPECT_EQ(atlas.pageCount(), 1);
}

// Name plates and numbers in the world change size every frame as fighters move, and a plate
// next to the camera is huge and far off the screen: neither may flood the atlas.
TEST(UiBatcher, TextThatKeepsChangingSizeOrLiesOffScreenStaysOutOfTheAtlas) {
    UiDrawFixture f;
    UiAtlas atlas(f.fonts, Resources::AssetsDir());
    UiBatcher batcher(atlas);
    const glm::vec2 screen{1280.0f, 720.0f};
    {
        UiDrawList list;
        f.AddText(list, "Zagblarg", "Fonts/DEF", "EN", 580.0f, {13000.0f, 52000.0f}, kWhite, 60.0f);
        list.AddQuad(UiDrawFixture::Quad({-900, 40}, {300, 300}, kWhite, "icons/coin"));
        batcher.Build({&list}, screen);
        EXPECT_EQ(batcher.stats().glyphs, 0);
        EXPECT_EQ(batcher.stats().quads, 0);
        EXPECT_EQ(atlas.stats().glyphs, 0u);
        EXPECT_EQ(atlas.stats().sprites, 0u);
    }
    // A plate zooming from 12 to 40 px over 600 frames keeps reusing a few sizes per glyph.
    for (int frame = 0; frame < 600; ++frame) {
        UiDrawList list;
        const float size = 12.0f + 28.0f * static_cast<float>(frame) / 600.0f;
        f.AddText(list, "Zagblarg", "Fonts/DEF", "EN", size, {400.0f, 300.0f}, kWhite, size / 10.0f);
        batcher.Build({&list}, screen);
        ASSERT_EQ(batcher.stats().glyphs, 16) << frame;  // outline and fill of each of the 8 letters
    }
    EXPECT_LT(atlas.stats().glyphs, 7u * 2u * 45u);  // 7 distinct letters, outline and fill, about 42 sizes
    EXPECT_EQ(atlas.stats().resets, 0);
    EXPECT_EQ(atlas.pageCount(), 1);
}

TEST(UiAtlas, GlyphsAreRasterisedOnALadderOfSizesCloseToTheDrawnOne) {
    for (const float size : {0.1f, 4.0f, 9.3f, 16.0f, 28.0f, 28.4f, 44.0f, 151.7f, 580.0f}) {
        const float raster = UiAtlas::GlyphRasterSize(size);
        EXPECT_NEAR(raster / std::max(size, UiAtlas::kGlyphSizeStep), 1.0f, 0.5f * (UiAtlas::kGlyphSizeRatio - 1.0f) + 0.02f)
            << size;
        EXPECT_EQ(UiAtlas::GlyphRasterSize(raster), raster) << size;  // a ladder size is its own raster size
    }
    EXPECT_EQ(UiAtlas::GlyphRasterSize(28.0f), UiAtlas::GlyphRasterSize(28.1f));
}

}  // namespace
}  // namespace vd
