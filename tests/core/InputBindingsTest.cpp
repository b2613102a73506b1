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
    void SetUp() override {
        Services::Reset();
        Managers::ResetAll();
        Services::SetStore(store);
    }
    void TearDown() override {
        Managers::ResetAll();
        Services::Reset();
    }
    std::shared_ptr<MemoryStore> store = std::make_shared<MemoryStore>();
};

TEST_F(BindingsFixture, DefaultsAreThePhysicalKeysOfTheControlsTable) {
    const InputBindings& b = InputBindings::Instance();
    EXPECT_EQ(b.Keys(Action::MoveUp), (std::vector<std::string>{"W", "Up"}));
    EXPECT_EQ(b.Keys(Action::Attack), (std::vector<std::string>{"Space", "J"}));
    EXPECT_EQ(b.Keys(Action::Ability3), (std::vector<std::string>{"3", ";"}));
    EXPECT_EQ(b.Keys(Action::Back), (std::vector<std::string>{"Escape", "AC Back"}));
}

TEST_F(BindingsFixture, ARebindingIsKeptAcrossLaunchesAndBadStoredTextKeepsTheDefaults) {
    ASSERT_TRUE(InputBindings::Instance().Set(Action::Attack, {"F"}));
    Managers::ResetAll();  // the next launch reads the store again
    EXPECT_EQ(InputBindings::Instance().Keys(Action::Attack), (std::vector<std::string>{"F"}));
    EXPECT_EQ(InputBindings::Instance().Keys(Action::MoveLeft), InputBindings::DefaultKeys(Action::MoveLeft));

    store->SetString(InputBindings::kStoreKey, "{not json");
    Managers::ResetAll();
    EXPECT_EQ(InputBindings::Instance().Keys(Action::Attack), InputBindings::DefaultKeys(Action::Attack));
    // An action stored with a wrong type keeps its default; the others take the stored keys.
    store->SetString(InputBindings::kStoreKey, R"({"attack": "F", "back": ["Backspace"], "jump": ["X"]})");
    Managers::ResetAll();
    EXPECT_EQ(InputBindings::Instance().Keys(Action::Attack), InputBindings::DefaultKeys(Action::Attack));
    EXPECT_EQ(InputBindings::Instance().Keys(Action::Back), (std::vector<std::string>{"Backspace"}));
    ASSERT_TRUE(InputBindings::Instance().ResetToDefaults());
    Managers::ResetAll();
    EXPECT_EQ(InputBindings::Instance().Keys(Action::Back), InputBindings::DefaultKeys(Action::Back));
}

}  // namespace
}  // namespace vd
