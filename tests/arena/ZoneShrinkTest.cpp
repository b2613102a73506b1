// The safe zone on its own: how it shrinks, stops, hides and reports, and what its content
// file may say.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "arena/MatchTrace.h"
#include "arena/ZoneContent.h"
#include "arena/Zoning.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/physics/BoxCollider.h"

namespace vd::testing {
namespace {

constexpr float kFrame = 1.0f / 60.0f;  // seconds per frame
constexpr float kRadius = 20.0f;        // metres: the safe radius at full scale

class ZoneRecorder final : public MatchTrace {
public:
    std::vector<float> activations;
    std::vector<std::pair<double, float>> scales;  // game time, scale
    void ZoneActivate(float scale) override { activations.push_back(scale); }
    void ZoneScale(float scale) override { scales.emplace_back(Time::timeAsDouble(), scale); }
};

class ZoneShrinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        Build();
        MatchTrace::Install(&trace);
    }
    void TearDown() override {
        MatchTrace::Install(nullptr);
        world.reset();
        Time::Reset();
    }

    // A fresh world holding the zone: the "Zoning" object and its "SafeZone" with the collider.
    void Build() {
        world.reset();
        Time::Reset();
        world = std::make_unique<World>();
        GameObject* object = world->Create("Zoning");
        GameObject* area = world->Create("SafeZone", &object->transform());
        auto* collider = area->AddComponent<BoxCollider>();
        collider->isTrigger = true;
        collider->enabled = false;  // only its bounds are read
        collider->size = glm::vec3(2.0f * kRadius, 4.0f, 2.0f * kRadius);
        zone = object->AddComponent<Zoning>();
        zone->safeZone = area;
        zone->safeCollider = collider;
        safeArea = area;
    }

    void Run(float seconds) {
        const int frames = static_cast<int>(std::lround(seconds / kFrame));
        for (int i = 0; i < frames; ++i) world->Frame(kFrame);
    }
    // Seconds of shrinking until the scale first falls to `scale` or below (a cap of 60 s).
    float SecondsUntil(float scale) {
        for (int frame = 1; frame <= 3600; ++frame) {
            world->Frame(kFrame);
            if (zone->scale <= scale + 1e-5f) return static_cast<float>(frame) * kFrame;
        }
        return -1.0f;
    }
    float SafeRadius() const { return zone->SafeCollider()->bounds().extents.x; }

    ZoneRecorder trace;
    std::unique_ptr<World> world;
    Zoning* zone = nullptr;
    GameObject* safeArea = nullptr;
};

TEST_F(ZoneShrinkTest, ShrinksOnlyOnceActivatedAtTheFastRateAboveStartScaleThenAtItsSpeed) {
    struct Case {
        float startScale;
        std::vector<std::pair<float, float>> stages;  // scale reached, seconds after activation
    };
    const std::vector<Case> cases = {
        {1.0f, {{0.15f, 34.0f}}},              // 0.85 at 0.025 per second
        {0.5f, {{0.5f, 5.0f}, {0.15f, 19.0f}}},  // 0.5 at 0.1 in 5 s, then 0.35 at 0.025 in 14 s
    };
    // The frame that crosses startScale still runs at the fast rate, which may bring the end
    // forward by up to four frames' worth of the slow rate.
    constexpr float kTolerance = 4.0f * kFrame;
    for (const Case& c : cases) {
        SCOPED_TRACE("startScale " + std::to_string(c.startScale));
        Build();
        zone->startScale = c.startScale;
        Run(3.0f);
        EXPECT_EQ(zone->scale, 1.0f) << "an inactive zone keeps its size";
        zone->Activate();
        float elapsed = 0.0f;
        for (const auto& [scale, seconds] : c.stages) {
            elapsed += SecondsUntil(scale);
            EXPECT_NEAR(elapsed, seconds, kTolerance) << "to scale " << scale;
        }
        Run(10.0f);
        EXPECT_FLOAT_EQ(zone->scale, zone->endScale) << "it rests at its smallest scale";
        EXPECT_EQ(safeArea->transform().localScale(), glm::vec3(zone->endScale, 1.0f, zone->endScale));
        EXPECT_NEAR(SafeRadius(), kRadius * zone->endScale, 1e-3f) << "the safe collider shrinks with the area";
    }
}

TEST_F(ZoneShrinkTest, StopFreezesTheScaleAndHideTakesTheWholeZoneAway) {
    zone->Activate();
    Run(4.0f);
    zone->Stop();
    const float frozen = zone->scale;
    EXPECT_NEAR(frozen, 0.9f, 0.01f);
    Run(5.0f);
    EXPECT_EQ(zone->scale, frozen);
    EXPECT_NEAR(SafeRadius(), kRadius * frozen, 1e-3f);

    zone->Hide();
    EXPECT_FALSE(zone->gameObject().activeSelf());
    EXPECT_FALSE(safeArea->activeInHierarchy());
}

