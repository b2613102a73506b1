// The collision world keeps what it knows of each collider between queries. These tests edit a
// scene at random (fields, setters, parents, activity, sizes, destruction) and check every
// query against an answer worked out from scratch over all colliders.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/norm.hpp>

#include "engine/Layers.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/ShapeOverlap.h"
#include "engine/physics/SphereCollider.h"

namespace vd {
namespace {

// BallAnswer hands this tolerance to ShapeOverlap::Test. It has to match the one the queries use,
// or pairs that barely touch would be reported by one side and not by the other.
constexpr float kTouch = 1e-4f;      // what the collision world counts as touching (metres)
constexpr float kRayClear = 0.01f;   // rays closer than this to grazing a ball are not judged
constexpr float kRayDistance = 2e-3f;
// Balls get a layer of their own so that CheckRay can mask out capsules and boxes, for which it
// works out no answer.
constexpr int kBallLayer = Layers::Character;
constexpr int kOtherLayer = Layers::Walls;

// Fixture holding one random scene that lives through all steps of a test. The helpers draw from
// one seeded generator, so adding, dropping or reordering a draw changes the scenes and queries
// that come after it.
class PhysicsSyncTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        // Parents come first: MakeCollider may call Parent, and Pick on an empty list would
        // compute 0 - 1 in size_t and allow indexes far out of range.
        for (int i = 0; i < kParents; ++i) parents.push_back(world.Create("parent" + std::to_string(i)));
        for (int i = 0; i < kColliders; ++i) colliders.push_back(MakeCollider());
    }

    // The running number picks the shape, so the 40 starting colliders are 14 balls, 13 capsules
    // and 13 boxes. Replacements carry on counting: number 40 is a capsule (40 % 3 = 1), 41 a box.
    Collider* MakeCollider() {
        const int n = made++;
        GameObject* o = world.Create("c" + std::to_string(n));
        if (Chance(0.4f)) o->transform().SetParent(&Parent().transform(), false);
        o->transform().SetLocalPosition(Spot());
        Collider* c = nullptr;
        switch (n % 3) {
            case 0: {
                auto* s = o->AddComponent<SphereCollider>();
                s->radius = Size();
                c = s;
                o->layer = kBallLayer;
                break;
            }
            case 1: {
                auto* s = o->AddComponent<CapsuleCollider>();
                s->radius = 0.5f * Size();
                s->height = 3.0f * Size();
                c = s;
                o->layer = kOtherLayer;
                break;
            }
            default: {
                auto* s = o->AddComponent<BoxCollider>();
                s->size = {Size(), Size(), Size()};
                o->transform().SetLocalRotation(glm::angleAxis(Value(), glm::vec3(0, 1, 0)));
                c = s;
                o->layer = kOtherLayer;
                break;
            }
        }
        c->isTrigger = Chance(0.2f);
        return c;
    }

    // One random change to the scene.
    void Edit() {
        // Several edits make no setter call on the collider or its object: cases 2, 3 and 6 change
        // a parent, while enabled, radius and size.z are plain field writes. The queries have to
        // notice these changes all the same.
        Collider* c = colliders[Pick(colliders.size())];
        Transform& t = c->transform();
        switch (Pick(9)) {
            case 0: t.SetLocalPosition(Spot()); break;
            case 1: t.SetLocalPosition(t.localPosition() + glm::vec3(Value(), 0.0f, 0.0f)); break;
            case 2: Parent().transform().SetLocalPosition(Spot()); break;
            case 3: Parent().transform().SetLocalRotation(glm::angleAxis(Value(), glm::vec3(0, 1, 0))); break;
            case 4: c->enabled = !c->enabled; break;
            case 5: c->gameObject().SetActive(!c->gameObject().activeSelf()); break;
            case 6: {
                GameObject& p = Parent();
                p.SetActive(!p.activeSelf());
                break;
            }
            case 7: t.SetParent(Chance(0.5f) ? &Parent().transform() : nullptr, Chance(0.5f)); break;
            default:
                if (auto* s = dynamic_cast<SphereCollider*>(c)) {
                    s->radius = Size();
                } else if (auto* b = dynamic_cast<BoxCollider*>(c)) {
                    b->size.z = Size();
                } else {
                    world.DestroyImmediate(&c->gameObject());
                    // The slot is refilled in the same statement, so the list keeps its length and
                    // holds no destroyed collider when the next check walks it. The search
                    // compares pointers and does not read the destroyed object.
                    colliders[static_cast<size_t>(std::find(colliders.begin(), colliders.end(), c) - colliders.begin())] =
                        MakeCollider();
                }
                break;
        }
    }

