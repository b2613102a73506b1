// The red screen edge follows the player's fighter: shown while it stands alive outside the
// zone, gone when it is back inside or has fallen.

#include <gtest/gtest.h>

#include "arena/ArenaController.h"
#include "arena/Player.h"
#include "arena/ZoneHurtEdge.h"
#include "content/PickupContent.h"
#include "engine/GameObject.h"
#include "engine/ScreenEffects.h"
#include "support/FighterFixture.h"

namespace vd::testing {
namespace {

// The fixture builds an arena and a camera that share one world, and wires the edge component to
// the arena by hand. FighterFixture::SetUp must run first, because world_ is used right after it.
class ZoneHurtEdgeTest : public FighterFixture {
protected:
    void SetUp() override {
        FighterFixture::SetUp();
        PickupContent::Load().RegisterTemplates();
        GameObject* manager = world_->Create("ArenaManager");
        // The manager stays inactive until its controller has been given the spawns, so the
        // controller is never active with that field unset.
        manager->SetActive(false);
        GameObject* spawns = world_->Create("Spawns");
        // One point for each possible fighter, ten units apart along x: point 0 sits at x = 0,
        // point 3 at x = 30.
        for (int i = 0; i < ArenaController::kMaxFighters; ++i) {
            GameObject* point = world_->Create("Spawn", &spawns->transform());
            point->transform().SetLocalPosition(glm::vec3(10.0f * static_cast<float>(i), 0.0f, 0.0f));
        }
        arena_ = manager->AddComponent<ArenaController>();
        arena_->spawns = spawns;
        manager->SetActive(true);
        arena_->stop = true;
        GameObject* camera = world_->Create("Main Camera");
        edge_ = camera->AddComponent<ZoneHurtEdge>();
        edge_->arena = arena_;
        screen_ = camera->GetComponent<ScreenEffects>();
    }
    ArenaController* arena_ = nullptr;
    ZoneHurtEdge* edge_ = nullptr;
    ScreenEffects* screen_ = nullptr;
};

TEST_F(ZoneHurtEdgeTest, ShowsWhileThePlayersFighterStandsAliveOutsideTheZone) {
    Player* hero = arena_->Player.get();
    ASSERT_NE(hero, nullptr);
    ASSERT_NE(screen_, nullptr);
    struct Case {
        bool outside;
        bool dead;
        float edge;
    };
    // The order matters: the third case repeats the first one's input after the edge has been at
    // 1, so it proves that the edge is cleared and did not merely start at zero.
    for (const Case& c : {Case{false, false, 0.0f}, Case{true, false, 1.0f}, Case{false, false, 0.0f},
                          Case{true, true, 0.0f}}) {
        hero->IsOutOfZone = c.outside;
        hero->IsDead = c.dead;
        edge_->LateUpdate();
        EXPECT_EQ(screen_->hurtEdge, c.edge) << "outside " << c.outside << ", dead " << c.dead;
    }
}

}  // namespace
}  // namespace vd::testing
