// The HUD's upper band laid out with the real fonts: the streak, the stage flags and the kill feed
// never meet, in a 4:3, a 16:9 and a 21:9 window, at every text size and in every language;
// and the streak gives way while the stage flags stand where it does.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "combat/CharactersData.h"
#include "combat/RankUpController.h"
#include "combat/StageIndicator.h"
#include "combat/WeaponsData.h"
#include "engine/ui/TextShaper.h"
#include "engine/ui/UIText.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/UiSystem.h"
#include "frontend/hud/HudCanvas.h"
#include "platform/text/FontLibrary.h"
#include "platform/text/HarfBuzzTextShaper.h"
#include "frontend/hud/PanelMotion.h"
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

}  // namespace
}  // namespace vd
