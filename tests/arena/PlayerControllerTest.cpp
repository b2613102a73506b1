// The player's controls in a real arena: the stick steers in world axes at full speed however
// far it is pushed, buttons appear with the abilities and take taps only when ready, and a
// fallen or dancing fighter does nothing.

#include <gtest/gtest.h>

#include <memory>

#include "arena/ArenaController.h"
#include "arena/ArenaMatch.h"
#include "arena/Player.h"
#include "arena/PlayerController.h"
#include "arena/PlayerInfo.h"
#include "arena/PlayerInput.h"
#include "combat/Ability.h"
#include "content/ResourceManager.h"
#include "core/Managers.h"
#include "core/Random.h"
#include "core/Services.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/navigation/NavMeshAgent.h"
#include "support/GameFixture.h"

namespace vd::testing {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Controls set by the test.
class ScriptedInput final : public PlayerInput {
public:
    // Hands over the same command in every frame, so a control stays held until the test replaces
    // next.
    void Read(const PlayerController&, PlayerCommand& command) override { command = next; }
    PlayerCommand next;
};

// Loads a real arena scene and strips it down to the player's fighter, so that movement and
// cooldowns depend on the scripted input alone.
class PlayerControls : public testing_support::GameFixture {
protected:
    std::uint64_t Seed() const override { return 3; }
    void SetUp() override {
        GameFixture::SetUp();
        // Scene registrations are static. They are cleared before the test registers its own and
        // again in TearDown, so none leak between tests.
        SceneManager::ResetForTests();
        ArenaController::mode = ArenaController::Mode::DeathMatch;
        ArenaMatch::Options options;
        // The scene gets the same input object the test keeps, so changes to next reach the
        // running controller.
        options.input = [this] { return input; };
        ArenaMatch::RegisterScenes(options);
        ASSERT_TRUE(SceneManager::LoadNow(world, "Arena_1_1"));
        arena = world.FindObjectOfType<ArenaController>();
        control = world.FindObjectOfType<PlayerController>();
        ASSERT_TRUE(arena && control);
        me = arena->Player.get();
        ASSERT_NE(me, nullptr);
        // the bots stand aside: this is about the player's controls
        for (const Ref<Player>& fighter : arena->Players) {
            if (fighter.get() != me) world.Destroy(&fighter->gameObject());
        }
        // The match is stopped so that its rules do not react to the missing bots.
        arena->Stop();
        world.Frame(kFrame);
    }
    void TearDown() override {
        SceneManager::ResetForTests();
        GameFixture::TearDown();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Frame(kFrame);
    }

    std::shared_ptr<ScriptedInput> input = std::make_shared<ScriptedInput>();
    // Declared after input and therefore destroyed before it. The raw pointers below refer to
    // objects in this world and are not owned here.
    World world;
    ArenaController* arena = nullptr;
    PlayerController* control = nullptr;
    Player* me = nullptr;
};

TEST_F(PlayerControls, AHalfPushedStickMovesAtFullSpeedInWorldAxes) {
    EXPECT_EQ(control->Player.get(), me);
    input->next.horizontal = 0.5f;  // half right
    // Ten frames, a sixth of a second, give the agent time to reach its speed before it is
    // measured.
    Frames(10);
    const glm::vec3 v = me->Agent->velocity();
    EXPECT_NEAR(glm::length(v), me->Agent->speed, 0.05f * me->Agent->speed);
    EXPECT_GT(v.x, 0.0f);
    EXPECT_NEAR(v.z, 0.0f, 0.05f);
    EXPECT_NEAR(me->transform().forward().x, 1.0f, 1e-3f) << "the fighter faces the way the stick points";

    // Replaces the whole command, because otherwise the earlier push to the right would mix with
    // the new direction.
    input->next = PlayerCommand{};
    input->next.vertical = -1.0f;  // down: world -z
    Frames(10);
    EXPECT_LT(me->Agent->velocity().z, 0.0f);
    EXPECT_TRUE(me->IsRunning);

    input->next = PlayerCommand{};
    Frames(10);
    EXPECT_NEAR(glm::length(me->Agent->velocity()), 0.0f, 1e-3f);
    EXPECT_FALSE(me->IsRunning);
}

TEST_F(PlayerControls, AbilityButtonsAppearWithTheAbilitiesAndTakeTapsOnlyWhenReady) {
    for (const PlayerController::AbilityButton& b : control->abilityButtons) {
        EXPECT_FALSE(b.shown);
        EXPECT_FALSE(b.interactable);
        // A button without an ability has a full overlay, and it empties to 0 once a ready ability
        // is there.
        EXPECT_EQ(b.cooldownFill, 1.0f);
    }
    const Ability* source = ResourceManager::Instance()->abilities.front().get();
    ASSERT_NE(source, nullptr);
    // The fighter gets its own copy, as the source is shared by the resource manager. The copy is
    // initialised before it is added, and the buttons are told last.
    Ability* copy = source->CreateCopy(&me->transform());
    copy->Init(me);
    me->AddAbility(copy);
    control->NewAbilityNotify();
    Frames(1);
    // A reference into the controller's buttons, so the checks below read live values after each
    // run of frames.
    const PlayerController::AbilityButton& first = control->abilityButtons[0];
    EXPECT_TRUE(first.shown);
    EXPECT_EQ(first.icon, copy->icon);
    EXPECT_TRUE(first.interactable);
    EXPECT_EQ(first.cooldownFill, 0.0f);
    EXPECT_FALSE(control->abilityButtons[1].shown);

    input->next.abilities[0] = true;
    Frames(1);
    // Releases the button after one frame, so that a held tap cannot cast again when the cooldown
    // ends.
    input->next = PlayerCommand{};
    Frames(1);
    EXPECT_GT(first.cooldownFill, 0.0f) << "the tap was taken";
    EXPECT_FALSE(first.interactable);
    const float fill = first.cooldownFill;
    Frames(30);
    EXPECT_LT(first.cooldownFill, fill) << "the overlay empties as the cooldown runs";
    // Converts the cooldown from seconds to frames at 60 per second. The five extra frames leave
    // room for rounding.
    Frames(static_cast<int>(copy->cooldown * 60.0f) + 5);
    EXPECT_EQ(first.cooldownFill, 0.0f);
    EXPECT_TRUE(first.interactable);
}

TEST_F(PlayerControls, AFallenOrDancingFighterIgnoresTheControls) {
    const glm::vec3 start = me->transform().position();
    me->Dance();
    // The controls stay held through the dance and the death, so standing still comes from the
    // fighter ignoring them.
    input->next.horizontal = 1.0f;
    input->next.attack = true;
    Frames(20);
    EXPECT_NEAR(glm::distance(me->transform().position(), start), 0.0f, 0.05f);

    // Ends the dance first, so that death alone has to hold the fighter in the second half.
    me->StopDancing();
    me->Die(nullptr);
    Frames(20);
    EXPECT_NEAR(glm::distance(me->transform().position(), start), 0.0f, 0.05f);
    EXPECT_FALSE(me->IsRunning);
}

}  // namespace
}  // namespace vd::testing
