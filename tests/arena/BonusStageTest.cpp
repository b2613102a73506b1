// The bonus stage's pieces on their own: who a vendor and the portal answer to, the vendors'
// idle talk, the landing, and the bots' zone-border sensor.

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "arena/BonusIsland.h"
#include "arena/BotController.h"
#include "arena/MatchTrace.h"
#include "arena/Portal.h"
#include "arena/ZoningBotController.h"
#include "combat/Vendor.h"
#include "engine/GameObject.h"
#include "engine/Templates.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/animation/AnimationLibrary.h"
#include "engine/animation/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"

namespace vd::testing {
namespace {

constexpr float kFrame = 1.0f / 60.0f;           // seconds per frame
const glm::vec3 kAway(0.0f, 0.0f, 50.0f);        // metres: far from every trigger
const glm::vec3 kAtTrigger(0.0f, 0.0f, 0.0f);    // the triggers stand at the origin

class StageRecorder final : public MatchTrace {
public:
    int portals = 0;
    void Portal(const Player&) override { ++portals; }
};

class BonusStageTest : public ::testing::Test {
protected:
    void SetUp() override {
        Build();
        MatchTrace::Install(&trace);
    }
    // A fresh world holding only the bonus stage, whose callbacks note what they are asked.
    void Build() {
        world.reset();
        Time::Reset();
        offers.clear();
        nextStages = 0;
        world = std::make_unique<World>();
        island = world->Create("BonusStage")->AddComponent<BonusIsland>();
        island->VendorOfferAction = [this](Vendor::VendorType type) { offers.push_back(type); };
        island->NextStageAction = [this] { ++nextStages; };
    }
    void TearDown() override {
        MatchTrace::Install(nullptr);
        world.reset();
        Time::Reset();
    }

    // A trigger ball at the origin under the island, carrying component T.
    template <typename T>
    T* TriggerWith(const char* name) {
        GameObject* o = world->Create(name, &island->transform());
        auto* ball = o->AddComponent<SphereCollider>();
        ball->isTrigger = true;
        ball->radius = 1.5f;
        return o->AddComponent<T>();
    }
    // A solid fighter-sized body with the given tag, standing away from the triggers.
    GameObject* Visitor(const char* tag) {
        GameObject* o = world->Create(std::string(tag) + "Body");
        o->tag = tag;
        o->transform().SetPosition(kAway);
        o->AddComponent<CapsuleCollider>();
        return o;
    }
    void MoveTo(GameObject& o, const glm::vec3& p) {
        o.transform().SetPosition(p);
        Run(3.0f * Time::kFixedDeltaTime);
    }
    void Run(float seconds) {
        const int frames = static_cast<int>(seconds / kFrame + 0.5f);
        for (int i = 0; i < std::max(frames, 1); ++i) world->Frame(kFrame);
    }