// The radius every fighter's zone test reads is kept between frames, and is always exactly what
// the safe collider's bounds give: while the zone shrinks, after the collider's size is edited,
// with another collider, and none without one.
TEST_F(ZoneShrinkTest, TheSafeRadiusIsAlwaysTheSafeCollidersHalfWidthNow) {
    const auto exact = [this] { return zone->SafeCollider()->bounds().extents.x; };
    zone->Activate();
    for (int frame = 0; frame < 30; ++frame) {
        world->Frame(kFrame);
        ASSERT_EQ(zone->SafeRadius(), exact());
        ASSERT_EQ(zone->SafeRadius(), exact()) << "asked twice in a frame";
    }
    auto* box = static_cast<BoxCollider*>(zone->SafeCollider());
    box->size.x *= 0.5f;
    EXPECT_EQ(zone->SafeRadius(), exact());
    GameObject* other = world->Create("OtherZone", &zone->transform());
    auto* otherBox = other->AddComponent<BoxCollider>();
    otherBox->size = glm::vec3(3.0f);
    zone->safeCollider = otherBox;
    EXPECT_EQ(zone->SafeRadius(), 1.5f);
    zone->safeCollider = nullptr;
    EXPECT_FALSE(zone->SafeRadius().has_value());
}

TEST_F(ZoneShrinkTest, ReportsItsActivationAndItsScaleOnceASecondUntilItRests) {
    zone->startScale = 0.5f;
    zone->Activate();
    Run(25.0f);
    EXPECT_EQ(trace.activations, std::vector<float>{1.0f});
    // 19 seconds of shrinking: one report per second, the last one at the smallest scale
    ASSERT_EQ(trace.scales.size(), 19u);
    for (size_t i = 0; i < trace.scales.size(); ++i) {
        EXPECT_NEAR(trace.scales[i].first, static_cast<double>(i + 1), 2.0 * kFrame) << "report " << i;
    }
    EXPECT_NEAR(trace.scales[4].second, 0.5f, 0.01f);
    EXPECT_FLOAT_EQ(trace.scales.back().second, 0.15f);
}

TEST_F(ZoneShrinkTest, AContentEndScaleOutsideZeroToOneNeverLetsTheScaleLeaveIt) {
    for (const float endScale : {-0.5f, 2.0f}) {
        zone->endScale = endScale;
        const float next = zone->NextScale(0.01f, 1.0f);
        EXPECT_GE(next, 0.0f);
        EXPECT_LE(next, Zoning::kFullScale);
    }
}

TEST(ZoneContentTest, ReadsTheSharedShrinkingWithPerSceneOverridesAndRejectsBrokenEntries) {
    const nlohmann::json doc = nlohmann::json::parse(R"({
        "zoning": {"speed": 0.05, "startScale": 0.9, "endScale": 0.2},
        "arenas": {
            "Arena_2_3": {"startScale": 0.5},
            "Arena_4_1": {"startScale": 0.1, "endScale": 0.3},
            "Arena_4_2": {"speed": -1}
        },
        "sensor": {"template": "Sensor", "radius": 1.5, "height": 0.5},
        "offers": {"perk": {"placement": "p"}, "watch": "w"}
    })");
    const ZoneContent c = ZoneContent::Read(doc);
    EXPECT_FLOAT_EQ(c.ZoningFor("Arena_1_1").speed, 0.05f);
    EXPECT_FLOAT_EQ(c.ZoningFor("Arena_1_1").startScale, 0.9f);
    const ZoneContent::Shrinking& overridden = c.ZoningFor("Arena_2_3");
    EXPECT_FLOAT_EQ(overridden.startScale, 0.5f);
    EXPECT_FLOAT_EQ(overridden.speed, 0.05f) << "an override changes only what it names";
    EXPECT_FLOAT_EQ(overridden.endScale, 0.2f);
    EXPECT_FLOAT_EQ(c.ZoningFor("Arena_4_1").startScale, 0.9f) << "endScale above startScale is refused";
    EXPECT_FLOAT_EQ(c.ZoningFor("Arena_4_2").speed, 0.05f) << "a negative speed is refused";
    ASSERT_EQ(c.errors.size(), 2u);
    EXPECT_NE(c.errors[0].find("Arena_4_1"), std::string::npos) << c.errors[0];
    EXPECT_NE(c.errors[1].find("Arena_4_2"), std::string::npos) << c.errors[1];
    EXPECT_EQ(c.sensorTemplate, "Sensor");
    EXPECT_FLOAT_EQ(c.sensorRadius, 1.5f);
    EXPECT_EQ(c.OfferFor(Vendor::VendorType::Perk).placement, "p");
    EXPECT_EQ(c.OfferFor(Vendor::VendorType::Heal).placement, "bonus_heal") << "defaults stay";
    EXPECT_EQ(c.watchKey, "w");
}

TEST(ZoneContentTest, TheShippedFileIsSoundAndKeepsTheUsualZoneAndItsPlacements) {
    const ZoneContent& c = ZoneContent::Instance();
    EXPECT_TRUE(c.errors.empty()) << c.errors.front();
    EXPECT_FLOAT_EQ(c.zoning.speed, 0.025f);
    EXPECT_FLOAT_EQ(c.zoning.startScale, 1.0f);
    EXPECT_FLOAT_EQ(c.zoning.endScale, 0.15f);
    EXPECT_EQ(c.perkOffer.placement, "bonus_perk");
    EXPECT_EQ(c.healOffer.placement, "bonus_heal");
}

}  // namespace
}  // namespace vd::testing
