// An arena scene built from its layout holds the objects the match code is written against.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "arena/ZoneBorder.h"
#include "arena/layout/ArenaCatalog.h"
#include "arena/layout/ArenaScene.h"
#include "arena/layout/ArenaScenes.h"
#include "arena/layout/ChestSpot.h"
#include "arena/layout/RuneSpot.h"
#include "arena/layout/SeeThroughWall.h"
#include "arena/layout/VendorSpot.h"
#include "core/Log.h"
#include "engine/Camera.h"
#include "engine/Layers.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/SphereCollider.h"

namespace vd {
namespace {

// Builds arena scenes and compares the objects in the world with the layout they came from. SetUp
// resets the shared clock and scene registry and routes log messages into errors_, so a test can
// demand either a silent build or one particular complaint. The first test calls the builder
// directly and goes through the scene piece by piece, the second loads by name through the scene
// registry, and the third asks for an arena whose layout file is missing. Each test has its own
// World, while the log sink and the scene registry are process-wide and have to be put back in
// TearDown.
class ArenaLayoutSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        SceneManager::ResetForTests();
        previousSink_ = Log::SetSink([this](LogLevel level, std::string_view category, std::string_view message) {
            // Warnings count as errors here, so a mere warning fails a test that expects errors_
            // to be empty. Lower levels are dropped.
            if (level >= LogLevel::Warning) errors_.push_back(std::string(category) + ": " + std::string(message));
        });
    }
    void TearDown() override {
        // The installed sink captures this fixture, so leaving it in place would let a later log
        // call write into a destroyed object.
        Log::SetSink(previousSink_);
        SceneManager::ResetForTests();
    }

    // The count check is non-fatal. With no match at(0) throws and ends the test, and with several
    // the first one is returned after the failure is recorded.
    GameObject& Only(const char* tag) {
        const auto found = world_.FindGameObjectsWithTag(tag);
        EXPECT_EQ(found.size(), 1u) << tag;
        return *found.at(0);
    }

    World world_;
    std::vector<std::string> errors_;
    Log::Sink previousSink_;
};