    // The colliders a ball query should report, worked out from every collider's shape now.
    std::vector<Collider*> BallAnswer(const glm::vec3& at, float radius, LayerMask mask, QueryTriggerInteraction rule) {
        ColliderGeometry q;
        q.center = at;
        q.radius = radius;
        std::vector<Collider*> out;
        for (Collider* c : colliders) {
            if (!c->isLive() || (Layers::MaskOf(c->gameObject().layer) & mask) == 0) continue;
            if (c->isTrigger && rule == QueryTriggerInteraction::Ignore) continue;
            if (*ShapeOverlap::Test(q, c->geometry(), kTouch)) out.push_back(c);
        }
        // EXPECT_EQ compares element by element, so the query must return creation order too. The
        // list itself loses that order once Edit puts a new collider into an old slot.
        std::sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->creationOrder() < b->creationOrder(); });
        return out;
    }

    void CheckBallQueries(int step) {
        for (int i = 0; i < kQueriesPerStep; ++i) {
            const glm::vec3 at = Spot();
            const float radius = 2.0f * Size();
            const LayerMask mask = Chance(0.5f) ? Layers::kAll : Layers::MaskOf(kBallLayer);
            const auto rule = Chance(0.5f) ? QueryTriggerInteraction::Collide : QueryTriggerInteraction::Ignore;
            EXPECT_EQ(Physics::OverlapSphere(at, radius, mask, rule), BallAnswer(at, radius, mask, rule)) << "step " << step;
        }
    }

    // A ray against the balls only: every ball it clearly crosses, none it clearly misses.
    void CheckRay(int step) {
        const glm::vec3 from = Spot();
        const glm::vec3 dir = glm::normalize(glm::vec3(Value(), 0.2f * Value(), Value()) + glm::vec3(0.01f));
        const float length = kArena;
        // No trigger rule is passed, and the expectation below does not look at isTrigger, so
        // trigger balls must be hit like solid ones.
        const auto hits = Physics::RaycastAll(from, dir, length, Layers::MaskOf(kBallLayer));
        for (Collider* c : colliders) {
            auto* ball = dynamic_cast<SphereCollider*>(c);
            if (!ball) continue;
            const ColliderGeometry g = c->geometry();
            // Distance along the ray to the point nearest the ball's centre; miss is the gap that
            // remains there, by Pythagoras. A centre 5 ahead and 0.6 aside has squared distance
            // 25.36, so miss = sqrt(25.36 - 25) = 0.6. The max catches a tiny negative left by
            // rounding.
            const float along = glm::dot(g.center - from, dir);
            const float miss = std::sqrt(std::max(glm::length2(g.center - from) - along * along, 0.0f));
            const bool inside = glm::length(g.center - from) < g.radius + kRayClear;
            const bool ends = along + g.radius > length - kRayClear;
            if (inside || ends || std::abs(miss - g.radius) < kRayClear) continue;  // too close to call
            const bool crosses = c->isLive() && along > 0.0f && miss < g.radius;
            const auto hit = std::find_if(hits.begin(), hits.end(), [&](const RaycastHit& h) { return h.collider == c; });
            // A failed ASSERT returns from CheckRay at once, so hit is not dereferenced below when
            // it equals end().
            ASSERT_EQ(hit != hits.end(), crosses) << "step " << step << " " << c->gameObject().name;
            if (crosses) {
                // The near surface lies half a chord before the nearest point: with along 5, miss
                // 0.6 and radius 1 the hit is at 5 - 0.8 = 4.2.
                EXPECT_NEAR(hit->distance, along - std::sqrt(g.radius * g.radius - miss * miss), kRayDistance);
            }
        }
    }

    bool Chance(float p) { return std::uniform_real_distribution<float>(0.0f, 1.0f)(rng) < p; }
    size_t Pick(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng); }
    float Value() { return std::uniform_real_distribution<float>(-2.0f, 2.0f)(rng); }
    float Size() { return std::uniform_real_distribution<float>(0.3f, 2.0f)(rng); }
    glm::vec3 Spot() {
        std::uniform_real_distribution<float> d(-kArena / 2, kArena / 2);
        return {d(rng), 0.5f * Value(), d(rng)};
    }
    GameObject& Parent() { return *parents[Pick(parents.size())]; }

    static constexpr int kParents = 4;
    static constexpr int kColliders = 40;
    static constexpr int kQueriesPerStep = 4;
    static constexpr float kArena = 20.0f;  // metres across
    World world;
    std::mt19937 rng{12345u};
    std::vector<GameObject*> parents;
    std::vector<Collider*> colliders;
    int made = 0;
};

TEST_F(PhysicsSyncTest, QueriesMatchAFreshLookAtEveryColliderThroughRandomEdits) {
    constexpr int kSteps = 400;
    for (int step = 0; step < kSteps; ++step) {
        Edit();
        if (step % 7 == 0) Edit();  // sometimes two edits between queries
        CheckBallQueries(step);
        CheckRay(step);
        // Stops at the first bad step; the scene carries over, so later steps would only pile up
        // more reports.
        if (HasFailure()) return;
    }
}

TEST_F(PhysicsSyncTest, CollidersOnInactiveObjectsComeBackWithTheirObject) {
    GameObject* holder = world.Create("holder");
    auto* ball = world.Create("ball", &holder->transform())->AddComponent<SphereCollider>();
    const auto found = [&] {
        const auto hits = Physics::OverlapSphere(ball->transform().position(), 0.1f);
        return std::find(hits.begin(), hits.end(), ball) != hits.end();
    };
    EXPECT_TRUE(found());
    holder->SetActive(false);
    EXPECT_FALSE(found());
    // Nothing may be reported yet, but the new place has to count once the ball is live again:
    // after the unparenting below, found queries around the new position.
    ball->transform().SetLocalPosition({3, 0, 3});  // moved while resting
    EXPECT_FALSE(found());
    ball->transform().SetParent(nullptr);  // out from under the inactive holder
    EXPECT_TRUE(found());
    ball->transform().SetParent(&holder->transform());
    EXPECT_FALSE(found());
    holder->SetActive(true);
    EXPECT_TRUE(found());
}

}  // namespace
}  // namespace vd
