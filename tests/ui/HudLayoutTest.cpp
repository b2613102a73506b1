// The HUD's upper band laid out with the real fonts: the streak, the stage flags and the kill feed
// never meet, in a 4:3, a 16:9 and a 21:9 window, at every text size and in every language;
// with a phone's or a tablet's cut-outs the bars, buttons and panels keep inside the safe area;
// the streak gives way while the stage flags stand where it does; and what floats over the
// arena (name plates, numbers, rune timers, chest bars) never lies under the top bar, the pause
// button or the kill feed.

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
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
#include "engine/ui/UiJoystick.h"
#include "engine/ui/UiSelectable.h"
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

// A phone on its side (a notch and rounded corners at both sides, a home bar below) and a
// tablet (a status bar above, a home bar below): with everything of the HUD up at once, every
// button, the stick's zone, the top bar, the feed, the streak, the flags, the cards and every
// panel lie inside the safe area, the dims and fades still cover the whole screen, and nothing
// meets that did not meet on the same screen without the cut-outs (among what shows together: the
// play HUD, or one panel over its dim).
TEST_F(HudLayoutTest, TheBarsButtonsAndPanelsKeepInsideTheSafeArea) {
    constexpr float kPixel = 0.5f;  // rounding of the layout
    Build();
    Run(kFrame);
    const Transform& hud = world->Find(HudCanvas::kName)->transform();
    auto exists = [this](const std::string& path) { return Drawn(path) != nullptr; };
    // the full-screen layers, and what is shown with them
    std::vector<std::string> covers;
    for (const char* path : {"Dim", "Cards", "Menu", "Revive", "Result", "ZoneCompleted", "LeagueCompleted", "RankUp",
                             "BonusOfferPerk", "BonusOfferHeal", "AdvertWaiting", "Loading", "Fade"}) {
        if (exists(path)) covers.emplace_back(path);
    }
    ASSERT_GE(covers.size(), 6u) << "the fixture's match has its windows";
    std::vector<std::string> shown = covers;
    for (const char* path : {"Streak", "Stages", "KillFeed", "KillFeed/Row0", "KillFeed/Row1", "KillFeed/Row2",
                             "KillFeed/Row3", "Controls/Ability1", "Controls/Ability2", "Controls/Ability3"}) {
        shown.emplace_back(path);
    }
    // what must lie inside, besides every button
    std::vector<std::string> kept = {"TopBar", "KillFeed", "Streak", "Stages", "Stick", "Cards/Title", "Loading/Icon",
                                     "Loading/Text"};
    for (const std::string& cover : covers) {
        if (exists(cover + "/Panel")) kept.push_back(cover + "/Panel");
    }
    auto pathOf = [&hud](const GameObject& o) {
        std::string path = o.name;
        for (const Transform* t = o.transform().parent(); t && t != &hud; t = t->parent()) path = t->gameObject().name + "/" + path;
        return path;
    };
    UiSystem& ui = world->System<UiSystem>();
    // The rectangles of what must lie inside, by path, on `screen` with `safe` (empty: none).
    auto layOut = [&](glm::ivec2 screen, const UiPixelRect& safe) {
        ui.SetScreen(screen, safe);
        Run(kFrame);  // the HUD takes the new safe area
        for (const std::string& path : shown) {
            Show(path);
            // at its place, as when it has opened (hidden, it waits where its opening begins)
            GameObject* moved = path == "Stages" ? Drawn(path) : Drawn(path + "/Panel");
            if (moved) moved->GetComponent<RectTransform>()->anchoredPosition.y -= PanelMotion::kSlide;
        }
        ui.BuildDrawLists();
        std::map<std::string, UiPixelRect> rects;
        for (const std::string& path : kept) rects[path] = RectOf(path);
        for (const UiSystem::Element& e : ui.elements()) {
            const GameObject& o = *e.object;
            bool onHud = false;
            for (const Transform* t = o.transform().parent(); t && !onHud; t = t->parent()) onHud = t == &hud;
            if (onHud && (o.GetComponent<UiSelectable>() || o.GetComponent<UiJoystick>())) rects[pathOf(o)] = e.screenRect;
        }
        return rects;
    };
    struct Device {
        const char* name;
        glm::ivec2 screen;
        UiPixelRect safe;
    };
    const Device devices[] = {{"19.5:9 phone", {2340, 1080}, {{132.0f, 0.0f}, {2208.0f, 1017.0f}}},
                              {"4:3 tablet", {2048, 1536}, {{0.0f, 48.0f}, {2048.0f, 1496.0f}}}};
    for (const Device& device : devices) {
        SCOPED_TRACE(device.name);
        const std::map<std::string, UiPixelRect> before = layOut(device.screen, {});
        const std::map<std::string, UiPixelRect> after = layOut(device.screen, device.safe);
        ASSERT_GT(after.size(), kept.size()) << "the buttons were laid out";
        for (const auto& [path, r] : after) {
            EXPECT_FALSE(r.Empty()) << path;
            EXPECT_GE(r.min.x, device.safe.min.x - kPixel) << path;
            EXPECT_GE(r.min.y, device.safe.min.y - kPixel) << path;
            EXPECT_LE(r.max.x, device.safe.max.x + kPixel) << path;
            EXPECT_LE(r.max.y, device.safe.max.y + kPixel) << path;
        }
        for (const std::string& cover : covers) {
            const UiPixelRect r = RectOf(cover);
            EXPECT_EQ(r.min, glm::vec2(0.0f)) << cover << " covers the whole screen";
            EXPECT_EQ(r.max, glm::vec2(device.screen)) << cover << " covers the whole screen";
        }
        // what shows together: one full-screen layer's contents, or the play HUD under them
        auto layerOf = [&covers](const std::string& path) {
            const std::string first = path.substr(0, path.find('/'));
            return std::find(covers.begin(), covers.end(), first) != covers.end() ? first : std::string();
        };
        // more than a rounding's sliver
        auto meet = [](const UiPixelRect& a, const UiPixelRect& b) {
            const UiPixelRect o = a.Intersect(b);
            return o.width() > kPixel && o.height() > kPixel;
        };
        for (auto a = after.begin(); a != after.end(); ++a) {
            for (auto b = std::next(a); b != after.end(); ++b) {
                if (layerOf(a->first) != layerOf(b->first)) continue;
                const auto wasA = before.find(a->first);
                const auto wasB = before.find(b->first);
                if (wasA == before.end() || wasB == before.end() || meet(wasA->second, wasB->second)) continue;
                EXPECT_FALSE(meet(a->second, b->second)) << a->first << " now meets " << b->first;
            }
        }
    }
    ui.SetScreen({1920, 1080});
}

