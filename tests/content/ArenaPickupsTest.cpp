/*
 * Builds one arena, lets ArenaPickups equip it, then runs frames until runes have appeared and
 * checks the links between the parts. Build has to come before Attach, which works on the objects
 * already in the world. Expected counts, positions and rune names come from the arena's own
 * layout, so they follow changes to it.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "arena/layout/ArenaScene.h"
#include "arena/layout/ArenaScenes.h"
#include "arena/layout/RuneSpot.h"
#include "combat/Chest.h"
#include "combat/ChestIndicator.h"
#include "combat/Rune.h"
#include "combat/RuneIndicator.h"
#include "combat/RunePlacement.h"
#include "content/ArenaPickups.h"
#include "core/Random.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/World.h"

namespace vd {
namespace {

TEST(ArenaPickups, ABuiltArenaGetsWorkingChestsAndRuneSpots) {
    Time::Reset();
    // A fixed seed makes the random choices the same on every run.
    Random::SeedAll(3);
    World world;
    ArenaScene* scene = ArenaScenes::Build(world, "Arena_2_3");
    ASSERT_NE(scene, nullptr);
    const ArenaPickups::Result result = ArenaPickups::Attach(world);
    EXPECT_EQ(result.chests, static_cast<int>(scene->layout.chests.size()));
    EXPECT_EQ(result.runeSpots, static_cast<int>(scene->layout.runeSpots.size()));
    EXPECT_EQ(ArenaPickups::Attach(world).chests, 0) << "a second call equips nothing twice";

    constexpr float kFrame = 1.0f / 60.0f;
    for (int i = 0; i < 330; ++i) world.Frame(kFrame);  // 5.5 s: the first runes are out

    GameObject* canvas = world.FindWithTag("WorldSpaceCanvas");
    ASSERT_NE(canvas, nullptr);
    for (GameObject* o : world.Objects()) {
        if (const Chest* chest = o->GetComponent<Chest>()) {
            ASSERT_TRUE(chest->indicator);
            // Indicators are expected under a fixed child of the shared canvas, not under the
            // chest, so the order of the canvas's children matters.
            EXPECT_EQ(chest->indicator->transform().parent(), canvas->transform().GetChild(Chest::kCanvasBarChild));
            EXPECT_TRUE(chest->animator);
        }
        if (const RunePlacement* spot = o->GetComponent<RunePlacement>()) {
            // The layout's spot and the working placement sit on the same object, which lets the
            // two be compared.
            const RuneSpot* layoutSpot = o->GetComponent<RuneSpot>();
            ASSERT_TRUE(spot->indicator);
            EXPECT_EQ(spot->indicator->transform().parent(), canvas->transform().GetChild(RunePlacement::kCanvasTimerChild));
            ASSERT_TRUE(spot->HasRune());
            const Rune* rune = spot->rune->GetComponent<Rune>();
            ASSERT_NE(rune, nullptr);
            EXPECT_EQ(spot->rune->transform().position(), layoutSpot->runePosition->transform().position());
            // A spot may list several templates, so whichever of them was spawned is accepted.
            EXPECT_NE(std::find(layoutSpot->runeTemplates.begin(), layoutSpot->runeTemplates.end(), spot->rune->name),
                      layoutSpot->runeTemplates.end());
        }
    }
    // The scene manager's state lives outside this world and would otherwise carry over to the
    // next test.
    SceneManager::ResetForTests();
}

}  // namespace
}  // namespace vd
