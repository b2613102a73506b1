// The HUD's upper band laid out with the real fonts: the streak, the stage flags and the kill feed
// never meet, in a 4:3, a 16:9 and a 21:9 window, at every text size and in every language;
// and the streak gives way while the stage flags stand where it does.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "combat/StageIndicator.h"
#include "engine/ui/TextShaper.h"
#include "engine/ui/UIText.h"
#include "engine/ui/UiSystem.h"
#include "frontend/hud/HudCanvas.h"
#include "platform/text/FontLibrary.h"
#include "platform/text/HarfBuzzTextShaper.h"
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
        for (const char* path : {"Streak", "Stages", "KillFeed", "KillFeed/Row0", "KillFeed/Row3"}) Drawn(path)->SetActive(true);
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