// Every world canvas over the arena — a fighter's name plate and its floating number, a rune's
// timer and a chest's bar — carried over a grid of points across the upper part of the window:
// wherever it shows, it is clear of the top bar, of the pause button below the bar and of the
// kill feed's rows, in a 4:3, a 16:9 and a 21:9 window, at every text size, with and without a
// phone's or a tablet's cut-outs. Near them it slides down or hides.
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
                              {{2400, 1080}, {{120.0f, 40.0f}, {2280.0f, 1080.0f}}},
                              {{2340, 1080}, {{132.0f, 0.0f}, {2208.0f, 1017.0f}}},
                              {{2048, 1536}, {{0.0f, 48.0f}, {2048.0f, 1496.0f}}}};
    constexpr float kSliver = 0.01f;  // window pixels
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
                    const UiPixelRect whole{{0.0f, 0.0f}, glm::vec2(window.size)};
                    Transform& floating = world->Find(WorldHud::kName)->transform();
                    for (int i = 0; i < floating.childCount(); ++i) {
                        const GameObject& canvas = floating.GetChild(i)->gameObject();
                        const UiSystem::Element* e = ui.ElementOf(canvas);
                        // (one carried out past the window's side is not seen at all)
                        if (!e || e->screenRect.Intersect(whole).Empty()) continue;
                        EXPECT_GE(e->screenRect.min.y, bar.max.y - 0.5f) << canvas.name << " under the top bar (" << e->screenRect.width() << " x " << e->screenRect.height() << " at " << e->screenRect.min.x << ")";
                        for (const std::string& path : taken) {
                            const UiPixelRect r = RectOf(path);
                            // (a sliver of rounding where it stands just below a bar in a cut-out screen is no overlap)
                            const UiPixelRect o = e->screenRect.Intersect(r);
                            EXPECT_TRUE(o.width() <= kSliver || o.height() <= kSliver) << canvas.name << " under " << path << " by " << o.width() << " x "
                                                   << o.height() << " at " << o.min.x << "," << o.min.y;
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
