// The UI tree's own cost per frame on a 500-element screen canvas (a grid of 300 icons, a
// scrolled list of 100 rows under a mask, 50 buttons and 50 texts in the six languages):
// laying it out and filling its draw list when nothing changed, and when its 50 texts change
// every frame (each shaped again) — then also batched for the GPU as the window does. Texts that
// did not change are not shaped again: the "reshaped_static" counter stays 0.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Resources.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIText.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiLayoutGroup.h"
#include "engine/ui/UiMask.h"
#include "engine/ui/UiScrollView.h"
#include "engine/ui/UiSystem.h"
#include "platform/desktop/ui/UiAtlas.h"
#include "platform/desktop/ui/UiBatcher.h"
#include "platform/text/FontLibrary.h"
#include "platform/text/HarfBuzzTextShaper.h"

namespace {

using namespace vd;

constexpr int kIcons = 300;
constexpr int kRows = 100;
constexpr int kButtons = 50;
constexpr int kTexts = 50;

struct Sample {
    const char* font;
    const char* language;
    const char* text;
};
// The loops pick a sample with a literal % 6, so a change in the number of entries must be made
// there too. With 50 texts the first two samples are used 9 times and the others 8.
constexpr Sample kSamples[] = {
    {"Fonts/DEF", "EN", "Kills "}, {"Fonts/DEF", "RU", "Убийства "}, {"Fonts/TH", "TH", "ฆ่า "},
    {"Fonts/CJK", "JA", "キル "},   {"Fonts/CJK", "KO", "처치 "},      {"Fonts/CJK", "CH-s", "击杀 "},
};

// Builds the whole canvas once and keeps plain pointers to the texts that the benchmarks change or
// watch. Those pointers are usable only while the world, a member here, is alive.
struct Screen {
    std::shared_ptr<FontLibrary> fonts = std::make_shared<FontLibrary>();
    World world;
    std::vector<UIText*> ticking;
    std::vector<UIText*> still;
    int elements = 0;

    GameObject* Node(const std::string& name, GameObject* parent, glm::vec2 at, glm::vec2 size) {
        GameObject* go = world.Create(name, parent ? &parent->transform() : nullptr);
        auto* rt = go->AddComponent<RectTransform>();
        // Anchors and pivot all sit at the parent's top left corner, where y grows upwards.
        // Callers give y as a distance down, so it is negated: at {40, 80} becomes {40, -80}.
        rt->anchorMin = rt->anchorMax = rt->pivot = {0.0f, 1.0f};
        rt->anchoredPosition = {at.x, -at.y};
        rt->sizeDelta = size;
        // Counts containers and labels too: root, list and content, 300 icons, 97 rows, 50
        // buttons, 50 texts and 3 labels make 503.
        ++elements;
        return go;
    }

    Screen() {
        // The shaper is installed for the whole process, not for this world, so two Screens alive
        // together would replace each other's. It comes before the first frame, which already
        // needs it for the texts.
        TextShaper::Install(std::make_shared<HarfBuzzTextShaper>(fonts));
        GameObject* root = Node("Screen", nullptr, {0, 0}, {0, 0});
        root->AddComponent<Canvas>();
        const char* icons[] = {"icons/coin", "icons/perk_damage", "icons/rune_armor", ""};
        for (int i = 0; i < kIcons; ++i) {
            GameObject* icon = Node("Icon", root, {static_cast<float>(i % 30) * 40.0f, static_cast<float>(i / 30) * 40.0f}, {36, 36});
            icon->AddComponent<UiImage>()->sprite = icons[i % 4];
        }
        GameObject* list = Node("List", root, {0, 420}, {1000, 500});
        list->AddComponent<UiImage>();
        list->AddComponent<UiMask>();
        auto* scroll = list->AddComponent<UiScrollView>();
        GameObject* content = Node("Content", list, {0, 0}, {1000, 0});
        auto* group = content->AddComponent<UiLayoutGroup>();
        group->spacing = 4;
        group->controlChildSize = true;
        group->fitContent = true;
        scroll->content = content->GetComponent<RectTransform>();
        // Root, list and content bring these 97 rows to 100 nodes. At the height given here they
        // need 97 * 44 + 96 * 4 = 4652 units in a list 500 high, so most of them lie outside the
        // mask.
        for (int i = 0; i < kRows - 3; ++i) Node("Row", content, {0, 0}, {1000, 44})->AddComponent<UiImage>()->sprite = "ui/button";
        for (int i = 0; i < kButtons; ++i) {
            GameObject* b = Node("Button", root, {1250.0f + static_cast<float>(i % 5) * 130.0f, static_cast<float>(i / 5) * 60.0f}, {120, 50});
            b->AddComponent<UiImage>()->sprite = "ui/button";
            b->AddComponent<UiButton>();
        }
        for (int i = 0; i < kTexts; ++i) {
            const Sample& s = kSamples[i % 6];
            GameObject* t = Node("Text", root, {1000.0f + static_cast<float>(i % 2) * 400.0f, 620.0f + static_cast<float>(i / 2) * 18.0f}, {380, 40});
            auto* text = t->AddComponent<UIText>();
            text->font = s.font;
            text->language = s.language;
            text->fontSize = 28.0f;
            text->outlineWidth = 1.5f;
            text->hAlign = UIText::HAlign::Left;
            text->text = s.text;
            // Texts are stored in creation order, so index i here matches sample i % 6, which Tick
            // relies on to keep each text in its own language and font.
            ticking.push_back(text);
        }
        // Three still labels: never shaped again once shown.
        for (int i = 0; i < 3; ++i) {
            GameObject* t = Node("Label", root, {600, 950.0f + static_cast<float>(i) * 40.0f}, {380, 40});
            auto* text = t->AddComponent<UIText>();
            text->text = "Still label";
            still.push_back(text);
        }
        // The screen size is set before the first frame, and that frame runs here so that the
        // components' start-up stays out of the measurements.
        world.System<UiSystem>().SetScreen({1920, 1080});
        world.Frame(1.0f / 60.0f);
    }
    // Runs before the members are destroyed and takes the shaper out of its process-wide place, so
    // it does not outlive this Screen there.
    ~Screen() { TextShaper::Install(nullptr); }

