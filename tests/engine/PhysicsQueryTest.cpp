/*
 * Checks the physics queries against small scenes with hand-worked distances: overlaps, rays,
 * bounds, closest points and segment distances. Fixture helpers create an object with one collider
 * in a World, and the tests then query through the static Physics calls or PhysicsWorld and
 * compare the names of the objects found. The queries run without stepping a frame, so moves,
 * resizes and switching off must show at once. Result order is part of what is checked: overlaps
 * come in creation order, rays by distance and then creation order. Adding or reordering objects
 * in a scene therefore changes the expected lists.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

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

constexpr float kEps = 1e-3f;

// Compares component by component, so a failure shows which axis is off.
void ExpectNear(const glm::vec3& got, const glm::vec3& want, float eps = kEps) {
    EXPECT_NEAR(got.x, want.x, eps);
    EXPECT_NEAR(got.y, want.y, eps);
    EXPECT_NEAR(got.z, want.z, eps);
}

// A positive quarter turn takes +z to +x; the parent and child test relies on that direction.
glm::quat Yaw(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)); }

class PhysicsQueryTest : public ::testing::Test {
protected:
    void SetUp() override { Time::Reset(); }

    // Creates a named object on a layer and gives it a collider of type C. The name is what the
    // tests compare, and objects are numbered by nothing but the order of these calls, which sets
    // the order of results.
    template <typename C>
    C* Make(const std::string& name, const glm::vec3& position, int layer = Layers::Character) {
        GameObject* o = world.Create(name);
        o->layer = layer;
        o->transform().SetLocalPosition(position);
        return o->AddComponent<C>();
    }
    // Sets the radius after the component is added, so queries have to read the collider's current
    // size.
    SphereCollider* Sphere(const std::string& name, const glm::vec3& position, float radius,
                           int layer = Layers::Character) {
        auto* c = Make<SphereCollider>(name, position, layer);
        c->radius = radius;
        return c;
    }
    // Boxes go on the Walls layer unless told otherwise, while spheres go on Character; tests with
    // a layer mask depend on that difference.
    BoxCollider* Box(const std::string& name, const glm::vec3& position, const glm::vec3& size, float yaw = 0.0f,
                     int layer = Layers::Walls) {
        auto* c = Make<BoxCollider>(name, position, layer);
        c->size = size;
        c->transform().SetLocalRotation(Yaw(yaw));
        return c;
    }

    // Keeps the order of the input, so comparing names also compares the order of results.
    // Duplicates would show up too.
    static std::vector<std::string> Names(const std::vector<Collider*>& colliders) {
        std::vector<std::string> out;
        for (const Collider* c : colliders) out.push_back(c->gameObject().name);
        return out;
    }
    static std::vector<std::string> Names(const std::vector<RaycastHit>& hits) {
        std::vector<std::string> out;
        for (const RaycastHit& h : hits) out.push_back(h.collider->gameObject().name);
        return out;
    }

    World world;
};

// The scene for the overlap table: made in the order far, box, ball, pill, turned.
class OverlapSceneTest : public PhysicsQueryTest {
protected:
    // Seen from the origin, the nearest surfaces are the pill at 1.3, the ball at 1.5 and the box
    // at 2.5. Creation order is nearly the reverse, so a result sorted by distance would be told
    // apart from one in creation order.
    void SetUp() override {
        PhysicsQueryTest::SetUp();
        Sphere("far", {10, 0, 0}, 0.5f);
        Box("box", {3, 0, 0}, {1, 1, 1});        // faces at x = 2.5 and 3.5
        Sphere("ball", {-2, 0, 0}, 0.5f);        // reaches x = -1.5
        auto* pill = Make<CapsuleCollider>("pill", {0, 0, 1.8f});  // caps at y = +-0.5, radius 0.5
        pill->height = 2.0f;
        Box("turned", {0, 0, -6}, {2, 2, 2}, 45.0f);  // corners on the axes at distance sqrt(2)
    }
};

TEST_F(OverlapSceneTest, SphereOverlapsAreNarrowPhaseAndInCreationOrder) {
    struct Case {
        const char* label;
        glm::vec3 center;
        float radius;
        std::vector<std::string> want;
    };
    // The pill's top cap is centred at y = 0.5, so with both radii a query of radius 1 reaches it
    // within 1.5: from y = 1.9 the gap is 1.4, a hit, and from 2.1 it is 1.6, a miss. The turned
    // box has its corner at x = 1.414, and the query at 1.6 with radius 0.2 reaches in to 1.4.
    const Case cases[] = {
        {"reaches everything near, nearest last made first", {0, 0, 0}, 2.6f, {"box", "ball", "pill"}},
        {"short of the box face and the ball, past the pill's side", {0, 0, 0}, 1.45f, {"pill"}},
        {"touching a face counts", {2.0f, 0, 0}, 0.5f, {"box"}},
        {"inside the box", {3.1f, 0.2f, 0}, 0.01f, {"box"}},
        {"capsule cap from above", {0, 1.9f, 1.8f}, 1.0f, {"pill"}},
        {"capsule cap missed above", {0, 2.1f, 1.8f}, 1.0f, {}},
        // Inside the turned box's bounding box, yet clear of the box itself: its faces are
        // at distance 1 along the diagonals, the query reaches to 1.84 - 0.3.
        {"bounding box corner of a turned box", {1.3f, 0, -6 + 1.3f}, 0.3f, {}},
        {"corner of a turned box on the axis", {1.6f, 0, -6}, 0.2f, {"turned"}},
        {"nothing", {0, 0, 20}, 1.0f, {}},
    };
    // Radius 2.6 passes all three near surfaces (2.5, 1.5 and 1.3), while 1.45 passes just the
    // pill's.
    for (const Case& c : cases) {
        EXPECT_EQ(Names(Physics::OverlapSphere(c.center, c.radius)), c.want) << c.label;
    }
}

TEST_F(OverlapSceneTest, CapsuleOverlapReportsInCreationOrderNotAlongTheSegment) {
    // A long capsule along x through the box, the ball and the far sphere; the pill is 1.3 away.
    EXPECT_EQ(Names(Physics::OverlapCapsule({-12, 0, 0}, {12, 0, 0}, 0.6f)),
              (std::vector<std::string>{"far", "box", "ball"}));
    // The wider capsule now passes the pill's side at 1.3. The turned box, whose nearest corner is
    // about 4.6 from the axis, stays out.
    EXPECT_EQ(Names(Physics::OverlapCapsule({-12, 0, 0}, {12, 0, 0}, 1.6f)),
              (std::vector<std::string>{"far", "box", "ball", "pill"}));
    // A zero-length capsule is a ball.
    EXPECT_EQ(Names(Physics::OverlapCapsule({0, 0, 0}, {0, 0, 0}, 2.6f)),
              (std::vector<std::string>{"box", "ball", "pill"}));
}

TEST_F(PhysicsQueryTest, LayerMaskAndTriggerRuleFilterResults) {
    Sphere("fighter", {0, 0, 0}, 0.5f, Layers::Character);
    Box("wall", {1, 0, 0}, {1, 1, 1}, 0.0f, Layers::Walls);
    auto* chest = Sphere("chest", {0, 0, 1}, 0.5f, Layers::Chest);
    auto* rune = Sphere("rune", {0, 0, -1}, 0.5f, Layers::Trigger);
    rune->isTrigger = true;

    // Every object here is in reach of the query, so what is missing from a result was removed by
    // the mask or the trigger rule.
    EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, 1.0f, Layers::GetMask("Character", "Chest"))),
              (std::vector<std::string>{"fighter", "chest"}));
    EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, 1.0f, Layers::GetMask("Walls"))), (std::vector<std::string>{"wall"}));
    // With no mask and no trigger rule given, all layers are searched and triggers are reported.
    EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, 1.0f)), (std::vector<std::string>{"fighter", "wall", "chest", "rune"}));
    EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, 1.0f, Layers::kAll, QueryTriggerInteraction::Ignore)),
              (std::vector<std::string>{"fighter", "wall", "chest"}));
    // A mask of 0 selects no layer, so it finds nothing; it does not stand for all layers.
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, 1.0f, 0).empty());

    // The layer is read at query time.
    chest->gameObject().layer = Layers::Walls;
    EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, 1.0f, Layers::GetMask("Walls"))),
              (std::vector<std::string>{"wall", "chest"}));
}

// The four colliders share one place, so a missing name can come only from the object's state and
// not from its distance.
TEST_F(PhysicsQueryTest, SwitchedOffInactiveAndDestroyedCollidersAreNotReported) {
    auto* a = Sphere("a", {0, 0, 0}, 0.5f);
    auto* b = Sphere("b", {0, 0, 0}, 0.5f);
    auto* c = Sphere("c", {0, 0, 0}, 0.5f);
    GameObject* parent = world.Create("parent");
    auto* child = Sphere("child", {0, 0, 0}, 0.5f);
    child->transform().SetParent(&parent->transform());

    a->enabled = false;
    b->gameObject().SetActive(false);
    // A destroyed object drops out of queries at once, even though it is removed later.
    world.Destroy(&c->gameObject());  // still there until the end of the frame
    // The child is not touched itself; its parent being inactive is enough to hide it.
    parent->SetActive(false);
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, 1.0f).empty());

    a->enabled = true;
    b->gameObject().SetActive(true);
    parent->SetActive(true);
    // c is still missing before the end of the frame. The others return in creation order, so
    // switching off and on does not move them to the back.
    EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, 1.0f)), (std::vector<std::string>{"a", "b", "child"}));
    world.EndOfFrame();
    EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, 1.0f)), (std::vector<std::string>{"a", "b", "child"}));
    // The end of the frame removes c's collider for good, leaving a, b and child; the parent
    // object has no collider to count.
    EXPECT_EQ(PhysicsWorld::Of(world).colliderCount(), 3u);
}

TEST_F(PhysicsQueryTest, CollidersFollowTheirObjectsAndSizes) {
    auto* s = Sphere("s", {0, 0, 0}, 0.5f);
    GameObject* parent = world.Create("parent");
    auto* box = Box("box", {0, 0, 0}, {1, 1, 1});
    box->transform().SetParent(&parent->transform(), false);
    box->transform().SetLocalPosition({0, 0, 4});

    EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, 0.1f)), (std::vector<std::string>{"s"}));
    // No frame runs between the move and the queries: the old place must be empty and the new one
    // filled at once.
    s->transform().SetLocalPosition({5, 0, 0});
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, 0.1f).empty());
    EXPECT_EQ(Names(Physics::OverlapSphere({5, 0, 0}, 0.1f)), (std::vector<std::string>{"s"}));

    s->radius = 2.0f;
    // The ball now reaches from x = 3 to x = 7, which takes in 3.2. At the old radius it began at
    // 4.5.
    EXPECT_EQ(Names(Physics::OverlapSphere({3.2f, 0, 0}, 0.1f)), (std::vector<std::string>{"s"}));

    // Moving, turning and scaling the parent carries the child's box.
    parent->transform().SetLocalPosition({10, 0, 0});
    EXPECT_EQ(Names(Physics::OverlapSphere({10, 0, 4}, 0.1f)), (std::vector<std::string>{"box"}));
    parent->transform().SetLocalRotation(Yaw(90.0f));  // local +z now points along world +x
    EXPECT_EQ(Names(Physics::OverlapSphere({14, 0, 0}, 0.1f)), (std::vector<std::string>{"box"}));
    // The offset doubles from 4 to 8 and the box from 1 m to 2 m, so it covers x = 17 to 19. The
    // query at 18.9 would miss if the position scaled but the size did not, as the box would then
    // end at 18.5.
    parent->transform().SetLocalScale(glm::vec3(2.0f));  // child now at x = 18, 2 m wide
    EXPECT_EQ(Names(Physics::OverlapSphere({18.9f, 0, 0}, 0.05f)), (std::vector<std::string>{"box"}));
    EXPECT_TRUE(Physics::OverlapSphere({14, 0, 0}, 0.1f).empty());
}

TEST_F(PhysicsQueryTest, RaycastAllSortsByDistanceThenCreationOrder) {
    // The farthest box is made first, so creation order alone would give the wrong list.
    Box("six", {6, 0, 0}, {1, 1, 1});
    Box("two", {2, 0, 0}, {1, 1, 1});
    Sphere("tie-b", {4, 0, 0}, 0.5f, Layers::Walls);
    Sphere("tie-a", {4, 0, 0}, 0.5f, Layers::Walls);  // made later: reported after tie-b
    // Its edge comes no nearer to the ray than 1.5 m, so it must not appear.
    Sphere("aside", {4, 0, 2}, 0.5f, Layers::Walls);

    // The direction has length 2, yet distances are in metres along the ray: the first face, at x
    // = 1.5, is reported at 1.5 and not 0.75.
    const auto hits = Physics::RaycastAll({0, 0, 0}, {2, 0, 0}, 100.0f);  // direction need not be unit
    ASSERT_EQ(Names(hits), (std::vector<std::string>{"two", "tie-b", "tie-a", "six"}));
    const float want[] = {1.5f, 3.5f, 3.5f, 5.5f};
    for (size_t i = 0; i < hits.size(); ++i) {
        EXPECT_NEAR(hits[i].distance, want[i], kEps) << i;
        ExpectNear(hits[i].point, {want[i], 0, 0});
        ExpectNear(hits[i].normal, {-1, 0, 0});
    }

    // A limit of 3 m keeps the hit at 1.5 and cuts off the ones at 3.5.
    EXPECT_EQ(Names(Physics::RaycastAll({0, 0, 0}, {1, 0, 0}, 3.0f)), (std::vector<std::string>{"two"}));
    EXPECT_EQ(Names(Physics::RaycastAll({0, 0, 0}, {1, 0, 0}, 100.0f, Layers::GetMask("Character"))),
              std::vector<std::string>{});
    // A zero direction points nowhere and gives no hits rather than an error.
    EXPECT_TRUE(Physics::RaycastAll({0, 0, 0}, {0, 0, 0}, 100.0f).empty());

    RaycastHit nearest;
    // Coming from the other side, the nearest face is at x = 6.5, which is 3.5 m from x = 10, and
    // its normal points back along +x.
    ASSERT_TRUE(Physics::Raycast({10, 0, 0}, {-1, 0, 0}, 100.0f, nearest));
    EXPECT_EQ(nearest.collider->gameObject().name, "six");
    EXPECT_NEAR(nearest.distance, 3.5f, kEps);
    ExpectNear(nearest.normal, {1, 0, 0});
    EXPECT_FALSE(Physics::Raycast({10, 0, 0}, {1, 0, 0}, 100.0f, nearest));
}

// The ray starts at the centre of a 4 m box and leaves through its face at x = 2, but neither the
// start nor the way out counts as a hit.
TEST_F(PhysicsQueryTest, RayStartingInsideAColliderDoesNotReportIt) {
    Box("room", {0, 0, 0}, {4, 4, 4});
    Sphere("ball", {5, 0, 0}, 0.5f);
    EXPECT_EQ(Names(Physics::RaycastAll({0, 0, 0}, {1, 0, 0}, 100.0f)), (std::vector<std::string>{"ball"}));
}

TEST_F(PhysicsQueryTest, QueriesWithoutCollidersOrWorldReturnNothing) {
    // Asked before any collider has been made.
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, 1.0f).empty());
    EXPECT_TRUE(Physics::RaycastAll({0, 0, 0}, {1, 0, 0}, 10.0f).empty());
    Sphere("s", {0, 0, 0}, 0.5f);
    // A negative radius finds nothing, even with its centre inside a collider.
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, -1.0f).empty());
}

TEST_F(PhysicsQueryTest, BoundsAndClosestPointFollowShapeAndTransform) {
    auto* ball = Sphere("ball", {1, 2, 3}, 0.5f);
    // The radius becomes 0.5 x 3 = 1.5 on all axes: the shape stays a ball and is not stretched.
    ball->transform().SetLocalScale({1, 3, 2});  // the largest axis scales a ball's radius
    auto* pill = Make<CapsuleCollider>("pill", {0, 0, 0});
    pill->radius = 0.5f;
    // Height includes both caps. With the centre lifted by half of it, the pill runs from y = 0 to
    // y = 3.
    pill->height = 3.0f;
    pill->center = {0, 1.5f, 0};  // feet at the object's origin
    auto* turned = Box("turned", {0, 0, 10}, {2, 1, 4}, 90.0f);

    struct BoundsCase {
        const Collider* collider;
        glm::vec3 center;
        glm::vec3 extents;
    };
    // Extents are half sizes. The turned box is 2 x 1 x 4, so after a quarter turn it is 4 long in
    // x and 2 in z, which gives 2, 0.5 and 1.
    const BoundsCase bounds[] = {
        {ball, {1, 2, 3}, {1.5f, 1.5f, 1.5f}},
        {pill, {0, 1.5f, 0}, {0.5f, 1.5f, 0.5f}},
        {turned, {0, 0, 10}, {2.0f, 0.5f, 1.0f}},  // turned a quarter: x and z swap
    };
    for (const auto& b : bounds) {
        ExpectNear(b.collider->bounds().center, b.center);
        ExpectNear(b.collider->bounds().extents, b.extents);
    }

    struct ClosestCase {
        const Collider* collider;
        glm::vec3 from;
        glm::vec3 want;
    };
    // The ball is centred at z = 3 with radius 1.5, so from z = 10 the nearest point is at 4.5.
    // For the box corner, each axis is cut back on its own: 5 to 2, 5 to 0.5 and 15 to 11.
    const ClosestCase closest[] = {
        {ball, {1, 2, 10}, {1, 2, 4.5f}},
        {ball, {1, 2.5f, 3}, {1, 2.5f, 3}},     // inside: the point itself
        {pill, {3, 1.5f, 0}, {0.5f, 1.5f, 0}},  // beside the cylinder
        {pill, {0, 10, 0}, {0, 3, 0}},          // over the top cap
        {pill, {0, -1, 0}, {0, 0, 0}},          // under the bottom cap
        {turned, {5, 0, 10}, {2, 0, 10}},       // its long side now faces x
        {turned, {5, 5, 15}, {2, 0.5f, 11}},    // the corner
    };
    for (const auto& c : closest) ExpectNear(c.collider->ClosestPoint(c.from), c.want);

    // After an exact quarter turn the bounding box matches the box itself, so these answers agree
    // with the collider's own closest points above.
    const Bounds b = turned->bounds();
    // The corner itself counts as contained; 1 cm past the face does not.
    EXPECT_TRUE(b.Contains({2, 0.5f, 11}));
    EXPECT_FALSE(b.Contains({2.01f, 0, 10}));
    ExpectNear(b.ClosestPoint({5, 5, 15}), {2, 0.5f, 11});
    // The squared distance: from x = 5 to the face at x = 2 is 3 m, so 9.
    EXPECT_NEAR(b.SqrDistance({5, 0, 10}), 9.0f, kEps);
}


TEST(ShapeOverlapTest, SegmentDistancesCoverCrossingParallelAndPointCases) {
    struct Case {
        const char* label;
        glm::vec3 p0, p1, q0, q1;
        // The function gives a squared distance, so the loop takes the root before comparing.
        float want;  // the distance
    };
    // Parallel segments and points have no single crossing to solve for, which is why they get
    // rows of their own. In the fourth row the first segment ends at z = 1 and the second lies at
    // z = 3, so the answer is 2.
    const Case cases[] = {
        {"crossing at right angles, one above", {-1, 0, 0}, {1, 0, 0}, {0, 2, -1}, {0, 2, 1}, 2.0f},
        {"parallel side by side", {0, 0, 0}, {4, 0, 0}, {1, 0, 3}, {2, 0, 3}, 3.0f},
        {"parallel, end to end", {0, 0, 0}, {1, 0, 0}, {3, 0, 0}, {5, 0, 0}, 2.0f},
        {"nearest at an end of one", {0, 0, 0}, {0, 0, 1}, {-1, 0, 3}, {1, 0, 3}, 2.0f},
        {"a point and a segment", {0, 5, 0}, {0, 5, 0}, {-1, 0, 0}, {1, 0, 0}, 5.0f},
        {"two points", {0, 0, 0}, {0, 0, 0}, {3, 4, 0}, {3, 4, 0}, 5.0f},
        {"touching", {0, 0, 0}, {2, 0, 0}, {1, -1, 0}, {1, 1, 0}, 0.0f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(std::sqrt(ShapeOverlap::SegmentDistanceSquared(c.p0, c.p1, c.q0, c.q1)), c.want, 1e-5f) << c.label;
        // The same pair again with the segments swapped and their ends reversed: the distance must
        // not depend on either.
        EXPECT_NEAR(std::sqrt(ShapeOverlap::SegmentDistanceSquared(c.q1, c.q0, c.p1, c.p0)), c.want, 1e-5f) << c.label;
    }
}

TEST_F(PhysicsQueryTest, BoxPairsGoThroughTheGeneralNarrowPhase) {
    // Capsule-box and box-box pairs have no closed form here; check Bullet's answer.
    Box("crate", {0, 0, 0}, {2, 2, 2});
    Box("turned", {4, 0, 0}, {2, 2, 2}, 45.0f);  // corner at x = 4 - sqrt(2)
    // One vector serves all the cases, and each expects exactly its own names, so OverlapBox has
    // to replace what is in it and not add to it.
    std::vector<Collider*> hits;
    auto& physics = PhysicsWorld::Of(world);
    struct Case {
        const char* label;
        glm::vec3 center;
        glm::vec3 halfExtents;
        std::vector<std::string> want;
    };
    // The gap runs from the crate's face at x = 1 to the turned corner at about 2.586. A box
    // centred at 2.0 with half size 0.5 covers 1.5 to 2.5 and touches neither, at 1.4 it reaches
    // back to 0.9, and at 2.1 it reaches 2.6, just past the corner.
    const Case boxes[] = {
        {"between them", {2.0f, 0, 0}, {0.5f, 0.5f, 0.5f}, {}},
        {"overlapping the crate", {1.4f, 0, 0}, {0.5f, 0.5f, 0.5f}, {"crate"}},
        {"reaching the turned corner", {2.1f, 0, 0}, {0.5f, 0.5f, 0.5f}, {"turned"}},
        {"spanning both", {2.0f, 0, 0}, {1.2f, 0.5f, 0.5f}, {"crate", "turned"}},
    };
    for (const Case& c : boxes) {
        physics.OverlapBox(c.center, c.halfExtents, glm::quat(1, 0, 0, 0), Layers::kAll, QueryTriggerInteraction::Collide,
                           hits);
        EXPECT_EQ(Names(hits), c.want) << c.label;
    }
    // An upright capsule at x = 2 with a growing radius: 0.55 reaches 2.55 and stops short of the
    // corner, 0.65 reaches 2.65 and passes it, and 1.05 also gets back to 0.95, inside the crate.
    EXPECT_TRUE(Physics::OverlapCapsule({2, -3, 0}, {2, 3, 0}, 0.55f).empty());
    EXPECT_EQ(Names(Physics::OverlapCapsule({2, -3, 0}, {2, 3, 0}, 0.65f)), (std::vector<std::string>{"turned"}));
    EXPECT_EQ(Names(Physics::OverlapCapsule({2, -3, 0}, {2, 3, 0}, 1.05f)), (std::vector<std::string>{"crate", "turned"}));
}

}  // namespace
}  // namespace vd
