/*
 * Tests the key bindings: their default keys, how a change is stored and read back, and how
 * rebinding one key settles a clash with another action. The tests go through the InputBindings
 * singleton, which works on the MemoryStore that the fixture puts into Services.
 * Managers::ResetAll plays the part of a restart: the store outlives it, so the keys seen
 * afterwards come from the stored text or from the defaults.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/InputBindings.h"
#include "core/Managers.h"
#include "core/MemoryStore.h"
#include "core/Services.h"

namespace vd {
namespace {

using Action = InputBindings::Action;

struct BindingsFixture : ::testing::Test {
    // The store goes in after both resets, so the first Instance call of a test meets an empty
    // store and starts from the defaults.
    void SetUp() override {
        Services::Reset();
        Managers::ResetAll();
        Services::SetStore(store);
    }
    void TearDown() override {
        Managers::ResetAll();
        Services::Reset();
    }
    // GoogleTest builds a fixture object per test, so each test has a store of its own. The
    // pointer is kept here as well so that a test can write raw text behind the bindings' back.
    std::shared_ptr<MemoryStore> store = std::make_shared<MemoryStore>();
};

TEST_F(BindingsFixture, DefaultsAreThePhysicalKeysOfTheControlsTable) {
    const InputBindings& b = InputBindings::Instance();
    // Order matters in these lists: the first name is slot 0 and the second is slot 1, the numbers
    // SetKey takes.
    EXPECT_EQ(b.Keys(Action::MoveUp), (std::vector<std::string>{"W", "Up"}));
    EXPECT_EQ(b.Keys(Action::Attack), (std::vector<std::string>{"Space", "J"}));
    EXPECT_EQ(b.Keys(Action::Ability3), (std::vector<std::string>{"3", ";"}));
    EXPECT_EQ(b.Keys(Action::Back), (std::vector<std::string>{"Escape", "AC Back"}));
}

TEST_F(BindingsFixture, ARebindingIsKeptAcrossLaunchesAndBadStoredTextKeepsTheDefaults) {
    // Set replaces the whole list, so attack goes from Space and J to F alone.
    ASSERT_TRUE(InputBindings::Instance().Set(Action::Attack, {"F"}));
    Managers::ResetAll();  // the next launch reads the store again
    EXPECT_EQ(InputBindings::Instance().Keys(Action::Attack), (std::vector<std::string>{"F"}));
    EXPECT_EQ(InputBindings::Instance().Keys(Action::MoveLeft), InputBindings::DefaultKeys(Action::MoveLeft));

    // Text that does not parse must cost no more than the stored change: attack goes back to Space
    // and J.
    store->SetString(InputBindings::kStoreKey, "{not json");
    Managers::ResetAll();
    EXPECT_EQ(InputBindings::Instance().Keys(Action::Attack), InputBindings::DefaultKeys(Action::Attack));
    // An action stored with a wrong type keeps its default; the others take the stored keys.
    store->SetString(InputBindings::kStoreKey, R"({"attack": "F", "back": ["Backspace"], "jump": ["X"]})");
    Managers::ResetAll();
    EXPECT_EQ(InputBindings::Instance().Keys(Action::Attack), InputBindings::DefaultKeys(Action::Attack));
    EXPECT_EQ(InputBindings::Instance().Keys(Action::Back), (std::vector<std::string>{"Backspace"}));
    // The reset has to reach the store as well. If it changed only the keys in memory, Backspace
    // would come back after the ResetAll below.
    ASSERT_TRUE(InputBindings::Instance().ResetToDefaults());
    Managers::ResetAll();
    EXPECT_EQ(InputBindings::Instance().Keys(Action::Back), InputBindings::DefaultKeys(Action::Back));
}

// The rebinding rules, one case per row, each from the default bindings.
TEST_F(BindingsFixture, RebindingSwapsAClashingKeyAndRefusesWhatWouldLeaveAnActionKeyless) {
    using Outcome = InputBindings::Rebind::Outcome;
    using Refusal = InputBindings::Rebind::Refusal;
    // A row with no second action repeats the action itself in other, so both key checks then look
    // at the same list.
    struct Case {
        const char* what;
        Action action;
        int slot;
        const char* key;
        Outcome outcome;
        Refusal refusal;
        std::vector<std::string> actionKeys;  // the action's keys afterwards
        Action other;                         // the clashing action (Swapped / OnlyKey)
        std::vector<std::string> otherKeys;   // its keys afterwards
    };
    // A swap puts the displaced key into the very slot that lost one. Attack holds Space and J and
    // takes W into slot 0; W leaves slot 0 of MoveUp, Space lands there, and moving up ends with
    // Space and Up.
    const Case cases[] = {
        {"a free key", Action::Attack, 0, "F", Outcome::Bound, Refusal::None, {"F", "J"}, Action::Attack, {"F", "J"}},
        {"another action's key: swapped", Action::Attack, 0, "W", Outcome::Swapped, Refusal::None, {"W", "J"},
         Action::MoveUp, {"Space", "Up"}},
        {"the action's other key: the slots swap", Action::Attack, 0, "J", Outcome::Swapped, Refusal::None,
         {"J", "Space"}, Action::Attack, {"J", "Space"}},
        {"the key it already has", Action::Attack, 1, "J", Outcome::Unchanged, Refusal::None, {"Space", "J"},
         Action::Attack, {"Space", "J"}},
        {"Escape is back's", Action::Attack, 0, "Escape", Outcome::Refused, Refusal::Reserved, {"Space", "J"},
         Action::Attack, {"Space", "J"}},
        {"F11 is fullscreen's", Action::Back, 1, "F11", Outcome::Refused, Refusal::Reserved, {"Escape", "AC Back"},
         Action::Back, {"Escape", "AC Back"}},
        {"no third slot", Action::Attack, 2, "F", Outcome::Refused, Refusal::BadSlot, {"Space", "J"}, Action::Attack,
         {"Space", "J"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Makes the rows independent of their order; the W row would otherwise leave Space on
        // moving up for the rows after it.
        ASSERT_TRUE(InputBindings::Instance().ResetToDefaults());
        const InputBindings::Rebind r = InputBindings::Instance().SetKey(c.action, c.slot, c.key);
        EXPECT_EQ(r.outcome, c.outcome);
        EXPECT_EQ(r.refusal, c.refusal);
        EXPECT_EQ(InputBindings::Instance().Keys(c.action), c.actionKeys);
        EXPECT_EQ(InputBindings::Instance().Keys(c.other), c.otherKeys);
        if (c.outcome == Outcome::Swapped) {
            EXPECT_EQ(r.other, c.other);
        }
    }
}

// One chain of changes, where each step starts from the keys the step before left. Actions are cut
// to a single key with Set so that slot 1 is empty and has nothing to hand back in a clash.
TEST_F(BindingsFixture, AnEmptySlotTakesAKeyFromAnActionWithTwoButNeverItsOnlyOne) {
    InputBindings& b = InputBindings::Instance();
    ASSERT_TRUE(b.Set(Action::Ability1, {"1"}));
    ASSERT_TRUE(b.Set(Action::Ability2, {"2"}));
    // Ability 1's empty second slot takes W from moving up, which keeps Up.
    auto r = b.SetKey(Action::Ability1, 1, "W");
    EXPECT_EQ(r.outcome, InputBindings::Rebind::Outcome::Swapped);
    EXPECT_TRUE(r.givenBack.empty());
    EXPECT_EQ(b.Keys(Action::Ability1), (std::vector<std::string>{"1", "W"}));
    EXPECT_EQ(b.Keys(Action::MoveUp), (std::vector<std::string>{"Up"}));
    // A key taken into a slot that holds one gives that one back: ability 2 takes W for its 2.
    r = b.SetKey(Action::Ability1, 1, "2");
    // The only key of ability 2 may be taken here because W goes the other way: ability 1 ends
    // with 1 and 2, ability 2 with W.
    EXPECT_EQ(r.outcome, InputBindings::Rebind::Outcome::Swapped);  // from slot 1 (W) given back to ability 2
    EXPECT_EQ(b.Keys(Action::Ability2), (std::vector<std::string>{"W"}));
    ASSERT_TRUE(b.Set(Action::Ability3, {"3"}));
    ASSERT_TRUE(b.Set(Action::Attack, {"Space"}));
    // Slot 1 of attack is empty, so taking 3 would leave ability 3 with no key. The refusal names
    // the action that holds the key and changes nothing.
    r = b.SetKey(Action::Attack, 1, "3");
    EXPECT_EQ(r.outcome, InputBindings::Rebind::Outcome::Refused);
    EXPECT_EQ(r.refusal, InputBindings::Rebind::Refusal::OnlyKey);
    EXPECT_EQ(r.other, Action::Ability3);
    EXPECT_EQ(b.Keys(Action::Ability3), (std::vector<std::string>{"3"}));
    // What was changed is kept.
    Managers::ResetAll();
    EXPECT_EQ(InputBindings::Instance().Keys(Action::Ability1), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(InputBindings::Instance().Keys(Action::MoveUp), (std::vector<std::string>{"Up"}));
}

}  // namespace
}  // namespace vd