    void Tick(int frame) {
        for (size_t i = 0; i < ticking.size(); ++i) {
            // A number never comes back in a later frame, because i stays below 50: text 7 shows
            // 107 in frame 2 and 157 in frame 3. Each text therefore differs from its last value
            // and has to be shaped again.
            ticking[i]->text = std::string(kSamples[i % 6].text) + std::to_string(frame * kTexts + static_cast<int>(i));
        }
    }
    // Sums counts that run since each label was made, so a caller takes one reading before its
    // loop and subtracts it afterwards.
    std::uint64_t StillShapes() const {
        std::uint64_t n = 0;
        for (const UIText* t : still) n += t->shapeCount();
        return n;
    }
    UiSystem& ui() { return world.System<UiSystem>(); }
    // The constructor makes a single canvas, so the front one is the whole screen. Its list holds
    // the current state only after BuildDrawLists.
    const UiDrawList& list() { return ui().CanvasesInDrawOrder().front()->drawList(); }
};

void BM_LayOutAndListStillCanvas(benchmark::State& state) {
    Screen s;
    // One build before the reading below lets any first-time work on the labels happen outside
    // both the timing and the reshaped_static count.
    s.ui().BuildDrawLists();
    const auto shapes = s.StillShapes();
    for (auto _ : state) {
        s.ui().BuildDrawLists();
        benchmark::DoNotOptimize(s.list().quads.data());
    }
    state.counters["elements"] = s.elements;
    state.counters["reshaped_static"] = static_cast<double>(s.StillShapes() - shapes);
}
BENCHMARK(BM_LayOutAndListStillCanvas)->Unit(benchmark::kMicrosecond);

void BM_LayOutListAndBatchFiftyChangingTexts(benchmark::State& state) {
    Screen s;
    // The atlas shares the font library that the shaper uses, so the faces named in the shaped
    // glyphs are ones it can look up. Declared after the Screen, it is destroyed first.
    UiAtlas atlas{s.fonts, Resources::AssetsDir()};
    UiBatcher batcher{atlas};
    int frame = 0;
    // Frames 0 to 3 show the numbers 0 to 199. The counter runs on into the timed loop, which
    // starts at 200, so no warm-up text is repeated there.
    for (int warm = 0; warm < 4; ++warm) {  // the atlas learns every digit
        s.Tick(frame++);
        s.ui().BuildDrawLists();
        batcher.Build({&s.list()});
    }
    const auto shapes = s.StillShapes();
    for (auto _ : state) {
        s.Tick(frame++);
        // The order matters: the new strings must be set before the draw list is filled, and the
        // batcher reads that list.
        s.ui().BuildDrawLists();
        batcher.Build({&s.list()});
        benchmark::DoNotOptimize(batcher.vertices().data());
    }
    state.counters["elements"] = s.elements;
    // Read after the loop, so it describes the last canvas batched rather than a sum over the
    // iterations.
    state.counters["draw_calls"] = batcher.stats().batches;
    state.counters["reshaped_static"] = static_cast<double>(s.StillShapes() - shapes);
}
BENCHMARK(BM_LayOutListAndBatchFiftyChangingTexts)->Unit(benchmark::kMicrosecond);

}  // namespace
