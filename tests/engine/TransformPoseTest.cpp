// World values of transforms are kept between reads; these tests check that every kind of
// change is seen, against world values computed afresh up the parent chain on every read.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/Time.h"
#include "engine/World.h"

namespace vd {
namespace {

// The world values as the chain of local values gives them now (nothing kept).
struct Fresh {
    // Scale is applied first, then rotation, then translation, then the parent's matrix. Results
    // are compared bit for bit, so the order and grouping of these products matter: an equivalent
    // formula that rounds differently would fail.
    static glm::mat4 LocalToWorld(const Transform& t) {
        const glm::mat4 local = glm::translate(glm::mat4(1.0f), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
                                glm::scale(glm::mat4(1.0f), t.localScale());
        return t.parent() ? LocalToWorld(*t.parent()) * local : local;
    }
    static glm::vec3 Position(const Transform& t) {
        // A root returns its local position as it stands. Its matrix would turn a -0.0 into +0.0
        // when glm::translate adds up the columns, and the bits would differ.
        return t.parent() ? glm::vec3(LocalToWorld(*t.parent()) * glm::vec4(t.localPosition(), 1.0f)) : t.localPosition();
    }
    static glm::quat Rotation(const Transform& t) {
        return t.parent() ? Rotation(*t.parent()) * t.localRotation() : t.localRotation();
    }
    // Multiplied per component with rotation left out: a child of unit scale under a parent scaled
    // (2, 0.5, 3) gives (2, 0.5, 3) however it is turned.
    static glm::vec3 Scale(const Transform& t) { return t.parent() ? Scale(*t.parent()) * t.localScale() : t.localScale(); }
};

template <typename T>
bool SameBits(const T& a, const T& b) {
    // Stricter than ==: it tells -0.0 from +0.0 and accepts identical NaNs. Padding would be
    // compared as well, so T must have none.
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// The kept world values equal, bit for bit, what a fresh computation gives.
void ExpectFresh(const Transform& t, const std::string& where) {
    SCOPED_TRACE(where + ": " + t.gameObject().name);
    EXPECT_TRUE(SameBits(t.position(), Fresh::Position(t)));
    EXPECT_TRUE(SameBits(t.rotation(), Fresh::Rotation(t)));
    EXPECT_TRUE(SameBits(t.lossyScale(), Fresh::Scale(t)));
    EXPECT_TRUE(SameBits(t.LocalToWorld(), Fresh::LocalToWorld(t)));
    // Three different non-zero components, so that a dropped or swapped axis shows.
    const glm::vec3 probe(0.25f, -1.5f, 2.0f);
    EXPECT_TRUE(SameBits(t.TransformPoint(probe), glm::vec3(Fresh::LocalToWorld(t) * glm::vec4(probe, 1.0f))));
    EXPECT_TRUE(SameBits(t.InverseTransformPoint(probe),
                         glm::vec3(glm::inverse(Fresh::LocalToWorld(t)) * glm::vec4(probe, 1.0f))));
}

glm::quat Turn(float degrees, const glm::vec3& axis) { return glm::angleAxis(glm::radians(degrees), glm::normalize(axis)); }

// Changes one component of the local position: adds `value`, or writes it with `overwrite`.
void Nudge(Transform& t, int axis, float value, bool overwrite = false) {
    glm::vec3 p = t.localPosition();
    // Overwriting needs its own path because 0.0 + -0.0 is +0.0; adding could not put a minus zero
    // there.
    p[axis] = overwrite ? value : p[axis] + value;
    t.SetLocalPosition(p);
}

// A root with a child and a grandchild, and one loose object (public: the change table edits them).
class TransformPoseTest : public ::testing::Test {
public:
    void SetUp() override {
        Time::Reset();
        root = world.Create("root");
        mid = world.Create("mid", &root->transform());
        leaf = world.Create("leaf", &mid->transform());
        other = world.Create("other");
        // The leaf starts at about (1.87, 2, 6.5) in the world: mid sits at (1, 2, 7), and its 30
        // degree turn about y carries the leaf's (1, 0, 0) to (0.87, 0, -0.5).
        root->transform().SetLocalPosition({1, 2, 3});
        mid->transform().SetLocalPosition({0, 0, 4});
        mid->transform().SetLocalRotation(Turn(30.0f, {0, 1, 0}));
        leaf->transform().SetLocalPosition({1, 0, 0});
        other->transform().SetLocalPosition({-5, 0, 0});
    }
    void ExpectAllFresh(const std::string& where) {
        for (GameObject* o : {root, mid, leaf, other}) ExpectFresh(o->transform(), where);
    }

    World world;
    GameObject* root = nullptr;
    GameObject* mid = nullptr;
    GameObject* leaf = nullptr;
    GameObject* other = nullptr;
};

TEST_F(TransformPoseTest, EveryKindOfChangeIsSeenByTheNextRead) {
    struct Change {
        const char* name;
        void (*apply)(TransformPoseTest&);
    };
    // Run in order on one fixture, so each change starts from the scene the previous ones left.
    // Minus zero is listed because it compares equal to plus zero: a setter that skipped equal
    // values with == would leave the old bits in the kept pose.
    const Change changes[] = {
        {"local write on the leaf", [](TransformPoseTest& f) { f.leaf->transform().SetLocalPosition({2, 1, 0}); }},
        {"one component written", [](TransformPoseTest& f) { Nudge(f.leaf->transform(), 1, 0.5f); }},
        {"root moved", [](TransformPoseTest& f) { f.root->transform().SetLocalPosition({7, 0, -1}); }},
        {"root turned", [](TransformPoseTest& f) { f.root->transform().SetLocalRotation(Turn(90.0f, {0, 1, 0})); }},
        {"middle scaled", [](TransformPoseTest& f) { f.mid->transform().SetLocalScale({2, 0.5f, 3}); }},
        {"minus zero over plus zero", [](TransformPoseTest& f) { Nudge(f.leaf->transform(), 2, -0.0f, true); }},
        {"world setters", [](TransformPoseTest& f) {
             f.leaf->transform().SetPosition({3, 3, 3});
             // Turning mid swings the leaf away from the position just given to it, so the leaf's
             // pose has to be worked out again.
             f.mid->transform().SetRotation(Turn(-45.0f, {1, 1, 0}));
         }},
        {"look at", [](TransformPoseTest& f) { f.leaf->transform().LookAt({10, 0, 10}); }},
        {"moved to another parent", [](TransformPoseTest& f) { f.leaf->transform().SetParent(&f.other->transform()); }},
        {"parent changed, local values kept",
         [](TransformPoseTest& f) { f.mid->transform().SetParent(&f.other->transform(), false); }},
        {"made a root", [](TransformPoseTest& f) { f.mid->transform().SetParent(nullptr); }},
        {"parent destroyed at once", [](TransformPoseTest& f) {
             f.leaf->transform().SetParent(&f.other->transform());
             f.world.DestroyImmediate(f.mid);
             // The pointer has to name a live object again, since ExpectAllFresh reads all four
             // right after the change.
             f.mid = f.world.Create("mid again", &f.root->transform());
         }},
    };
    for (const Change& change : changes) {
        // Without this read a change could land on a pose that was not kept yet, and a missed
        // update would pass unseen.
        ExpectAllFresh(std::string("before ") + change.name);  // every pose computed and kept
        change.apply(*this);
        ExpectAllFresh(change.name);
    }
}

TEST_F(TransformPoseTest, PoseVersionMovesOnlyWhenTheChainChanges) {
    const Transform& l = leaf->transform();
    const std::uint64_t first = l.poseVersion();
    EXPECT_NE(first, 0u);
    EXPECT_EQ(l.poseVersion(), first);  // reads change nothing
    other->transform().SetLocalPosition({9, 9, 9});
    EXPECT_EQ(l.poseVersion(), first);  // nor do changes elsewhere
    leaf->transform().SetLocalPosition(leaf->transform().localPosition());  // the same value again
    EXPECT_EQ(l.poseVersion(), first);

    Nudge(root->transform(), 0, 1.0f);  // a grandparent
    const std::uint64_t second = l.poseVersion();
    EXPECT_NE(second, first);
    // Passing false keeps mid's local values, and the leaf itself is untouched, so the version has
    // to react to the new chain alone.
    mid->transform().SetParent(&other->transform(), false);
    EXPECT_NE(l.poseVersion(), second);
    // Versions never repeat across transforms either.
    EXPECT_NE(root->transform().poseVersion(), mid->transform().poseVersion());
    EXPECT_NE(other->transform().poseVersion(), l.poseVersion());
}

// Random edits and re-parenting over a small forest, reading after each one.
TEST(TransformPoseRandomTest, KeptValuesMatchFreshOnesThroughRandomEdits) {
    constexpr int kObjects = 12;
    constexpr int kSteps = 600;
    World world;
    std::mt19937 rng(7u);
    std::uniform_real_distribution<float> value(-3.0f, 3.0f);
    std::uniform_int_distribution<int> pick(0, kObjects - 1);
    std::uniform_int_distribution<int> action(0, 5);
    std::vector<GameObject*> objects;
    for (int i = 0; i < kObjects; ++i) {
        // Builds four chains of three: o0 holds o1, which holds o2; o3 is a root again, and so on.
        GameObject* parent = i > 0 && i % 3 != 0 ? objects[static_cast<size_t>(i - 1)] : nullptr;
        objects.push_back(world.Create("o" + std::to_string(i), parent ? &parent->transform() : nullptr));
    }
    for (int step = 0; step < kSteps; ++step) {
        Transform& t = objects[static_cast<size_t>(pick(rng))]->transform();
        switch (action(rng)) {
            case 0: t.SetLocalPosition({value(rng), value(rng), value(rng)}); break;
            // Turns by -90 to 90 degrees. The + 4 holds the axis's y between 1 and 7, so Turn is
            // not given a zero vector to normalise.
            case 1: t.SetLocalRotation(Turn(30.0f * value(rng), {value(rng), value(rng) + 4.0f, value(rng)})); break;
            // Between 0.75 and 2.25, the same on all axes. A zero scale would leave the matrix
            // without the inverse that ExpectFresh needs.
            case 2: t.SetLocalScale(glm::vec3(1.5f + 0.25f * value(rng))); break;
            // The picked parent may be the object itself or one of its descendants. Fresh recurses
            // until it meets a null parent, so SetParent must not leave a loop.
            case 3: t.SetParent(&objects[static_cast<size_t>(pick(rng))]->transform(), value(rng) > 0.0f); break;
            case 4: t.SetParent(nullptr); break;
            default: t.SetPosition({value(rng), value(rng), value(rng)}); break;
        }
        // Read a few, not all, so some poses stay behind several changes.
        for (int r = 0; r < 3; ++r) ExpectFresh(objects[static_cast<size_t>(pick(rng))]->transform(), "step " + std::to_string(step));
    }
    // Catches stale poses that the three random reads per step did not happen to pick.
    for (GameObject* o : objects) ExpectFresh(o->transform(), "end");
}

// An object counts as active when its own flag and those of all its ancestors are on.
TEST(ActiveInHierarchyTest, FollowsSetActiveAndParentChanges) {
    World world;
    GameObject* a = world.Create("a");
    GameObject* b = world.Create("b", &a->transform());
    GameObject* c = world.Create("c", &b->transform());
    GameObject* loose = world.Create("loose");
    const auto states = [&] {
        return std::vector<bool>{a->activeInHierarchy(), b->activeInHierarchy(), c->activeInHierarchy(),
                                 loose->activeInHierarchy()};
    };
    EXPECT_EQ(states(), (std::vector<bool>{true, true, true, true}));
    a->SetActive(false);
    EXPECT_EQ(states(), (std::vector<bool>{false, false, false, true}));
    // Switched off while a already hides it. The flag set on b must last, so b and c stay inactive
    // when a comes back.
    b->SetActive(false);
    a->SetActive(true);
    EXPECT_EQ(states(), (std::vector<bool>{true, false, false, true}));
    c->transform().SetParent(&loose->transform());  // out from under the inactive one
    EXPECT_EQ(states(), (std::vector<bool>{true, false, true, true}));
    loose->SetActive(false);
    EXPECT_EQ(states(), (std::vector<bool>{true, false, false, false}));
    c->transform().SetParent(nullptr);
    EXPECT_EQ(states(), (std::vector<bool>{true, false, true, false}));
    GameObject* born = world.Create("born", &b->transform());  // made under an inactive parent
    EXPECT_FALSE(born->activeInHierarchy());
    // The new object's own flag was on from the start, so switching b on is enough to make it
    // active.
    b->SetActive(true);
    EXPECT_TRUE(born->activeInHierarchy());
}

}  // namespace
}  // namespace vd
