// The drawn HUD over the match flow's panels: the rank-up window's reward cells, a panel's fade
// in and out (presses only while it is open), and a vendor offer whose advert did not pay.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/BonusAdsOfferController.h"
#include "combat/RankUpController.h"
#include "combat/RankUpWindow.h"
#include "engine/ui/UIText.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/UiSystem.h"
#include "frontend/RankRewardCell.h"
#include "frontend/hud/HudCanvas.h"
#include "frontend/hud/PanelMotion.h"
#include "progression/CurrencyManager.h"
#include "progression/Localization.h"
#include "frontend/menu/ItemScreenLayout.h"
#include "engine/ui/UiImage.h"
#include "support/MatchFlowFixture.h"

namespace vd {
namespace {

using testing_support::MatchFlowFixture;

class HudPanelsTest : public MatchFlowFixture {
protected:
    // The drawn element at `path` below the HUD canvas (null when there is none).
    GameObject* Drawn(const std::string& path) const {
        GameObject* hud = world->Find(HudCanvas::kName);
        Transform* t = hud ? hud->transform().Find(path) : nullptr;
        return t ? &t->gameObject() : nullptr;
    }
    std::string TextOf(const std::string& path) const {
        GameObject* o = Drawn(path);
        const UIText* text = o ? o->GetComponent<UIText>() : nullptr;
        return text ? text->text : "(none)";
    }
    bool Shown(const std::string& path) const {
        GameObject* o = Drawn(path);
        return o && o->activeInHierarchy();
    }
};

TEST_F(HudPanelsTest, TheRankUpWindowDrawsTheCellsOfTheItemsTheNewRankOpens) {
    struct Case {
        std::int32_t kills;
        std::vector<std::string> items;  // drawn cells, in the window's order
        std::vector<std::string> names;  // what they read (English)
    };
    const Case cases[] = {{7, {"VikingChief"}, {"Viking Chief"}}, {20, {"Axe", "Musketeer"}, {"Woodsman's Axe", "Musketeer"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kills);
        FreshInstall();
        Build();
        Info().Kills = c.kills;
        Info().Coins = c.kills * CurrencyManager::KillCoins;
        flow->ShowResultScreen(false);
        ASSERT_TRUE(RunUntil([this] { return result->rankUpController->IsShown(); }, 3.0f));
        Run(PanelMotion::kSeconds);
        ASSERT_TRUE(Shown("RankUp/Panel/Rewards"));
        for (size_t i = 0; i < c.items.size(); ++i) {
            const std::string cell = "RankUp/Panel/Rewards/Cell" + std::to_string(i);
            EXPECT_TRUE(Shown(cell)) << cell;
            // the item's own name and icon, not its catalogue name and family picture
            EXPECT_EQ(TextOf(cell + "/Name"), c.names[i]);
            const UiImage* picture = Drawn(cell + "/Picture")->GetComponent<UiImage>();
            EXPECT_EQ(picture->sprite, std::string(ItemScreenLayout::kItemIconFolder) + c.items[i]);
            // the window's own cell gave the quality label
            const Transform* source = result->rankUpController->rankUpWindow->rewards->transform().Find(c.items[i]);
            ASSERT_NE(source, nullptr);
            const UIText* quality = source->gameObject().GetComponent<RankRewardCell>()->qualityText.get();
            EXPECT_EQ(TextOf(cell + "/Quality"), quality->text);
            EXPECT_FALSE(quality->text.empty());
        }
        EXPECT_FALSE(Shown("RankUp/Panel/Rewards/Cell" + std::to_string(c.items.size())));
        EXPECT_EQ(TextOf("RankUp/Panel/Rank/Value"), result->rankUpController->rankUpWindow->rankValue->text);
    }
}

// The rank-up window does not sit over a visible result: the result steps aside while it is up
// and comes back, a button of its own focused, once it is closed.
TEST_F(HudPanelsTest, TheResultStepsAsideWhileTheRankUpWindowIsUp) {
    FreshInstall();
    Build();
    Info().Kills = 7;
    Info().Coins = 7 * CurrencyManager::KillCoins;
    flow->ShowResultScreen(false);
    Run(PanelMotion::kSeconds);
    EXPECT_TRUE(Shown("Result/Panel"));
    ASSERT_TRUE(RunUntil([this] { return result->rankUpController->IsShown(); }, 3.0f));
    Run(PanelMotion::kSeconds + kFrame);
    EXPECT_TRUE(Shown("RankUp/Panel"));
    EXPECT_FALSE(Shown("Result")) << "the result is not drawn under the rank-up window";

    ASSERT_TRUE(flow->Press("close"));
    Run(PanelMotion::kSeconds + kFrame);
    EXPECT_FALSE(Shown("RankUp"));
    EXPECT_TRUE(Shown("Result/Panel"));
    const UiSelectable* focused = world->System<UiSystem>().selected();
    ASSERT_NE(focused, nullptr);
    EXPECT_EQ(UiSystem::PathOf(focused->gameObject()).rfind(std::string(HudCanvas::kName) + "/Result/Panel/", 0), 0u)
        << UiSystem::PathOf(focused->gameObject());
}

TEST_F(HudPanelsTest, APanelFadesInTakingPressesAtOnceAndFadesOutTakingNone) {
    Build();
    KillPlayer();
    flow->ShowReviveScreen();
    Run(kFrame);
    GameObject* cover = Drawn("Revive");
    ASSERT_NE(cover, nullptr);
    const UiGroup* group = cover->GetComponent<UiGroup>();
    ASSERT_NE(group, nullptr);
    EXPECT_TRUE(cover->activeSelf());
    EXPECT_GT(group->alpha, 0.0f);
    EXPECT_LT(group->alpha, 1.0f);
    EXPECT_TRUE(group->interactable);
    Run(PanelMotion::kSeconds);
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);

    ASSERT_TRUE(flow->Press("decline"));
    Run(kFrame);
    EXPECT_TRUE(cover->activeSelf()) << "it fades away";
    EXPECT_FALSE(group->interactable);
    EXPECT_LT(group->alpha, 1.0f);
    Run(PanelMotion::kSeconds);
    EXPECT_FALSE(cover->activeSelf());
}

TEST_F(HudPanelsTest, AVendorOfferWaitsForItsAdvertAndSaysWhenItDidNotPay) {
    Build(LocalAdvertising::Outcome::NoFill);
    Run(kFrame);  // the flow wires the bonus stage as it starts
    bonusIsland->VendorOfferAction(Vendor::VendorType::Perk);
    Run(kFrame);
    EXPECT_TRUE(Shown("BonusOfferPerk"));
    EXPECT_FALSE(Shown("BonusOfferPerk/Panel/NotWatched"));
    ASSERT_TRUE(flow->Press("watch"));
    Run(kFrame);
    const UiButton* watch = Drawn("BonusOfferPerk/Panel/Watch")->GetComponent<UiButton>();
    EXPECT_FALSE(watch->interactable) << "the advert is asked for";
    ASSERT_TRUE(Shown("AdvertWaiting"));
    Run(kFrame);  // its labels translate as they start
    EXPECT_EQ(TextOf("AdvertWaiting/Panel/Text"), Localization::Instance().Translate("ads_waiting"));

    // giving the advert up on the waiting panel: the offer stays, and says why nothing came
    Drawn("AdvertWaiting/Panel/Close")->GetComponent<UiButton>()->Press();
    Run(PanelMotion::kSeconds + kFrame);
    EXPECT_FALSE(Shown("AdvertWaiting"));
    EXPECT_TRUE(flow->bonusAdsOfferPerk->IsShown());
    EXPECT_TRUE(watch->interactable);
    EXPECT_TRUE(Shown("BonusOfferPerk/Panel/NotWatched"));
    Run(kFrame);
    EXPECT_EQ(TextOf("BonusOfferPerk/Panel/NotWatched"), Localization::Instance().Translate("hud_offer_not_watched"));

    // offered again later, the note is gone
    ASSERT_TRUE(flow->Press("decline"));
    bonusIsland->VendorOfferAction(Vendor::VendorType::Perk);
    Run(kFrame);
    EXPECT_FALSE(Shown("BonusOfferPerk/Panel/NotWatched"));
    EXPECT_TRUE(flow->allowBonusPerk);
}

}  // namespace
}  // namespace vd
