// The bonus stage's pieces on their own: who a vendor and the portal answer to, the vendors'
// idle talk, the landing, and the bots' zone-border sensor and the ring it feels.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "arena/BonusIsland.h"
#include "arena/BotController.h"
#include "arena/MatchTrace.h"
#include "arena/Portal.h"
#include "arena/ZoneBorder.h"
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

#include <glm/gtc/constants.hpp>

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
        o->SetTag(tag);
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

// A bot under a zone-border sensor, away from everything.
struct SensedBot {
    BotController* behaviour = nullptr;
    GameObject* object = nullptr;
};

TEST_F(BonusStageTest, TheZoneSensorTellsItsBotOnlyAboutTheRing) {
    ZoningBotController::Register(ZoningBotController::kTemplateName, 0.8f, 1.0f);
    enum class Border { RingPiece, TaggedCollider, HiddenRing };
    struct Case {
        const char* name;
        Border border;
        bool near;
    };
    for (const Case& c : {Case{"a piece of the ring", Border::RingPiece, true},
                          Case{"a collider tagged VoidBorder", Border::TaggedCollider, false},
                          Case{"a piece of a hidden ring", Border::HiddenRing, false}}) {
        SCOPED_TRACE(c.name);
        Build();
        GameObject* bot = world->Create("Bot");
        bot->transform().SetPosition(kAway);
        auto* behaviour = bot->AddComponent<BotController>();
        behaviour->enabled = false;  // only its flag is looked at
        GameObject* sensor = Templates::Instantiate(ZoningBotController::kTemplateName, &bot->transform());
        ASSERT_NE(sensor, nullptr);
        EXPECT_EQ(sensor->GetComponent<ZoningBotController>()->Bot(), behaviour);

        const glm::vec3 size(4.0f, 4.0f, 1.0f);
        if (c.border == Border::TaggedCollider) {
            GameObject* border = world->Create("Border");
            border->SetTag(ZoningBotController::kBorderTag);
            border->AddComponent<BoxCollider>()->size = size;
        } else {
            GameObject* ring = world->Create("VoidBorder");
            GameObject* piece = world->Create("VoidBorder_0", &ring->transform());
            ring->AddComponent<ZoneBorder>()->AddPiece(*piece, size);
            if (c.border == Border::HiddenRing) ring->SetActive(false);
        }
        Run(0.2f);
        EXPECT_FALSE(behaviour->isNearVoidZone) << "far from the border";
        MoveTo(*bot, glm::vec3(0.0f, 0.0f, 1.0f));
        EXPECT_EQ(behaviour->isNearVoidZone, c.near);
        // it keeps reporting while the touch lasts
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
    GameObject* ring = world->Create("VoidBorder");
    ring->AddComponent<ZoneBorder>()->AddPiece(*world->Create("VoidBorder_0", &ring->transform()), glm::vec3(1.0f));
    Run(0.2f);  // no crash, nothing to tell
}

// Heard by a physics trigger: whether it touched a solid collider in the last fixed step.
class ContactLog final : public Component {
public:
    int lastStep = -1;
    int step = 0;
    void FixedUpdate() override { ++step; }
    void OnTriggerEnter(Collider&) override { lastStep = step; }
    void OnTriggerStay(Collider&) override { lastStep = step; }
};

// The ring's test gives what the physics step's trigger contacts gave when the ring's pieces
// were solid box colliders and the sensor a trigger ball: the same ring (turned, shrunk to a
// zone scale, its pieces turned along it) is built twice, once as colliders in a world of its
// own, and a sensor ball is walked across its edge in steps finer than the contact tolerance's
// neighbourhood, at several heights.
TEST_F(BonusStageTest, TheRingIsFeltWhereTriggerContactsWithItsPiecesWere) {
    World physical;
    const auto build = [](World& w, bool asRing) {
        GameObject* zone = w.Create("SafeZone");
        zone->transform().SetLocalPosition(glm::vec3(1.5f, 0.0f, -2.0f));
        zone->transform().SetLocalRotation(glm::angleAxis(0.3f, glm::vec3(0.0f, 1.0f, 0.0f)));
        zone->transform().SetLocalScale(glm::vec3(0.37f, 1.0f, 0.37f));
        GameObject* border = w.Create("VoidBorder", &zone->transform());
        ZoneBorder* ring = asRing ? border->AddComponent<ZoneBorder>() : nullptr;
        constexpr int kPieces = 12;
        constexpr float kRadius = 20.0f;
        for (int i = 0; i < kPieces; ++i) {
            const float angle = glm::two_pi<float>() * static_cast<float>(i) / kPieces;
            GameObject* piece = w.Create("VoidBorder_" + std::to_string(i), &border->transform());
            piece->transform().SetLocalPosition(glm::vec3(kRadius * std::cos(angle), 2.0f, kRadius * std::sin(angle)));
            piece->transform().SetLocalRotation(glm::angleAxis(-(angle + glm::half_pi<float>()), glm::vec3(0, 1, 0)));
            const glm::vec3 size(10.6f, 4.0f, 0.5f);
            if (ring) {
                ring->AddPiece(*piece, size);
            } else {
                piece->AddComponent<BoxCollider>()->size = size;
            }
        }
        return zone;
    };
    build(*world, true);
    build(physical, false);

    GameObject* bot = world->Create("Bot");
    auto* behaviour = bot->AddComponent<BotController>();
    behaviour->enabled = false;
    auto* sensor = world->Create("Sensor", &bot->transform())->AddComponent<ZoningBotController>();
    sensor->radius = 0.8f;
    sensor->center = glm::vec3(0.0f, 1.0f, 0.0f);
    GameObject* twinBot = physical.Create("Bot");
    GameObject* twin = physical.Create("Sensor", &twinBot->transform());
    auto* ball = twin->AddComponent<SphereCollider>();
    ball->isTrigger = true;
    ball->radius = 0.8f;
    ball->center = glm::vec3(0.0f, 1.0f, 0.0f);
    auto* log = twin->AddComponent<ContactLog>();

    const glm::vec3 centre(1.5f, 0.0f, -2.0f);
    int touches = 0;
    int misses = 0;
    // heights: the ball grazing the pieces' foot, halfway up, over their top within the touch
    // tolerance, and clear above them
    for (const float height : {-1.9f, 0.0f, 3.80005f, 4.1f}) {
        for (const float angle : {0.0f, 0.26f, 1.1f, 2.9f}) {
            const glm::vec3 out(std::cos(angle), 0.0f, std::sin(angle));
            for (float r = 5.0f; r < 9.5f; r += 0.0137f) {
                const glm::vec3 at = centre + r * out + glm::vec3(0.0f, height, 0.0f);
                bot->transform().SetPosition(at);
                twinBot->transform().SetPosition(at);
                behaviour->isNearVoidZone = false;
                world->Frame(Time::kFixedDeltaTime);
                physical.Frame(Time::kFixedDeltaTime);
                const bool contact = log->lastStep == log->step;
                ASSERT_EQ(behaviour->isNearVoidZone, contact) << "at radius " << r << ", angle " << angle << ", height " << height;
                ++(contact ? touches : misses);
            }
        }
    }
    // the walk crossed the ring both ways at the heights where it could
    EXPECT_GT(touches, 100);
    EXPECT_GT(misses, 100);
}

}  // namespace
}  // namespace vd::testing
