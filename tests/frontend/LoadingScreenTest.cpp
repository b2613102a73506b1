/*
 * Drives the two ways of changing scene on a small World: a loading screen that loads after a
 * delay and switches behind a fade, and a fade screen that asks for the scene when its fade ends.
 * The tests put a panel in the world, ask for a scene and step fixed frames, watching the scene
 * manager's load count to see the switch. Game time and the scene manager are global, so the
 * fixture resets both before it registers its scenes. Two plain tests at the side check the list
 * of arenas and the random choice from it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "core/Random.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/animation/AnimationLibrary.h"
#include "engine/animation/Animator.h"
#include "frontend/FadeScreen.h"
#include "frontend/LoadingScreen.h"

namespace vd {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
// Has to agree with the length of the clip in "FadePanel", since the timing checks below allow
// only two frames of difference.
constexpr float kFadeLength = 0.5f;  // the fade panel's fade-out clip, seconds

// A world with a menu scene and the arena scenes registered; each builds one marker object.
class SceneSwitchTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The time limits below are absolute game times, so the clock must start from zero in each
        // test.
        Time::Reset();
        SceneManager::ResetForTests();
        SceneManager::Register("MenuScreen", [](World& w) { w.Create("menu marker"); });
        // Only these names and the menu are registered, which is what makes "Arena_9_9" an unknown
        // scene further down.
        for (std::string_view name : LoadingScreen::GameScreens) {
            SceneManager::Register(std::string(name), [](World& w) { w.Create("arena marker"); });
        }
    }
    void TearDown() override { SceneManager::ResetForTests(); }

    // A panel object in the current scene with the fade panel's animation.
    GameObject* Panel(bool withAnimator = true) {
        GameObject* panel = world.Create("panel");
        if (withAnimator) panel->AddComponent<Animator>(AnimationLibrary::Instance().Get("FadePanel"));
        return panel;
    }
    // Runs frames until the scene changes or `limit` seconds pass; returns the game time then.
    float RunUntilSceneChange(float limit) {
        // The limit is compared with the game clock, not with the time since the call: after a run
        // to 2.0, a limit of 5.0 leaves about three more seconds. The result is -1 when no switch
        // came, so callers test its sign.
        const int loads = SceneManager::LoadCount();
        while (Time::time() < limit) {
            world.Frame(kFrame);
            if (SceneManager::LoadCount() != loads) return Time::time();
        }
        return -1.0f;
    }

    World world;
};

TEST_F(SceneSwitchTest, LoadingWaitsASecondThenSwitchesOnlyAfterTheFadeOut) {
    GameObject* panel = Panel();
    auto* loading = panel->AddComponent<LoadingScreen>();
    loading->LoadScene("Arena_2_3");
    EXPECT_EQ(loading->screenName, "Arena_2_3");

    float loadBegan = -1.0f;
    float fadeBegan = -1.0f;
    float switched = -1.0f;
    const int loads = SceneManager::LoadCount();
    while (Time::time() < 5.0f && switched < 0.0f) {
        world.Frame(kFrame);
        // The switch is looked for first because it takes the panel away with its scene; `loading`
        // must not be read after that.
        if (SceneManager::LoadCount() != loads) {
            switched = Time::time();
            break;
        }
        if (loadBegan < 0.0f && loading->operation) {
            loadBegan = Time::time();
            // The load is held back from the moment it begins, otherwise the scene could change
            // before the fade has played.
            EXPECT_FALSE(loading->operation->allowSceneActivation);
        }
        if (fadeBegan < 0.0f && loading->animator->GetCurrentAnimatorStateInfo().IsName("FadeOut")) {
            fadeBegan = Time::time();
            // The fade starts only once the held load has got as far as it can without being
            // activated.
            EXPECT_FLOAT_EQ(loading->operation->progress, LoadingScreen::kHeldProgress);
        }
    }
    // The delay is counted in whole frames, so the load may begin up to two frames late, about
    // 0.033 s. The small allowance below the delay absorbs rounding from adding up 1/60 steps.
    EXPECT_GE(loadBegan, LoadingScreen::kLoadDelay - 1e-4f);
    EXPECT_LT(loadBegan, LoadingScreen::kLoadDelay + 2 * kFrame);
    ASSERT_GT(fadeBegan, loadBegan);
    ASSERT_GT(switched, 0.0f);
    EXPECT_NEAR(switched - fadeBegan, kFadeLength, 2 * kFrame);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Arena_2_3");
    EXPECT_NE(world.Find("arena marker"), nullptr);
    EXPECT_EQ(world.Find("panel"), nullptr);  // gone with its scene
}

TEST_F(SceneSwitchTest, APanelThatLoadsOnStartWithNoOtherSettingLoadsTheMenu) {
    auto* loading = Panel()->AddComponent<LoadingScreen>();
    // No scene name is given here, so the switch shows that the menu is the default target.
    loading->loadOnStart = true;
    EXPECT_GT(RunUntilSceneChange(5.0f), LoadingScreen::kLoadDelay);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "MenuScreen");
}

TEST_F(SceneSwitchTest, APanelWithoutAnimatorStillSwitches) {
    auto* loading = Panel(false)->AddComponent<LoadingScreen>();
    loading->screenName = "Arena_1_1";
    // Starts the sequence directly with a name set by hand, without going through LoadScene.
    loading->StartSequence(loading->LoadSceneAsync());
    EXPECT_GT(RunUntilSceneChange(5.0f), LoadingScreen::kLoadDelay);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Arena_1_1");
}

TEST_F(SceneSwitchTest, NothingSwitchesWithoutLoadingOrAfterAnUnknownName) {
    auto* loading = Panel()->AddComponent<LoadingScreen>();
    // A negative result means that the time ran out with no switch.
    EXPECT_LT(RunUntilSceneChange(2.0f), 0.0f);
    loading->LoadScene("Arena_9_9");
    EXPECT_LT(RunUntilSceneChange(5.0f), 0.0f);
    EXPECT_EQ(loading->operation, nullptr);
}

TEST(LoadingScreen, GameScreensAreTheFifteenArenasInZoneOrder) {
    // The index runs on through both loops, so zone 2, arena 1 is entry 3 and zone 5, arena 3 is
    // entry 14.
    size_t i = 0;
    for (int zone = 1; zone <= 5; ++zone) {
        for (int arena = 1; arena <= 3; ++arena, ++i) {
            EXPECT_EQ(LoadingScreen::GameScreens[i], "Arena_" + std::to_string(zone) + "_" + std::to_string(arena));
        }
    }
}

TEST(LoadingScreen, RandomGameScreenCoversEveryArena) {
    // The fixed seed makes the draws repeatable. An even choice among fifteen names would give
    // each about 67 of the 1000 draws, so a missing one points to the choice and not to bad luck.
    Random::SeedAll(20240611);
    std::set<std::string> seen;
    for (int i = 0; i < 1000; ++i) {
        const std::string name = LoadingScreen::RandomGameScreen();
        EXPECT_NE(std::find(LoadingScreen::GameScreens.begin(), LoadingScreen::GameScreens.end(), name),
                  LoadingScreen::GameScreens.end())
            << name;
        seen.insert(name);
    }
    // Each drawn name was found in the list, so equal sizes mean that every arena came up.
    EXPECT_EQ(seen.size(), LoadingScreen::GameScreens.size());
}

TEST_F(SceneSwitchTest, FadeScreenLoadsOnlyWhenItsFadeEnds) {
    auto* fade = Panel()->AddComponent<FadeScreen>();
    // One frame runs first, so the fade is asked of a panel that is already running, and the time
    // is measured from there.
    world.Frame(kFrame);
    const float asked = Time::time();
    fade->FadeToScreen("MenuScreen");
    EXPECT_EQ(fade->screenToLoad, "MenuScreen");
    const float switched = RunUntilSceneChange(3.0f);
    EXPECT_NEAR(switched - asked, kFadeLength, 2 * kFrame);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "MenuScreen");
}

TEST_F(SceneSwitchTest, FadeScreenCompletingItsFadeLoadsAtOnce) {
    auto* fade = Panel()->AddComponent<FadeScreen>();
    // The target is set by hand and the fade's end is called directly, so no animation takes part.
    fade->screenToLoad = "Arena_5_3";
    const int loads = SceneManager::LoadCount();
    fade->OnFadeComplete();
    world.EndOfFrame();  // the switch happens at the end of the frame it was asked in
    EXPECT_EQ(SceneManager::LoadCount(), loads + 1);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Arena_5_3");
}

TEST_F(SceneSwitchTest, FadeScreenWithoutAnimatorLoadsAtOnce) {
    auto* fade = Panel(false)->AddComponent<FadeScreen>();
    // With no animator there is no fade whose end could start the load, so the very next frame
    // must bring the new scene.
    fade->FadeToScreen("MenuScreen");
    world.Frame(kFrame);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "MenuScreen");
}

}  // namespace
}  // namespace vd