TEST_F(ArenaLayoutSceneTest, ArenaHoldsTheObjectsTheMatchIsWiredTo) {
    ArenaScene* scene = ArenaScenes::Build(world_, "Arena_2_2");
    // Fatal, because scene is dereferenced below. The message tests errors_ first, since a null
    // scene need not come with a logged error.
    ASSERT_NE(scene, nullptr) << (errors_.empty() ? "" : errors_.front());
    // The streamed front() is evaluated only when the check fails, which is exactly when errors_
    // has an element.
    EXPECT_TRUE(errors_.empty()) << errors_.front();
    const ArenaLayout& layout = scene->layout;
    EXPECT_EQ(ArenaScene::Find(world_), scene);
    EXPECT_EQ(scene->theme.name, "tundra");

    // The tagged objects the match code finds.
    EXPECT_EQ(&Only("ArenaManager"), scene->arenaManager.get());
    EXPECT_EQ(&Only("GameController"), scene->gameController.get());
    GameObject& canvas = Only("WorldSpaceCanvas");
    // Fatal, so that the two indexed lookups below can't run past the children.
    ASSERT_EQ(canvas.transform().childCount(), 2);
    EXPECT_EQ(canvas.transform().GetChild(0)->gameObject().name, "Bars");
    EXPECT_EQ(canvas.transform().GetChild(1)->gameObject().name, "Labels");

    // The camera stands at its offset from the origin, looking down at the layout's angle.
    GameObject& cameraObject = Only(Camera::kMainCameraTag);
    Camera* camera = cameraObject.GetComponent<Camera>();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(Camera::main(), camera);
    EXPECT_FLOAT_EQ(camera->fieldOfView, layout.camera.fieldOfView);
    EXPECT_LT(glm::length(cameraObject.transform().position() - layout.camera.offset), 1e-4f);
    const glm::vec3 forward = cameraObject.transform().forward();
    // For a unit vector looking down, y is minus the sine of the pitch: a forward.y of -0.5 gives
    // asin(0.5), or 30 degrees.
    EXPECT_NEAR(glm::degrees(std::asin(-forward.y)), layout.camera.pitch, 0.01f);
    // The arcsine is the same for a camera turned to face backwards, so the direction along z is
    // checked separately.
    EXPECT_GT(forward.z, 0.0f);

    // The spawn group: one child per spawn point, in order.
    GameObject* spawns = world_.Find("Spawns");
    ASSERT_NE(spawns, nullptr);
    EXPECT_EQ(spawns, scene->spawns.get());
    ASSERT_GE(spawns->transform().childCount(), 16);
    ASSERT_EQ(static_cast<size_t>(spawns->transform().childCount()), layout.spawnPoints.size());
    for (size_t i = 0; i < layout.spawnPoints.size(); ++i) {
        // Compared exactly and by index, so a reordered child fails just as a shifted one does.
        EXPECT_EQ(spawns->transform().GetChild(static_cast<int>(i))->position(), layout.spawnPoints[i]) << i;
    }

    // Floors and walls are solid boxes on their layers; the see-through ones carry the marker.
    GameObject* walls = world_.Find("Walls");
    ASSERT_NE(walls, nullptr);
    // Equal counts let index i below stand for the same wall in the scene and in the layout.
    ASSERT_EQ(static_cast<size_t>(walls->transform().childCount()), layout.walls.size());
    int seeThrough = 0;
    for (size_t i = 0; i < layout.walls.size(); ++i) {
        GameObject& wall = walls->transform().GetChild(static_cast<int>(i))->gameObject();
        EXPECT_EQ(wall.layer, Layers::Walls);
        auto* box = wall.GetComponent<BoxCollider>();
        ASSERT_NE(box, nullptr);
        EXPECT_FALSE(box->isTrigger);
        // The collider stands where the layout's box does, turned the same way.
        float minX = 1e9f, maxX = -1e9f, minZ = 1e9f, maxZ = -1e9f;
        // Bounds are axis-aligned while a wall may be turned, so the expected rectangle is the one
        // enclosing the turned footprint. A 2 by 2 box turned 45 degrees spans about 2.83 on both
        // axes. Corners are 2D, with their y holding the world's z, and the inverted start values
        // make the first corner set all four limits.
        for (const glm::vec2& c : layout.walls[i].box.FootprintCorners()) {
            minX = std::min(minX, c.x);
            maxX = std::max(maxX, c.x);
            minZ = std::min(minZ, c.y);
            maxZ = std::max(maxZ, c.y);
        }
        const Bounds b = box->bounds();
        EXPECT_NEAR(b.min().x, minX, 1e-3f) << i;
        EXPECT_NEAR(b.max().x, maxX, 1e-3f) << i;
        EXPECT_NEAR(b.min().z, minZ, 1e-3f) << i;
        EXPECT_NEAR(b.max().z, maxZ, 1e-3f) << i;
        EXPECT_NEAR(b.max().y, layout.walls[i].box.Top(), 1e-3f) << i;
        // Checked both ways: a see-through wall without the marker fails, and so does an opaque
        // wall that has it.
        EXPECT_EQ(wall.GetComponent<SeeThroughWall>() != nullptr, layout.walls[i].seeThrough) << i;
        seeThrough += layout.walls[i].seeThrough ? 1 : 0;
    }
    // Without at least one see-through wall in this layout, the loop above would only have proved
    // that the marker is absent.
    EXPECT_GT(seeThrough, 0);
    for (Transform* floor : world_.Find("Floor")->transform().children()) {
        EXPECT_EQ(floor->gameObject().layer, Layers::Floor);
        EXPECT_NE(floor->gameObject().GetComponent<BoxCollider>(), nullptr);
    }

    // Chests and rune spots.
    const auto chests = world_.FindGameObjectsWithTag(ChestSpot::kTag);
    ASSERT_EQ(chests.size(), layout.chests.size());
    for (GameObject* chest : chests) {
        EXPECT_EQ(chest->layer, Layers::Chest);
        EXPECT_NE(chest->GetComponent<BoxCollider>(), nullptr);
        EXPECT_NE(chest->GetComponent<ChestSpot>(), nullptr);
    }
    ASSERT_EQ(scene->runeSpots.size(), layout.runeSpots.size());
    for (size_t i = 0; i < layout.runeSpots.size(); ++i) {
        RuneSpot* spot = scene->runeSpots[i].get();
        ASSERT_NE(spot, nullptr);
        EXPECT_EQ(spot->runeTemplates, layout.runeSpots[i].templates);
        EXPECT_EQ(spot->runePosition->transform().position(), layout.runeSpots[i].position);
        EXPECT_GT(spot->target->transform().position().y, layout.runeSpots[i].position.y);
    }

    // The safe zone: its collider's half width is the radius, and it shrinks with the area.
    ASSERT_NE(scene->zoning.get(), nullptr);
    EXPECT_EQ(scene->zoning->transform().position(), glm::vec3(0.0f));
    auto* safe = scene->safeZone->GetComponent<BoxCollider>();
    ASSERT_NE(safe, nullptr);
    EXPECT_NEAR(safe->bounds().extents.x, layout.safeZone.radius, 1e-3f);
    // Halves width and depth but leaves height alone. The scale is not restored, so the border
    // checks below run on the shrunken zone: with a radius of 40, the half width is now 20.
    scene->safeZone->transform().SetLocalScale(glm::vec3(0.5f, 1.0f, 0.5f));
    EXPECT_NEAR(safe->bounds().extents.x, 0.5f * layout.safeZone.radius, 1e-3f);
    const auto border = world_.FindGameObjectsWithTag("VoidBorder");
    // The ring's parent carries the tag too, hence one more than the number of segments.
    ASSERT_EQ(border.size(), static_cast<size_t>(layout.safeZone.borderSegments) + 1);
    // The ring is geometry the bots' sensors feel, not physics colliders.
    auto* ring = scene->voidBorder->GetComponent<ZoneBorder>();
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(ring->pieceCount(), static_cast<size_t>(layout.safeZone.borderSegments));
    for (GameObject* piece : border) {
        // The parent is not a piece of the ring, so the distance check does not apply to it.
        if (piece == scene->voidBorder.get()) continue;
        EXPECT_EQ(piece->GetComponent<Collider>(), nullptr);
        const glm::vec3 c = piece->transform().position();
        // Half the layout radius, because the zone is still scaled to 0.5. Distance is taken from
        // the world origin, where the zone is centred.
        EXPECT_NEAR(std::hypot(c.x, c.z), 0.5f * layout.safeZone.radius, 0.05f);
    }

    // The bonus stage.
    ASSERT_NE(scene->bonusSpawn.get(), nullptr);
    EXPECT_EQ(scene->bonusSpawn->transform().position(), layout.bonusStage.spawn);
    ASSERT_NE(scene->perkVendor.get(), nullptr);
    ASSERT_NE(scene->healVendor.get(), nullptr);
    EXPECT_EQ(scene->perkVendor->type, VendorKind::Perk);
    EXPECT_EQ(scene->healVendor->type, VendorKind::Heal);
    EXPECT_EQ(scene->perkVendor->nameKey, "vendor_perk_name");
    for (GameObject* trigger : {&scene->perkVendor->gameObject(), &scene->healVendor->gameObject(), scene->portal.get()}) {
        auto* sphere = trigger->GetComponent<SphereCollider>();
        ASSERT_NE(sphere, nullptr) << trigger->name;
        EXPECT_TRUE(sphere->isTrigger) << trigger->name;
    }

    // The navigation mesh is active; the match has nothing to walk on otherwise.
    const NavMesh* mesh = NavigationWorld::Of(world_).activeMesh();
    ASSERT_NE(mesh, nullptr);
    for (const glm::vec3& p : layout.spawnPoints) EXPECT_TRUE(mesh->SamplePosition(p, 0.3f).has_value());
    EXPECT_EQ(world_.Find("TestAgents"), nullptr);
}

