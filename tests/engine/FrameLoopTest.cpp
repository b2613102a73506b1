// The frame phases visit only the components that can use them; these tests check that what
// runs, and in which order, is what a walk over every component in creation order gives.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Time.h"
#include "engine/World.h"

namespace vd {
namespace {

constexpr float kFrame = 0.02f;  // one fixed step per frame

using Journal = std::vector<std::string>;

// Notes every call; `act` runs in its Update (before the note) when set.
class Noter : public Component {
public:
    Noter(Journal& j, std::string n) : journal(j), name(std::move(n)) {}
    void Awake() override { journal.push_back(name + ".Awake"); }
    void Start() override { journal.push_back(name + ".Start"); }
    void FixedUpdate() override { journal.push_back(name + ".Fixed"); }
    void Update() override {
        if (act) act();
        journal.push_back(name + ".Update");
    }
    void LateUpdate() override { journal.push_back(name + ".Late"); }
    Journal& journal;
    std::string name;
    std::function<void()> act;
};

// Uses no rhythm at all: only Awake and Start are heard.
class StartOnly : public Component {
public:
    StartOnly(Journal& j, std::string n) : journal(j), name(std::move(n)) {}
    void Start() override { journal.push_back(name + ".Start"); }
    Journal& journal;
    std::string name;
};

class FrameLoopTest : public ::testing::Test {
protected:
    void SetUp() override { Time::Reset(); }
    Noter* Add(const std::string& name, GameObject* object = nullptr) {
        if (!object) object = world.Create(name);
        return object->AddComponent<Noter>(journal, name);
    }
    Journal Frame() {
        journal.clear();
        world.Frame(kFrame);
        return journal;
    }
    World world;
    Journal journal;
};

TEST_F(FrameLoopTest, ObjectSwitchedOnByAnEarlierComponentRunsInTheSamePhase) {
    GameObject* sleeper = world.Create("sleeper");
    sleeper->SetActive(false);
    GameObject* early = world.Create("early");
    early->SetActive(false);
    Noter* early0 = Add("early", early);  // made before the switcher
    Noter* switcher = Add("switcher");
    Noter* late = Add("late", sleeper);  // made after it
    (void)early0;
    (void)late;
    Frame();  // the switcher starts
    switcher->act = [&] {
        sleeper->SetActive(true);
        early->SetActive(true);
    };
    // Both wake at once; the later one also starts and updates in this Update phase, the earlier
    // one (already passed) starts on the next fixed step.
    EXPECT_EQ(Frame(), (Journal{"switcher.Fixed", "late.Awake", "early.Awake", "switcher.Update", "late.Start",
                                "late.Update", "switcher.Late", "late.Late"}));
    switcher->act = nullptr;
    EXPECT_EQ(Frame(), (Journal{"early.Start", "early.Fixed", "switcher.Fixed", "late.Fixed", "early.Update",
                                "switcher.Update", "late.Update", "early.Late", "switcher.Late", "late.Late"}));
}

TEST_F(FrameLoopTest, SwitchedOffComponentsPauseAndResumeWithoutWakingAgain) {
    Noter* a = Add("a");
    Noter* b = Add("b");
    Frame();
    b->gameObject().SetActive(false);
    EXPECT_EQ(Frame(), (Journal{"a.Fixed", "a.Update", "a.Late"}));
    EXPECT_EQ(Frame(), (Journal{"a.Fixed", "a.Update", "a.Late"}));
    b->gameObject().SetActive(true);
    EXPECT_EQ(Frame(), (Journal{"a.Fixed", "b.Fixed", "a.Update", "b.Update", "a.Late", "b.Late"}));

    // Off and on again before its turn in a phase: it still runs in that phase.
    a->act = [&] {
        b->gameObject().SetActive(false);
        b->gameObject().SetActive(true);
    };
    EXPECT_EQ(Frame(), (Journal{"a.Fixed", "b.Fixed", "a.Update", "b.Update", "a.Late", "b.Late"}));

    // A parent switched off and on, or the object moved under another parent, works the same.
    a->act = nullptr;
    GameObject* holder = world.Create("holder");
    b->transform().SetParent(&holder->transform());
    holder->SetActive(false);
    EXPECT_EQ(Frame(), (Journal{"a.Fixed", "a.Update", "a.Late"}));
    b->transform().SetParent(nullptr);
    EXPECT_EQ(Frame(), (Journal{"a.Fixed", "b.Fixed", "a.Update", "b.Update", "a.Late", "b.Late"}));
}

TEST_F(FrameLoopTest, DisabledAndDestroyedComponentsAreSkipped) {
    Noter* a = Add("a");
    Noter* b = Add("b");
    Noter* c = Add("c");
    Frame();
    b->enabled = false;  // a plain field: seen on the next visit
    EXPECT_EQ(Frame(), (Journal{"a.Fixed", "c.Fixed", "a.Update", "c.Update", "a.Late", "c.Late"}));
    b->enabled = true;
    a->act = [&] { world.Destroy(c); };
    EXPECT_EQ(Frame(), (Journal{"a.Fixed", "b.Fixed", "c.Fixed", "a.Update", "b.Update", "a.Late", "b.Late"}));
    a->act = nullptr;
    EXPECT_EQ(Frame(), (Journal{"a.Fixed", "b.Fixed", "a.Update", "b.Update", "a.Late", "b.Late"}));
}

TEST_F(FrameLoopTest, ComponentsWithoutRhythmsStillStart) {
    Add("a");
    GameObject* o = world.Create("quiet");
    o->SetActive(false);
    o->AddComponent<StartOnly>(journal, "quiet");
    Frame();
    o->SetActive(true);
    EXPECT_EQ(Frame(), (Journal{"a.Fixed", "quiet.Start", "a.Update", "a.Late"}));
    EXPECT_EQ(Frame(), (Journal{"a.Fixed", "a.Update", "a.Late"}));
    o->SetActive(false);
    o->SetActive(true);
    EXPECT_EQ(Frame(), (Journal{"a.Fixed", "a.Update", "a.Late"}));
}

TEST_F(FrameLoopTest, ObjectMovedOutFromUnderAnInactiveParentWakesUp) {
    GameObject* hidden = world.Create("hidden");
    hidden->SetActive(false);
    GameObject* o = world.Create("o", &hidden->transform());
    Add("o", o);
    GameObject* deeper = world.Create("deeper", &o->transform());
    Add("deeper", deeper);
    EXPECT_TRUE(Frame().empty());
    o->transform().SetParent(nullptr);
    EXPECT_EQ(journal, (Journal{"o.Awake", "deeper.Awake"}));
    EXPECT_EQ(Frame(), (Journal{"o.Start", "o.Fixed", "deeper.Start", "deeper.Fixed", "o.Update", "deeper.Update",
                                "o.Late", "deeper.Late"}));
}

TEST_F(FrameLoopTest, SceneUnloadedFromAnUpdateFreesItsObjectsAfterThePhase) {
    Noter* a = Add("a");
    Add("b");
    Frame();
    a->act = [&] { world.UnloadScene(); };
    // b is gone before its turn; nothing is freed while the phase still walks its list.
    EXPECT_EQ(Frame(), (Journal{"a.Fixed", "b.Fixed", "a.Update"}));
    EXPECT_EQ(world.ObjectCount(), 0u);
    EXPECT_TRUE(Frame().empty());
}

}  // namespace
}  // namespace vd
