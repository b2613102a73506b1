// The UI's text and drawing costs on a 500-element canvas (450 quads: solid, icons and
// buttons, 200 of them under a scroll view's mask; 50 texts in the six languages): batching
// the canvas for the GPU when nothing changed, when its 50 texts change every frame (shaped
// again, new glyphs looked up in the atlas), and shaping a text that did not change (a cache
// hit). The counters report the draw calls the canvas costs.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "core/Resources.h"
#include "core/Settings.h"
#include "engine/ui/UiDrawList.h"
#include "platform/desktop/ui/UiAtlas.h"
#include "platform/desktop/ui/UiBatcher.h"
#include "platform/text/FontLibrary.h"
#include "platform/text/HarfBuzzTextShaper.h"

namespace {

using namespace vd;

constexpr int kTexts = 50;
constexpr float kTextSize = 28.0f;  // pixels

struct Sample {
    const char* font;
    const char* language;
    const char* text;
};
constexpr Sample kSamples[] = {
    {"Fonts/DEF", "EN", "Kills "}, {"Fonts/DEF", "RU", "Убийства "}, {"Fonts/TH", "TH", "ฆ่า "},
    {"Fonts/CJK", "JA", "キル "},   {"Fonts/CJK", "KO", "처치 "},      {"Fonts/CJK", "CH-s", "击杀 "},
};

struct Canvas {
    std::shared_ptr<FontLibrary> fonts = std::make_shared<FontLibrary>();
    HarfBuzzTextShaper shaper{fonts};
    UiAtlas atlas{fonts, Resources::AssetsDir()};
    UiBatcher batcher{atlas};
    UiDrawList list;

    UiQuad Quad(glm::vec2 at, glm::vec2 size, const char* sprite) {
        UiQuad q;
        q.rect = {at, at + size};
        q.sprite = UiNames::Sprite(sprite);
        return q;
    }

    // The canvas with its texts showing `frame` (a number that ticks in every text).
    void Fill(int frame) {
        list.Clear();
        const char* icons[] = {"icons/coin", "icons/perk_damage", "icons/rune_armor", ""};
        for (int i = 0; i < 250; ++i) {
            list.AddQuad(Quad({static_cast<float>(i % 25) * 40.0f, static_cast<float>(i / 25) * 40.0f}, {36, 36}, icons[i % 4]));
        }
        const UiPixelRect mask{{0, 400}, {1000, 900}};
        list.SetClip(&mask);
        for (int i = 0; i < 200; ++i) {
            list.AddQuad(Quad({static_cast<float>(i % 20) * 50.0f, 400.0f + static_cast<float>(i / 20) * 50.0f}, {44, 44},
                              i % 2 ? "ui/button" : ""));
        }
        list.SetClip(nullptr);
        for (int i = 0; i < kTexts; ++i) {
            const Sample& s = kSamples[i % 6];
            TextShapeRequest r;
            r.text = s.text + std::to_string(frame * kTexts + i);
            r.font = s.font;
            r.language = s.language;
            r.pixelSize = kTextSize;
            auto shaped = shaper.Shape(r);
            UiGlyphRun run;
            run.pixelSize = kTextSize;
            run.outlineWidth = 1.5f;
            run.firstGlyph = static_cast<std::uint32_t>(list.glyphs.size());
            const glm::vec2 origin{1000.0f + static_cast<float>(i % 2) * 400.0f, static_cast<float>(i / 2) * 40.0f};
            for (const ShapedGlyph& g : shaped->glyphs) list.glyphs.push_back({g.glyph, g.face, origin + g.position});
            run.glyphCount = static_cast<std::uint32_t>(list.glyphs.size()) - run.firstGlyph;
            list.AddRun(run);
        }
    }
};

void BM_BatchStillCanvas(benchmark::State& state) {
    Canvas c;
    c.Fill(0);
    c.batcher.Build({&c.list});  // warms the atlas
    for (auto _ : state) {
        c.batcher.Build({&c.list});
        benchmark::DoNotOptimize(c.batcher.vertices().data());
    }
    state.counters["draw_calls"] = c.batcher.stats().batches;
}
BENCHMARK(BM_BatchStillCanvas)->Unit(benchmark::kMicrosecond);

void BM_ShapeAndBatchWithFiftyChangingTexts(benchmark::State& state) {
    Canvas c;
    int frame = 0;
    // Numbers repeat their digits, so after the first frames the atlas has every glyph.
    for (int warm = 0; warm < 4; ++warm) {
        c.Fill(frame++);
        c.batcher.Build({&c.list});
    }
    for (auto _ : state) {
        c.Fill(frame++);
        c.batcher.Build({&c.list});
        benchmark::DoNotOptimize(c.batcher.vertices().data());
    }
    state.counters["draw_calls"] = c.batcher.stats().batches;
}
BENCHMARK(BM_ShapeAndBatchWithFiftyChangingTexts)->Unit(benchmark::kMicrosecond);

void BM_ShapeUnchangedText(benchmark::State& state) {
    Settings::Reload();
    auto fonts = std::make_shared<FontLibrary>();
    HarfBuzzTextShaper shaper(fonts);
    TextShapeRequest r;
    r.text = "ผู้เล่นที่ชนะจะได้รับเหรียญทอง";
    r.font = "Fonts/TH";
    r.language = "TH";
    r.wrapWidth = 300.0f;
    shaper.Shape(r);
    for (auto _ : state) benchmark::DoNotOptimize(shaper.Shape(r).get());
    state.counters["shaped"] = static_cast<double>(shaper.GetStats().shaped);
}
BENCHMARK(BM_ShapeUnchangedText);

}  // namespace
