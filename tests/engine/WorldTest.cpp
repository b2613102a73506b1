/*
 * Drives the engine's world by hand and checks what comes out: tests build objects and components,
 * step time with Frame and compare the callback lines, counters and lookups left behind. Callback
 * order is read from a journal that recorder components append to, while sequences, scene switches
 * and transforms are checked through their own results. Game time moves through the Frame calls,
 * so expected values follow from frame count and length. The clock and the scene manager are
 * static, which is why they are reset around tests.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/SceneManager.h"
#include "engine/SurvivingComponent.h"
#include "engine/Time.h"
#include "engine/World.h"

namespace vd {
namespace {

// Shorter than the 0.02 s fixed step, so some of these frames run no fixed step; a test that needs
// one per frame passes 0.02f instead.
constexpr float kFrame = 1.0f / 60.0f;

struct Journal {
    std::vector<std::string> lines;
};

// Appends one "name.Callback" line per engine callback, with FixedUpdate shortened to "Fixed", so
// the journal shows the order in which the world made its calls.
class Recorder : public Component {
public:
    Recorder(Journal& j, std::string n) : journal(j), name(std::move(n)) {}
    void Awake() override { journal.lines.push_back(name + ".Awake"); }
    void Start() override { journal.lines.push_back(name + ".Start"); }
    void Update() override { journal.lines.push_back(name + ".Update"); }
    void LateUpdate() override { journal.lines.push_back(name + ".LateUpdate"); }
    void FixedUpdate() override { journal.lines.push_back(name + ".Fixed"); }
    void OnDestroy() override { journal.lines.push_back(name + ".OnDestroy"); }
    Journal& journal;
    std::string name;
};

class WorldTest : public ::testing::Test {
protected:
    void SetUp() override { Time::Reset(); }
    World world;
    Journal journal;
};

TEST_F(WorldTest, FrameOrderIsFixedThenUpdateThenSequencesThenLate) {
    auto* o = world.Create("a");
    auto* r = o->AddComponent<Recorder>(journal, "a");
    // The journal is an argument, not a capture: the lambda is a temporary that dies with this
    // statement, while the coroutine keeps its parameters until it ends.
    r->StartSequence([](Journal& j) -> Sequence {
        co_await NextFrame();
        j.lines.push_back("seq");
    }(journal));
    // Two frames of 0.02 s each: one fixed step per frame.
    world.Frame(0.02f);
    world.Frame(0.02f);
    // The sequence was started before the first frame, so its "next frame" is frame 1.
    const std::vector<std::string> want = {"a.Awake", "a.Start",  "a.Fixed", "a.Update",    "seq",
                                           "a.LateUpdate", "a.Fixed", "a.Update", "a.LateUpdate"};
    // "seq" stands between Update and LateUpdate of the first frame and is missing from the
    // second, because the sequence's body has ended by then.
    EXPECT_EQ(journal.lines, want);
}

TEST_F(WorldTest, FixedStepsFollowGameTimeWithoutDrift) {
    struct Counter : Component {
        int n = 0;
        void FixedUpdate() override { ++n; }
    };
    auto* c = world.Create("c")->AddComponent<Counter>();
    for (int i = 0; i < 600; ++i) world.Frame(kFrame);  // ten seconds at 60 Hz
    // Ten seconds in steps of 0.02 s make 500. The comparison is exact, so one step lost or gained
    // through rounding over the 600 frames fails the test.
    EXPECT_EQ(c->n, 500);
}

TEST_F(WorldTest, DestroyIsDeferredAndRefsReadEmptyAfterwards) {
    auto* o = world.Create("victim");
    auto* r = o->AddComponent<Recorder>(journal, "v");
    auto* child = world.Create("child", &o->transform());
    // The raw pointers must not be used once the frame below has ended the objects; these Refs can
    // still be asked, and read empty.
    Ref<GameObject> ref(o);
    Ref<GameObject> childRef(child);
    Ref<Recorder> compRef(r);
    world.Destroy(o);
    EXPECT_TRUE(ref);  // still there until the end of the frame
    world.Frame(kFrame);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(compRef);
    EXPECT_EQ(journal.lines.back(), "v.OnDestroy");
    // Nobody destroyed the child by name: a count of zero shows it went with its parent.
    EXPECT_EQ(world.ObjectCount(), 0u);
}

TEST_F(WorldTest, ComponentsCreatedDuringUpdateStartNextFrame) {
    struct Spawner : Component {
        Journal* j = nullptr;
        bool spawned = false;
        void Update() override {
            if (!spawned) {
                spawned = true;
                world().Create("late")->AddComponent<Recorder>(*j, "late");
            }
        }
    };
    auto* s = world.Create("s")->AddComponent<Spawner>();
    s->j = &journal;
    world.Frame(kFrame);
    // Awake runs on creation, but neither Start nor LateUpdate follows in this frame, although its
    // late phase was still to come.
    EXPECT_EQ(journal.lines, std::vector<std::string>{"late.Awake"});
    world.Frame(kFrame);
    EXPECT_EQ(journal.lines[1], "late.Start");
    EXPECT_EQ(journal.lines.back(), "late.LateUpdate");
}

TEST_F(WorldTest, InactiveObjectsAwakeOnFirstActivationAndSkipUpdates) {
    auto* parent = world.Create("p");
    parent->SetActive(false);
    // The child itself is never switched off; its parent's state alone holds back its Awake and
    // its updates.
    auto* o = world.Create("o", &parent->transform());
    o->AddComponent<Recorder>(journal, "o");
    world.Frame(kFrame);
    EXPECT_TRUE(journal.lines.empty());
    parent->SetActive(true);
    // No frame has run since the activation, so Awake comes from the SetActive call itself.
    EXPECT_EQ(journal.lines, std::vector<std::string>{"o.Awake"});
    // Both objects still have the default tag, and the one created earlier is returned.
    EXPECT_EQ(world.FindWithTag("Untagged"), parent);
}

// FindWithTag keeps its answers; every change that can alter one is seen by the next call.
TEST_F(WorldTest, FindWithTagSeesEveryChangeAfterAnAnswerWasKept) {
    GameObject* holder = world.Create("holder");
    // Created before second, so it wins whenever both are active and tagged, even though second
    // gets the tag earlier.
    GameObject* first = world.Create("first", &holder->transform());
    GameObject* second = world.Create("second");
    second->SetTag("Flow");
    const auto expect = [&](GameObject* want, const char* after) {
        SCOPED_TRACE(after);
        EXPECT_EQ(world.FindWithTag("Flow"), want);
        EXPECT_EQ(world.FindWithTag("Flow"), want);  // the kept answer
        EXPECT_EQ(world.FindWithTag("None"), nullptr);
    };
    expect(second, "start");
    first->SetTag("Flow");
    expect(first, "an earlier object tagged");
    holder->SetActive(false);
    expect(second, "its parent deactivated");
    first->transform().SetParent(nullptr);
    expect(first, "moved out from under it");
    // This test runs no frame, so the object still exists here; the lookup must pass over it from
    // the moment it is marked.
    world.Destroy(first);
    expect(second, "marked for destruction");
    second->SetTag("Other");
    expect(nullptr, "tag changed away");
    GameObject* third = world.Create("third");
    third->SetTag("Flow");
    expect(third, "a new object");
    world.DestroyImmediate(third);
    expect(nullptr, "destroyed at once");
}

TEST_F(WorldTest, WaitResumesAfterItsGameTime) {
    struct Holder : Component {};
    auto* h = world.Create("h")->AddComponent<Holder>();
    std::vector<float> stamps;
    h->StartSequence([](std::vector<float>& s) -> Sequence {
        s.push_back(Time::time());
        co_await Wait(0.5f);
        s.push_back(Time::time());
        co_await Wait(0.5f);
        s.push_back(Time::time());
    }(stamps));
    for (int i = 0; i < 120; ++i) world.Frame(0.1f);
    ASSERT_EQ(stamps.size(), 3u);
    // The body runs up to its first co_await inside StartSequence, before any frame has moved the
    // clock.
    EXPECT_FLOAT_EQ(stamps[0], 0.0f);
    EXPECT_NEAR(stamps[1], 0.5f, 1e-4f);
    EXPECT_NEAR(stamps[2], 1.0f, 1e-4f);
}

TEST_F(WorldTest, SequencesEndWithTheirObjectAndSeveralRunAtOnce) {
    struct Holder : Component {};
    auto* o = world.Create("h");
    auto* h = o->AddComponent<Holder>();
    int a = 0, b = 0;
    auto loop = [](int& n) -> Sequence {
        for (;;) {
            ++n;
            co_await NextFrame();
        }
    };
    h->StartSequence(loop(a));
    h->StartSequence(loop(b));
    world.Frame(kFrame);
    world.Frame(kFrame);
    // One count comes from StartSequence and one from each of the two frames: 1 + 2 = 3.
    EXPECT_EQ(a, 3);
    EXPECT_EQ(b, 3);
    world.Destroy(o);
    world.Frame(kFrame);  // the object lives to the end of this frame, so this frame still resumes
    EXPECT_EQ(a, 4);
    world.Frame(kFrame);
    EXPECT_EQ(a, 4);
    // The loops never return, so they can leave the list only by ending with their object.
    EXPECT_EQ(world.sequences().Count(), 0u);
}

TEST_F(WorldTest, NestedSequenceRunsToItsEndFirst) {
    struct Holder : Component {};
    auto* h = world.Create("h")->AddComponent<Holder>();
    std::vector<std::string> log;
    auto inner = [](std::vector<std::string>& l) -> Sequence {
        l.push_back("inner start");
        co_await Wait(0.2f);
        l.push_back("inner end");
    };
    auto outer = [&inner](std::vector<std::string>& l) -> Sequence {
        l.push_back("outer start");
        // Suspends outer until inner has returned, inner's own wait included. The 30 frames below
        // last 0.5 s, well past that 0.2 s.
        co_await inner(l);
        l.push_back("outer end");
    };
    h->StartSequence(outer(log));
    for (int i = 0; i < 30; ++i) world.Frame(kFrame);
    EXPECT_EQ(log, (std::vector<std::string>{"outer start", "inner start", "inner end", "outer end"}));
}

class Keeper : public SurvivingComponent<Keeper> {
public:
    void Awake() override {
        // A later Keeper fails the claim and must stop here, before it changes any state.
        if (!ClaimInstance()) return;
        claimed = true;
    }
    bool claimed = false;
};

TEST_F(WorldTest, SurvivingComponentsFirstWinsAcrossSceneSwitch) {
    SceneManager::ResetForTests();
    int builds = 0;
    SceneManager::Register("Scene", [&builds](World& w) {
        ++builds;
        w.Create("keeper")->AddComponent<Keeper>();
        w.Create("plain");
    });
    ASSERT_TRUE(SceneManager::LoadNow(world, "Scene"));
    Keeper* first = Keeper::Instance();
    ASSERT_NE(first, nullptr);
    // Each build makes an object named "plain", so the name cannot tell old from new; a Ref to the
    // first one can.
    Ref<GameObject> plain(world.Find("plain"));
    SceneManager::LoadScene("Scene");
    world.Frame(kFrame);
    EXPECT_EQ(builds, 2);
    EXPECT_EQ(Keeper::Instance(), first);
    EXPECT_FALSE(plain);
    EXPECT_NE(world.Find("plain"), nullptr);
    int keepers = 0;
    for (auto* o : world.Objects()) keepers += o->name == "keeper" ? 1 : 0;
    // The second build added a keeper object too; it lost the claim and has to be gone, leaving
    // the first.
    EXPECT_EQ(keepers, 1);
    SceneManager::ResetForTests();
}

TEST_F(WorldTest, HeldActivationStopsAtExactlyNineTenths) {
    SceneManager::ResetForTests();
    SceneManager::Register("A", [](World& w) { w.Create("a"); });
    SceneManager::Register("B", [](World& w) { w.Create("b"); });
    SceneManager::LoadNow(world, "A");
    auto op = SceneManager::LoadSceneAsync("B");
    ASSERT_TRUE(op);
    op->allowSceneActivation = false;
    for (int i = 0; i < 20; ++i) world.Frame(kFrame);
    // Twenty frames change nothing past this point while activation is held; once it is allowed, a
    // single frame finishes the switch.
    EXPECT_EQ(op->progress, 0.9f);
    EXPECT_FALSE(op->isDone);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "A");
    op->allowSceneActivation = true;
    world.Frame(kFrame);
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "B");
    EXPECT_NE(world.Find("b"), nullptr);
    EXPECT_EQ(world.Find("a"), nullptr);
    SceneManager::ResetForTests();
}

TEST_F(WorldTest, TransformHierarchyComposesWorldValues) {
    auto* p = world.Create("p");
    p->transform().SetLocalPosition({10, 0, 0});
    p->transform().SetEulerAngles({0, 90, 0});
    auto* c = world.Create("c", &p->transform());
    c->transform().SetLocalPosition({0, 0, 1});
    // The parent's 90 degree turn about y carries the child's local (0, 0, 1) to (1, 0, 0); adding
    // the parent's 10 gives x = 11, z = 0.
    const glm::vec3 wp = c->transform().position();
    EXPECT_NEAR(wp.x, 11.0f, 1e-5f);
    EXPECT_NEAR(wp.z, 0.0f, 1e-5f);
    EXPECT_EQ(p->transform().Find("c"), &c->transform());
    // With true the world position is kept, so x stays 11; the old local offset alone would put it
    // at 0.
    c->transform().SetParent(nullptr, true);
    EXPECT_NEAR(c->transform().position().x, 11.0f, 1e-5f);
    c->transform().LookAt(c->transform().position() + glm::vec3(0, 0, 5));
    EXPECT_NEAR(c->transform().forward().z, 1.0f, 1e-5f);
    c->transform().LookAt(c->transform().position() + glm::vec3(3, 0, 0));
    EXPECT_NEAR(c->transform().forward().x, 1.0f, 1e-5f);
}

}  // namespace
}  // namespace vd