TEST_F(ArenaLayoutSceneTest, EveryArenaIsRegisteredAndLoadsByName) {
    // SetUp emptied the scene registry, so the arenas must be registered before anything is looked
    // up or loaded.
    RegisterArenaScenes();
    // The names come from the catalogue, so an arena added there is covered without changing this
    // test.
    for (const std::string& name : ArenaCatalog::Instance().SceneNames()) EXPECT_TRUE(SceneManager::Has(name)) << name;
    ASSERT_TRUE(SceneManager::LoadNow(world_, "Arena_4_1"));
    ArenaScene* scene = ArenaScene::Find(world_);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->layout.name, "Arena_4_1");
    EXPECT_EQ(scene->theme.name, "dungeon");
    EXPECT_TRUE(errors_.empty()) << errors_.front();
}

TEST_F(ArenaLayoutSceneTest, BrokenArenaBuildsNothingAndReturnsToTheMenu) {
    SceneManager::Register("MenuScreen", [](World& w) { w.Create("Menu"); });
    EXPECT_EQ(ArenaScenes::Build(world_, "Arena_9_9"), nullptr);
    // Checked before any frame runs: the failed build left nothing behind, and the menu has not
    // been loaded yet.
    EXPECT_EQ(world_.ObjectCount(), 0u);
    ASSERT_FALSE(errors_.empty());
    EXPECT_NE(errors_.front().find("arenas/Arena_9_9.json: missing"), std::string::npos) << errors_.front();
    // The return to the menu takes effect during a frame, not inside Build.
    world_.Frame(Time::kFixedDeltaTime);
    EXPECT_NE(world_.Find("Menu"), nullptr);
    EXPECT_EQ(ArenaScene::Find(world_), nullptr);
}

}  // namespace
}  // namespace vd
