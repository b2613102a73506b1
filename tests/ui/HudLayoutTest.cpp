// The HUD's upper band laid out with the real fonts: the streak, the stage flags and the kill feed
// never meet, in a 4:3, a 16:9 and a 21:9 window, at every text size and in every language;
// the streak gives way while the stage flags stand where it does; and what floats over the
// arena (name plates, numbers, rune timers, chest bars) never lies under the top bar, the pause
// button or the kill feed.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "arena/PlayerUi.h"
#include "combat/CharactersData.h"
#include "combat/ChestIndicator.h"
#include "combat/RuneIndicator.h"
#include "combat/RankUpController.h"
#include "combat/StageIndicator.h"
#include "combat/WeaponsData.h"
#include "engine/Camera.h"
#include "engine/ui/TextShaper.h"
#include "engine/ui/UIText.h"
#include "engine/ui/UiGraphic.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/UiSystem.h"
#include "frontend/hud/HudCanvas.h"
#include "platform/text/FontLibrary.h"
#include "platform/text/HarfBuzzTextShaper.h"
#include "frontend/hud/PanelMotion.h"
#include "frontend/hud/WorldHud.h"
#include "progression/LeagueManager.h"
#include "progression/CurrencyManager.h"
#include "progression/ItemDisplayName.h"
#include "progression/Language.h"
#include "progression/Localization.h"
#include "support/MatchFlowFixture.h"