    StageRecorder trace;
    std::unique_ptr<World> world;
    BonusIsland* island = nullptr;
    std::vector<Vendor::VendorType> offers;
    int nextStages = 0;
};

TEST_F(BonusStageTest, OnlyThePlayersFighterStepsUpToAVendorOrIntoThePortal) {
    struct Case {
        const char* tag;
        bool counts;
    };
    for (const Case& c : {Case{"Player", true}, Case{"Bot", false}, Case{"Untagged", false}}) {
        SCOPED_TRACE(c.tag);
        Build();
        auto* vendor = TriggerWith<Vendor>("HealVendor");
        vendor->type = Vendor::VendorType::Heal;
        vendor->bonusIsland = island;
        GameObject* visitor = Visitor(c.tag);
        MoveTo(*visitor, kAtTrigger);
        Run(1.0f);  // standing there is no new visit
        EXPECT_EQ(offers.size(), c.counts ? 1u : 0u);
        if (c.counts) {
            EXPECT_EQ(offers.front(), Vendor::VendorType::Heal);
        }
        MoveTo(*visitor, kAway);
        MoveTo(*visitor, kAtTrigger);  // walking up again offers again
        EXPECT_EQ(offers.size(), c.counts ? 2u : 0u);

        world->Destroy(&vendor->gameObject());
        Run(kFrame);
        MoveTo(*visitor, kAway);
        auto* portal = TriggerWith<Portal>("Portal");
        portal->bonusIsland = island;
        MoveTo(*visitor, kAtTrigger);
        EXPECT_EQ(nextStages, c.counts ? 1 : 0);
    }
}

TEST_F(BonusStageTest, AVendorOrPortalWithoutItsStageOrCallbackDoesNothing) {
    auto* loneVendor = TriggerWith<Vendor>("Vendor");  // no bonus stage set
    auto* lonePortal = TriggerWith<Portal>("Portal");
    GameObject* player = Visitor("Player");
    MoveTo(*player, kAtTrigger);
    EXPECT_TRUE(offers.empty());
    EXPECT_EQ(nextStages, 0);

    loneVendor->bonusIsland = island;
    lonePortal->bonusIsland = island;
    island->VendorOfferAction = nullptr;
    island->NextStageAction = nullptr;
    MoveTo(*player, kAway);
    MoveTo(*player, kAtTrigger);  // callbacks unset: skipped
    EXPECT_EQ(trace.portals, 0) << "no portal report without a next stage to go to";
}

TEST_F(BonusStageTest, AVendorTalksALineFromZeroToEightAtMostEverySecondForItsWholeLife) {
    auto* vendor = TriggerWith<Vendor>("PerkVendor");
    auto set = AnimationLibrary::Instance().Get("Vendor");
    ASSERT_NE(set, nullptr) << "the vendor animation set ships with the game";
    vendor->animator = vendor->gameObject().AddComponent<Animator>(set);
    std::set<int> lines;
    int changes = 0;
    int last = -1;
    for (int frame = 0; frame < 60 * 30; ++frame) {
        world->Frame(kFrame);
        const int line = vendor->animator->GetInteger(Vendor::kTalkParameter);
        ASSERT_GE(line, 0);
        ASSERT_LT(line, Vendor::kTalkLines);
        lines.insert(line);
        if (line != last) ++changes;
        last = line;
    }
    // a new line every half second on average: far more than 30 changes would show a loop
    // without its pause, far fewer one that stopped
    EXPECT_GE(changes, 30);
    EXPECT_LE(changes, 120);
    EXPECT_GE(lines.size(), 7u) << "over 30 s nearly every line comes up";
}

TEST_F(BonusStageTest, TheLandingPointIsTheSpawnOrElseTheStageItself) {
    EXPECT_EQ(island->Spawn(), island->transform().position()) << "without a spawn point: the stage itself";
    GameObject* spawn = world->Create("Spawn", &island->transform());
    spawn->transform().SetPosition(glm::vec3(3.0f, 0.0f, 30.0f));
    island->spawn = spawn;
    EXPECT_EQ(island->Spawn(), glm::vec3(3.0f, 0.0f, 30.0f));
}

TEST_F(BonusStageTest, TheZoneSensorTellsItsBotOnlyAboutTheVoidBorder) {
    ZoningBotController::Register(ZoningBotController::kTemplateName, 0.8f, 1.0f);
    struct Case {
        const char* tag;
        bool near;
    };
    for (const Case& c : {Case{ZoningBotController::kBorderTag, true}, Case{"Walls", false}}) {
        SCOPED_TRACE(c.tag);
        Build();
        GameObject* bot = world->Create("Bot");
        bot->transform().SetPosition(kAway);
        auto* behaviour = bot->AddComponent<BotController>();
        behaviour->enabled = false;  // only its flag is looked at
        GameObject* sensor = Templates::Instantiate(ZoningBotController::kTemplateName, &bot->transform());
        ASSERT_NE(sensor, nullptr);
        EXPECT_EQ(sensor->GetComponent<ZoningBotController>()->Bot(), behaviour);

        GameObject* border = world->Create("Border");
        border->tag = c.tag;
        border->AddComponent<BoxCollider>()->size = glm::vec3(4.0f, 4.0f, 1.0f);
        Run(0.2f);
        EXPECT_FALSE(behaviour->isNearVoidZone) << "far from the border";
        MoveTo(*bot, glm::vec3(0.0f, 0.0f, 1.0f));
        EXPECT_EQ(behaviour->isNearVoidZone, c.near);
        // it keeps reporting while the contact lasts
        behaviour->isNearVoidZone = false;
        Run(3.0f * Time::kFixedDeltaTime);
        EXPECT_EQ(behaviour->isNearVoidZone, c.near);
    }
}

TEST_F(BonusStageTest, ASensorWithoutABotUnderItTouchesTheBorderHarmlessly) {
    ZoningBotController::Register(ZoningBotController::kTemplateName, 0.8f, 1.0f);
    GameObject* sensor = Templates::Instantiate(ZoningBotController::kTemplateName);
    ASSERT_NE(sensor, nullptr);
    EXPECT_EQ(sensor->GetComponent<ZoningBotController>()->Bot(), nullptr);
    GameObject* border = world->Create("Border");
    border->tag = ZoningBotController::kBorderTag;
    border->AddComponent<BoxCollider>();
    Run(0.2f);  // no crash, nothing to tell
}

}  // namespace
}  // namespace vd::testing
