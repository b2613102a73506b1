/*
 * Checks when OnTriggerEnter and OnTriggerStay are delivered, and in what order, by running a
 * World one fixed step at a time. Tests place overlapping triggers and solids whose objects carry
 * a recorder, and each call a recorder receives adds a line to a shared journal. Step empties that
 * journal, runs one frame and returns what was written, so comparing it with a list pins both the
 * calls and their order. Contacts carry over from one step to the next, which is why the same
 * overlap reads as Enter first and Stay later.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Layers.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace vd {
namespace {

// One fixed step per frame.
constexpr float kStep = Time::kFixedDeltaTime;

using Journal = std::vector<std::string>;

// Writes "<object>.Enter(<other object>)" and "<object>.Stay(<other object>)".
class ContactRecorder : public Component {
public:
    explicit ContactRecorder(Journal& journal) : journal_(journal) {}
    void OnTriggerEnter(Collider& other) override {
        // Written before the reaction runs, so the entry stands even if onEnter destroys an
        // object.
        journal_.push_back(gameObject().name + ".Enter(" + other.gameObject().name + ")");
        if (onEnter) onEnter(other);
    }
    void OnTriggerStay(Collider& other) override {
        journal_.push_back(gameObject().name + ".Stay(" + other.gameObject().name + ")");
    }
    std::function<void(Collider&)> onEnter;

private:
    Journal& journal_;
};

class PhysicsTriggerTest : public ::testing::Test {
protected:
    void SetUp() override { Time::Reset(); }

    // A trigger ball or a solid capsule, with a recorder on its object.
    SphereCollider* Trigger(const std::string& name, const glm::vec3& at, float radius = 1.0f) {
        GameObject* o = world.Create(name);
        o->layer = Layers::Trigger;
        o->transform().SetLocalPosition(at);
        // Trigger and Solid both append here, so indexes follow the order of the calls: the first
        // object made is recorders[0], the second recorders[1].
        recorders.push_back(o->AddComponent<ContactRecorder>(journal));
        auto* c = o->AddComponent<SphereCollider>();
        c->radius = radius;
        c->isTrigger = true;
        return c;
    }
    CapsuleCollider* Solid(const std::string& name, const glm::vec3& at) {
        GameObject* o = world.Create(name);
        o->layer = Layers::Character;
        o->transform().SetLocalPosition(at);
        recorders.push_back(o->AddComponent<ContactRecorder>(journal));
        return o->AddComponent<CapsuleCollider>();
    }
    Journal Step() {
        journal.clear();
        world.Frame(kStep);
        return journal;
    }

    World world;
    Journal journal;
    std::vector<ContactRecorder*> recorders;
};

TEST_F(PhysicsTriggerTest, EnterOnTheFirstStepThenStayOnEveryStepToBothSides) {
    Trigger("rune", {0, 0, 0});
    auto* fighter = Solid("fighter", {0.5f, 0, 0});

    EXPECT_EQ(Step(), (Journal{"rune.Enter(fighter)", "fighter.Enter(rune)"}));
    EXPECT_EQ(Step(), (Journal{"rune.Stay(fighter)", "fighter.Stay(rune)"}));
    EXPECT_EQ(Step(), (Journal{"rune.Stay(fighter)", "fighter.Stay(rune)"}));

    // Leaving ends the contact without a report; coming back enters again.
    fighter->transform().SetLocalPosition({5, 0, 0});
    EXPECT_EQ(Step(), Journal{});
    fighter->transform().SetLocalPosition({0, 0, 0.5f});
    EXPECT_EQ(Step(), (Journal{"rune.Enter(fighter)", "fighter.Enter(rune)"}));

    // A frame without a fixed step reports nothing.
    journal.clear();
    // A quarter of a step does not fill up a whole fixed step, so no contacts are worked out
    // although the two still overlap.
    world.Frame(kStep * 0.25f);
    EXPECT_EQ(journal, Journal{});
}

TEST_F(PhysicsTriggerTest, ContactsComeInTriggerThenOtherCreationOrder) {
    Solid("b", {0, 0, 0.5f});
    Trigger("zone2", {0, 0, 0}, 2.0f);
    Solid("a", {0.5f, 0, 0});
    Trigger("zone1", {0, 0, 0}, 2.0f);
    // Creation order is b, zone2, a, zone1. Triggers are taken oldest first, then the solids of
    // each, oldest first, and each pair reports to its trigger before its solid. The names run
    // against that order, so sorting by name would fail.
    EXPECT_EQ(Step(), (Journal{"zone2.Enter(b)", "b.Enter(zone2)", "zone2.Enter(a)", "a.Enter(zone2)",
                               "zone1.Enter(b)", "b.Enter(zone1)", "zone1.Enter(a)", "a.Enter(zone1)"}));
}

TEST_F(PhysicsTriggerTest, SwitchingOffEndsContactsSilently) {
    struct Case {
        const char* label;
        std::function<void(Collider& trigger, Collider& solid)> off;
        std::function<void(Collider& trigger, Collider& solid)> on;
    };
    const Case cases[] = {
        {"trigger collider off", [](Collider& t, Collider&) { t.enabled = false; }, [](Collider& t, Collider&) { t.enabled = true; }},
        {"solid collider off", [](Collider&, Collider& s) { s.enabled = false; }, [](Collider&, Collider& s) { s.enabled = true; }},
        {"trigger object inactive", [](Collider& t, Collider&) { t.gameObject().SetActive(false); },
         [](Collider& t, Collider&) { t.gameObject().SetActive(true); }},
        {"solid object inactive", [](Collider&, Collider& s) { s.gameObject().SetActive(false); },
         [](Collider&, Collider& s) { s.gameObject().SetActive(true); }},
    };
    for (const Case& c : cases) {
        // Each case has a world of its own, so no contact is carried over from the case before.
        // Neither object is moved, so the two balls overlap by sharing a position.
        World local;
        Journal j;
        GameObject* t = local.Create("t");
        t->AddComponent<ContactRecorder>(j);
        auto* trigger = t->AddComponent<SphereCollider>();
        trigger->isTrigger = true;
        GameObject* s = local.Create("s");
        s->AddComponent<ContactRecorder>(j);
        auto* solid = s->AddComponent<SphereCollider>();

        local.Frame(kStep);
        local.Frame(kStep);
        EXPECT_EQ(j, (Journal{"t.Enter(s)", "s.Enter(t)", "t.Stay(s)", "s.Stay(t)"})) << c.label;
        j.clear();
        c.off(*trigger, *solid);
        local.Frame(kStep);
        local.Frame(kStep);
        EXPECT_EQ(j, Journal{}) << c.label;
        c.on(*trigger, *solid);
        local.Frame(kStep);
        // Enter and not Stay: switching off made the world forget the contact, so switching on
        // starts a new one.
        EXPECT_EQ(j, (Journal{"t.Enter(s)", "s.Enter(t)"})) << c.label;
    }
}

TEST_F(PhysicsTriggerTest, NoContactsBetweenTriggersOrWithinOneBody) {
    Trigger("zone-a", {0, 0, 0});
    Trigger("zone-b", {0.5f, 0, 0});

    // A fighter: body, capsule and a sensor trigger on a child object.
    GameObject* fighter = world.Create("fighter");
    // The body on the parent ties its capsule and the child's sensor together. The object named
    // both has no body and covers two colliders on a single object.
    fighter->AddComponent<Rigidbody>();
    fighter->AddComponent<ContactRecorder>(journal);
    fighter->AddComponent<CapsuleCollider>();
    fighter->transform().SetLocalPosition({20, 0, 0});
    GameObject* sensor = world.Create("sensor", &fighter->transform());
    sensor->AddComponent<ContactRecorder>(journal);
    sensor->AddComponent<SphereCollider>()->isTrigger = true;

    // A trigger and a solid on one object.
    GameObject* both = world.Create("both");
    both->transform().SetLocalPosition({-20, 0, 0});
    both->AddComponent<ContactRecorder>(journal);
    both->AddComponent<SphereCollider>()->isTrigger = true;
    both->AddComponent<BoxCollider>();

    EXPECT_EQ(Step(), Journal{});

    // Another fighter's capsule does touch the sensor.
    Solid("other", {20.5f, 0, 0});
    // Shows that the silence above came from the pairing and not from a sensor that cannot report.
    EXPECT_EQ(Step(), (Journal{"sensor.Enter(other)", "other.Enter(sensor)"}));
}

TEST_F(PhysicsTriggerTest, ReactionThatDestroysTheTriggerStopsFurtherReports) {
    // Two fighters step onto a rune in the same step; the first one takes it.
    auto* rune = Trigger("rune", {0, 0, 0});
    Solid("first", {0.5f, 0, 0});
    Solid("second", {-0.5f, 0, 0});
    // recorders[0] belongs to the rune, which is told first. Destroying the rune there cuts the
    // step short: the first fighter does not get its own Enter, and the pair with the second is
    // not reported at all.
    recorders[0]->onEnter = [&](Collider&) { world.Destroy(&rune->gameObject()); };

    EXPECT_EQ(Step(), (Journal{"rune.Enter(first)"}));
    EXPECT_EQ(Step(), Journal{});
}

TEST_F(PhysicsTriggerTest, DisabledComponentsHearNothing) {
    Trigger("rune", {0, 0, 0});
    Solid("fighter", {0.5f, 0, 0});
    // The collider stays enabled, so the contact goes on being tracked while this recorder is
    // passed over. Once enabled again it hears Stay, having missed its Enter for good.
    recorders[1]->enabled = false;
    EXPECT_EQ(Step(), (Journal{"rune.Enter(fighter)"}));
    recorders[1]->enabled = true;
    EXPECT_EQ(Step(), (Journal{"rune.Stay(fighter)", "fighter.Stay(rune)"}));
}

TEST_F(PhysicsTriggerTest, DestroyedSolidEndsContact) {
    Trigger("rune", {0, 0, 0});
    auto* fighter = Solid("fighter", {0.5f, 0, 0});
    Step();
    // Destroyed between steps, so the next step finds the contact gone and sends the rune no last
    // Stay.
    world.Destroy(&fighter->gameObject());
    EXPECT_EQ(Step(), Journal{});
    Solid("fighter", {0.5f, 0, 0});  // a new object of the same name is a new contact
    EXPECT_EQ(Step(), (Journal{"rune.Enter(fighter)", "fighter.Enter(rune)"}));
}

}  // namespace
}  // namespace vd