namespace vd {
namespace {

class HudLayoutTest : public testing_support::MatchFlowFixture {
protected:
    void SetUp() override {
        MatchFlowFixture::SetUp();
        TextShaper::Install(std::make_shared<HarfBuzzTextShaper>(std::make_shared<FontLibrary>()));
    }
    void TearDown() override {
        UIText::textScale = 1.0f;
        Language::SetOverride("");
        TextShaper::Install(nullptr);
        MatchFlowFixture::TearDown();
    }
    GameObject* Drawn(const std::string& path) const {
        Transform* t = world->Find(HudCanvas::kName)->transform().Find(path);
        return t ? &t->gameObject() : nullptr;
    }
    // Shows `path` at once, as if its panel had faded in.
    void Show(const std::string& path) {
        GameObject* o = Drawn(path);
        o->SetActive(true);
        if (auto* group = o->GetComponent<UiGroup>()) group->alpha = 1.0f;
    }
    UiPixelRect RectOf(const std::string& path) {
        const UiSystem::Element* e = world->System<UiSystem>().ElementOf(*Drawn(path));
        return e ? e->screenRect : UiPixelRect{};
    }
};

TEST_F(HudLayoutTest, TheStreakTheStageFlagsAndTheKillFeedNeverMeet) {
    const glm::ivec2 windows[] = {{1440, 1080}, {1920, 1080}, {2520, 1080}, {1024, 768}};
    for (const char* code : {"EN", "RU", "TH", "JA", "KO", "CH-s"}) {
        Language::SetOverride(code);
        Localization::Instance() = Localization();
        Build();
        Run(kFrame);  // the labels take their texts
        // everything of the band at once, as a stage clear right after a kill streak could be
        for (const char* path : {"Streak", "Stages", "KillFeed", "KillFeed/Row0", "KillFeed/Row3"}) Show(path);
        UIText* streak = Drawn("Streak")->GetComponent<UIText>();
        const UIText* title = Drawn("Stages/Title")->GetComponent<UIText>();
        for (const std::string& text : Localization::Instance().TranslateArray("kill_streaks")) {
            streak->text = text;
            for (const float scale : {1.0f, 1.25f, 1.5f}) {
                UIText::textScale = scale;
                for (const glm::ivec2 window : windows) {
                    SCOPED_TRACE(std::string(code) + " \"" + text + "\" at " + std::to_string(scale) + " in " +
                                 std::to_string(window.x) + "x" + std::to_string(window.y));
                    UiSystem& ui = world->System<UiSystem>();
                    ui.SetScreen(window);
                    ui.BuildDrawLists();
                    EXPECT_TRUE(streak->fits()) << "the streak stays inside its box";
                    EXPECT_TRUE(title->fits());
                    const UiPixelRect feed = RectOf("KillFeed");
                    EXPECT_TRUE(RectOf("Streak").Intersect(feed).Empty());
                    EXPECT_TRUE(RectOf("Stages").Intersect(feed).Empty());
                    EXPECT_GE(RectOf("Streak").min.y, RectOf("TopBar").max.y);
                }
            }
        }
    }
}

// Every item's name fits the rank-up window's reward cells as the window shows them (rank 2
// opens two items), in every language at every text size, breaking lines only between words
// where the script puts spaces between them.
TEST_F(HudLayoutTest, EveryItemNameFitsItsRewardCell) {
    std::vector<std::string> items;
    for (const WeaponData& w : WeaponsData::Catalogue().data) items.push_back(w.name);
    for (const CharacterData& c : CharactersData::Catalogue().data) items.push_back(c.name);
    for (const char* code : {"EN", "RU", "TH", "JA", "KO", "CH-s"}) {
        Language::SetOverride(code);
        Localization::Instance() = Localization();
        FreshInstall();
        Build();
        constexpr std::int32_t kKillsForRankTwo = 20;
        Info().Kills = kKillsForRankTwo;
        Info().Coins = kKillsForRankTwo * CurrencyManager::KillCoins;
        flow->ShowResultScreen(false);
        ASSERT_TRUE(RunUntil([this] { return result->rankUpController->IsShown(); }, 3.0f));
        Run(PanelMotion::kSeconds);
        const bool spaced = std::string(code) == "EN" || std::string(code) == "RU";
        for (const char* cell : {"RankUp/Panel/Rewards/Cell0/Name", "RankUp/Panel/Rewards/Cell1/Name"}) {
            UIText* name = Drawn(cell)->GetComponent<UIText>();
            for (const std::string& item : items) {
                name->text = ItemDisplayName::Of(item);
                for (const float scale : {1.0f, 1.5f}) {
                    UIText::textScale = scale;
                    world->System<UiSystem>().BuildDrawLists();
                    const std::string what = std::string(code) + " \"" + name->text + "\" at " + std::to_string(scale);
                    EXPECT_TRUE(name->fits()) << what;
                    if (!spaced) continue;
                    for (const ShapedLine& line : name->shaped()->lines) {
                        EXPECT_TRUE(line.textBegin == 0 || name->text[line.textBegin - 1] == ' ') << what << ": a word broken";
                    }
                }
            }
        }
    }
}

TEST_F(HudLayoutTest, TheStreakGivesWayToTheStageFlags) {
    Build();
    Run(kFrame);
    GameObject* source = &flow->streak->gameObject();
    source->SetActive(true);
    flow->streak->text = "Double kill!";
    Run(kFrame);
    ASSERT_TRUE(Drawn("Streak")->activeSelf());
    flow->stageIndicator->Show([] {});
    Run(kFrame);
    EXPECT_TRUE(Drawn("Stages")->activeSelf());
    EXPECT_FALSE(Drawn("Streak")->activeSelf());
    Run(StageIndicator::kShowTime + 0.5f);  // the flags gone (faded out), the streak comes back
    EXPECT_FALSE(Drawn("Stages")->activeSelf());
    source->SetActive(true);
    Run(kFrame);
    EXPECT_TRUE(Drawn("Streak")->activeSelf());
}

// The result gives way to the rank-up window over it and comes back when the window closes:
// through each 0.2 s handover the scene behind stays as dark as under one window (the dims of
// the two would otherwise cross-fade and darken it twice over for a moment).
TEST_F(HudLayoutTest, TheDimStaysSteadyWhileTheResultAndTheRankUpWindowHandOver) {
    Build();
    constexpr std::int32_t kKillsForRankTwo = 20;
    Info().Kills = kKillsForRankTwo;
    Info().Coins = kKillsForRankTwo * CurrencyManager::KillCoins;
    flow->ShowResultScreen(false);
    UiSystem& ui = world->System<UiSystem>();
    // how much of the scene's light comes through the full-screen layers drawn over it
    auto lightThrough = [&ui] {
        float light = 1.0f;
        const UiPixelRect whole{{0.0f, 0.0f}, glm::vec2(ui.screenSize())};
        for (const UiSystem::Element& e : ui.elements()) {
            const UiGraphic* g = e.graphic;
            if (!g || !g->enabled || e.screenRect.min != whole.min || e.screenRect.max != whole.max) continue;
            light *= 1.0f - g->drawColor().a * e.alpha;
        }
        return light;
    };
    auto shown = [this](const char* path) {
        const GameObject* o = Drawn(path);
        return o && o->activeInHierarchy();
    };
    ASSERT_TRUE(RunUntil([&] { return shown("Result") && !shown("RankUp"); }, 1.0f));
    Run(PanelMotion::kSeconds);  // the result fully up
    ui.BuildDrawLists();
    const float underOne = lightThrough();
    ASSERT_LT(underOne, 0.9f) << "the result dims the scene";
    for (const bool closing : {false, true}) {
        SCOPED_TRACE(closing ? "the rank-up window closes" : "the rank-up window opens");
        if (closing) {
            ASSERT_TRUE(flow->Press("close"));
        } else {
            ASSERT_TRUE(RunUntil([this] { return result->rankUpController->IsShown(); }, 3.0f));
        }
        for (float t = 0.0f; t < 2.0f * PanelMotion::kSeconds; t += kFrame) {
            Run(kFrame);
            ui.BuildDrawLists();
            EXPECT_NEAR(lightThrough(), underOne, 1e-3f) << "at " << t << " s";
        }
        EXPECT_EQ(shown("RankUp"), !closing);
        EXPECT_EQ(shown("Result"), closing);
    }
}

// Every world canvas over the arena — a fighter's name plate and its floating number, a rune's
// timer and a chest's bar — carried over a grid of points across the upper part of the window:
// wherever it shows, it is clear of the top bar, of the pause button below the bar and of the
// kill feed's rows, in a 4:3, a 16:9 and a 21:9 window, at every text size, with and without a
// phone's cut-outs. Near them it slides down or hides.
TEST_F(HudLayoutTest, WhatFloatsOverTheArenaKeepsClearOfThePauseButtonAndTheKillFeed) {
    Build();
    world->SetViewed(true);  // the world HUD works only for a drawn world
    GameObject* cam = world->Create("Camera");
    cam->SetTag(Camera::kMainCameraTag);
    auto* camera = cam->AddComponent<Camera>();
    GameObject* fighter = world->Create("Fighter");
    GameObject* head = world->Create("Head", &fighter->transform());
    auto* plate = fighter->AddComponent<PlayerUi>();
    plate->target = Ref<GameObject>(head);
    plate->Setup(LeagueManager::Instance().GetPlayerInfo());
    GameObject* rune = world->Create("Rune");
    rune->AddComponent<RuneIndicator>()->timer = "12";
    GameObject* chest = world->Create("Chest");
    chest->AddComponent<ChestIndicator>();
    const std::vector<GameObject*> carried = {head, rune, chest};
    const std::vector<std::string> taken = {"TopBar", "TopBar/Pause", "KillFeed/Row0", "KillFeed/Row1", "KillFeed/Row2",
                                            "KillFeed/Row3"};
    struct Window {
        glm::ivec2 size;
        UiPixelRect safe;  // empty: the whole window
    };
    const Window windows[] = {{{1440, 1080}, {}},
                              {{1920, 1080}, {}},
                              {{2520, 1080}, {}},
                              {{1024, 768}, {}},
                              {{2400, 1080}, {{120.0f, 40.0f}, {2280.0f, 1080.0f}}}};
    constexpr int kColumns = 12;  // the grid's points across the right half of the window
    constexpr int kRows = 10;     // and down its upper half
    int clearOfThem = 0;          // canvases seen beside or below a taken element
    int hidden = 0;
    for (const float scale : {1.0f, 1.25f, 1.5f}) {
        UIText::textScale = scale;
        for (const Window& window : windows) {
            UiSystem& ui = world->System<UiSystem>();
            ui.SetScreen(window.size, window.safe);
            camera->aspect = static_cast<float>(window.size.x) / static_cast<float>(window.size.y);
            for (int column = 0; column < kColumns; ++column) {
                for (int row = 0; row < kRows; ++row) {
                    const glm::vec2 at{0.5f + 0.5f * (column + 0.5f) / kColumns, 0.5f * (row + 0.5f) / kRows};
                    SCOPED_TRACE(std::to_string(window.size.x) + "x" + std::to_string(window.size.y) + " at " +
                                 std::to_string(scale) + ", point " + std::to_string(at.x) + "," + std::to_string(at.y));
                    const glm::vec3 point = camera->ViewportToWorldPoint({at.x, 1.0f - at.y, 10.0f});
                    for (GameObject* o : carried) o->transform().SetLocalPosition(point);
                    plate->DisplayDamage(25, false, false);
                    Run(kFrame);
                    Run(kFrame);  // the plate's anchor follows its head, the world HUD the anchor
                    for (const std::string& path : taken) Show(path);  // the feed full, as after four kills
                    ui.BuildDrawLists();
                    const UiPixelRect bar = RectOf("TopBar");
                    Transform& floating = world->Find(WorldHud::kName)->transform();
                    for (int i = 0; i < floating.childCount(); ++i) {
                        const GameObject& canvas = floating.GetChild(i)->gameObject();
                        const UiSystem::Element* e = ui.ElementOf(canvas);
                        if (!e) continue;
                        EXPECT_GE(e->screenRect.min.y, bar.max.y - 0.5f) << canvas.name << " under the top bar";
                        for (const std::string& path : taken) {
                            const UiPixelRect r = RectOf(path);
                            EXPECT_TRUE(e->screenRect.Intersect(r).Empty()) << canvas.name << " under " << path;
                            if (e->screenRect.min.x < r.max.x && r.min.x < e->screenRect.max.x) ++clearOfThem;
                        }
                    }
                    if (const Transform* timer = floating.Find("RuneTimer0"); timer && !ui.ElementOf(timer->gameObject())) {
                        ++hidden;
                    }
                }
            }
        }
    }
    EXPECT_GT(clearOfThem, 0) << "nothing came near the pause button and the feed";
    EXPECT_GT(hidden, 0) << "nothing had to hide";
}

}  // namespace
}  // namespace vd
