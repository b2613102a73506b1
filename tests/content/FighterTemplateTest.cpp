/*
 * Instantiates the registered fighter and weapon templates and compares them with the data records
 * they must agree with: characters, weapons and the fighter's body. The fixture registers the
 * templates before each of its tests and keeps a World alive for the objects. The last test
 * instead swaps the assets directory for an altered copy, resets the managers and registers the
 * templates anew, then undoes all of it, because the directory, the managers and the templates are
 * shared by the whole process.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "arena/Character.h"
#include "arena/PlayerInfo.h"
#include "arena/layout/ArenaLayoutLoader.h"
#include "arena/FocusArea.h"
#include "arena/Player.h"
#include "arena/PlayerUi.h"
#include "arena/Weapon.h"
#include "combat/AbilitiesImpact.h"
#include "combat/CharactersData.h"
#include "combat/ReusableFx.h"
#include "combat/WeaponsData.h"
#include "content/FighterBody.h"
#include "content/FighterTemplate.h"
#include "content/PickupContent.h"
#include "content/ResourceManager.h"
#include "core/Managers.h"
#include "core/Resources.h"
#include "engine/GameObject.h"
#include "engine/Layers.h"
#include "engine/Templates.h"
#include "engine/World.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/Animator.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "frontend/CharacterSounds.h"

namespace vd {
namespace {

class FighterTemplateTest : public testing::Test {
protected:
    // The world is a member, so it already exists when this runs; a failed registration stops the
    // test before its body starts.
    void SetUp() override { ASSERT_TRUE(FighterTemplate::RegisterTemplates()); }
    World world_;
};

TEST_F(FighterTemplateTest, TheBodyCarriesEveryPartOnTheCharacterLayer) {
    GameObject* fighter = Templates::Instantiate(ResourceManager::kFighterTemplate);
    ASSERT_NE(fighter, nullptr);
    EXPECT_EQ(fighter->layer, Layers::Character);
    EXPECT_NE(fighter->GetComponent<Animator>(), nullptr);
    EXPECT_NE(fighter->GetComponent<NavMeshAgent>(), nullptr);
    EXPECT_NE(fighter->GetComponent<Rigidbody>(), nullptr);
    EXPECT_NE(fighter->GetComponent<CapsuleCollider>(), nullptr);
    EXPECT_NE(fighter->GetComponent<AbilitiesImpact>(), nullptr);
    EXPECT_NE(fighter->GetComponent<PlayerUi>(), nullptr);
    EXPECT_NE(fighter->GetComponent<CharacterSounds>(), nullptr);
    EXPECT_NE(fighter->GetComponent<FocusArea>(), nullptr);
    auto* player = fighter->GetComponent<Player>();
    // Asserted, not just expected, because the lines below go through this pointer.
    ASSERT_NE(player, nullptr);
    EXPECT_TRUE(player->IsDead) << "a pooled body counts as dead";
    EXPECT_FALSE(player->Agent->enabled) << "the agent is off until Init";
    EXPECT_TRUE(player->GetComponent<Rigidbody>()->isKinematic());
    EXPECT_EQ(player->character->animator(), fighter->GetComponent<Animator>());
    // The list holds pointers to the player's own references. Each must be set before it is used,
    // start hidden and have a positive life time.
    for (const Ref<ReusableFx>* fx : {&player->blood, &player->levelUp, &player->stunned, &player->yellowUp,
                                      &player->greenUp, &player->redUp, &player->damageRune, &player->hasteRune}) {
        ASSERT_TRUE(*fx);
        EXPECT_FALSE((*fx)->IsShown());
        EXPECT_GT((*fx)->lifeTime, 0.0f);
    }
    EXPECT_TRUE(player->circle);
    EXPECT_TRUE(player->character->rightHand);
    EXPECT_EQ(player->character->rightHand->name, "rightHand");
    // The fixture registers only what FighterTemplate provides; the runes come from the pickup
    // content and must be registered before the potion can be looked up.
    PickupContent::Load().RegisterTemplates();
    EXPECT_TRUE(Templates::Has(player->healPotion)) << "the heal potion is a registered rune: " << player->healPotion;
    EXPECT_TRUE(player->playerUi->target);
}

TEST_F(FighterTemplateTest, EveryCharacterRecordHasAModelNamedLikeIt) {
    GameObject* fighter = Templates::Instantiate(ResourceManager::kFighterTemplate);
    auto* character = fighter->GetComponent<Character>();
    ASSERT_TRUE(character->models);
    const auto& children = character->models->transform().children();
    // Equal counts together with a successful lookup for each record mean that no model is left
    // over without a record. Adding a character therefore takes both a record and a model.
    EXPECT_EQ(children.size(), CharactersData::InitialData().data.size());
    for (const CharacterData& c : CharactersData::InitialData().data) {
        SCOPED_TRACE(c.name);
        Transform* model = character->models->transform().Find(c.name);
        ASSERT_NE(model, nullptr);
        EXPECT_FALSE(model->gameObject().activeSelf()) << "no model shows before one is chosen";
    }
}

TEST_F(FighterTemplateTest, EveryWeaponRecordHasATemplateWithAWorkingAnimationSet) {
    const auto names = FighterTemplate::WeaponTemplateNames();
    // As with the models, the count catches a template without a record and the loop catches a
    // record without a template.
    EXPECT_EQ(names.size(), WeaponsData::InitialData().data.size());
    for (const WeaponData& w : WeaponsData::InitialData().data) {
        SCOPED_TRACE(w.name);
        const std::string name = ResourceManager::kWeaponTemplatePrefix + w.name;
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end());
        GameObject* weapon = Templates::Instantiate(name);
        ASSERT_NE(weapon, nullptr);
        // The instance carries the bare record name, without the prefix the template is registered
        // under.
        EXPECT_EQ(weapon->name, w.name);
        auto* part = weapon->GetComponent<Weapon>();
        ASSERT_NE(part, nullptr);
        ASSERT_NE(part->Controller(), nullptr);
        // The controller collects its problems in a list, so one that merely exists may still be
        // broken.
        EXPECT_TRUE(part->Controller()->errors().empty());
        for (const char* parameter : {"MoveSpeed", "AttackSpeed", "IsRun", "IsStun", "Attack", "Dance", "Death"}) {
            // The result is an index, so 0 is a valid find and a negative value means the
            // parameter is missing.
            EXPECT_GE(part->Controller()->FindParameter(parameter), 0) << parameter;
        }
    }
}

// Widening the fighter in its data widens it everywhere: the template's collider and agent, the
// navigation mesh's erosion, the name plate's height and the blow of a record without reach.
TEST(FighterBodyData, EveryPartThatMustAgreeWithTheBodyReadsTheFighterData) {
    // A plain test without the fixture, since the templates must be registered only after the
    // altered data is in place.
    const std::filesystem::path shipped = Resources::AssetsDir();
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("vd_fighter_body_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::copy(shipped, dir, std::filesystem::copy_options::recursive);
    {
        // Starts from the shipped document, read before the directory is switched, so the fields
        // not changed here keep their shipped values.
        nlohmann::json fighter = *Resources::LoadJson(FighterBody::kResource);
        // The five numbers all differ, so a part that reads the wrong field, such as the body's
        // radius for the agent's, fails its check.
        fighter["body"]["radius"] = 0.8;
        fighter["agent"]["radius"] = 0.75;
        fighter["agent"]["height"] = 2.5;
        fighter["uiAnchorHeight"] = 3.1;
        fighter["blowReach"] = 2.2;
        std::ofstream(dir / FighterBody::kResource) << fighter.dump();
    }
    Resources::SetAssetsDir(dir);
    // Comes after the switch, so that the data read from here on is the altered copy's and not
    // something loaded earlier.
    Managers::ResetAll();
    {
        // The enclosing scope ends before the shipped data returns, so the world and its fighter
        // are gone by then.
        const FighterBody& body = FighterBody::Shipped();
        EXPECT_TRUE(FighterBody::ShippedErrors().empty());
        EXPECT_FLOAT_EQ(body.radius, 0.8f);
        // The width is the diameter: 2 * 0.8 = 1.6.
        EXPECT_FLOAT_EQ(body.Width(), 1.6f);

        const NavMeshBuildSettings nav = ArenaLayoutLoader::NavSettings();
        // The mesh is built for the agent's radius of 0.75, not for the body's 0.8.
        EXPECT_FLOAT_EQ(nav.agentRadius, 0.75f);
        EXPECT_FLOAT_EQ(nav.agentHeight, 2.5f);

        World world;
        ASSERT_TRUE(FighterTemplate::RegisterTemplates());
        GameObject* fighter = Templates::Instantiate(ResourceManager::kFighterTemplate);
        ASSERT_NE(fighter, nullptr);
        EXPECT_FLOAT_EQ(fighter->GetComponent<CapsuleCollider>()->radius, 0.8f);
        EXPECT_FLOAT_EQ(fighter->GetComponent<NavMeshAgent>()->radius, 0.75f);
        const auto* ui = fighter->GetComponent<PlayerUi>();
        ASSERT_TRUE(ui->target);
        // With an anchor object, the height shows as that object's local y.
        EXPECT_FLOAT_EQ(ui->target->transform().localPosition().y, 3.1f);

        world.SetViewed(true);  // the plate follows its fighter in a world that is drawn
        GameObject* bare = world.Create("bare");
        auto* plate = bare->AddComponent<PlayerUi>();  // no anchor of its own
        plate->Setup(std::make_shared<PlayerInfo>(1, *CharactersData::InitialData().Find("Warrior"),
                                                  *WeaponsData::InitialData().Find("Sword1")));
        // One frame lets the plate compute its anchor. Without an anchor object it must fall back
        // to the height in the fighter data, 3.1.
        world.Frame(1.0f / 60.0f);
        EXPECT_FLOAT_EQ(plate->anchor.y, 3.1f);

        // A copy, so the shared record keeps its radius. A radius of 0 means the weapon has no
        // reach of its own, and the blow takes the fighter's 2.2.
        WeaponData reachless = *WeaponsData::InitialData().Find("Sword1");
        reachless.radius = 0.0f;
        auto* player = fighter->GetComponent<Player>();
        player->Init(std::make_shared<PlayerInfo>(1, *CharactersData::InitialData().Find("Warrior"), reachless), 1.0f,
                     1.0f, 1.0f);
        EXPECT_FLOAT_EQ(player->BlowReach(), 2.2f);
        // The same player is set up a second time: the new record's reach must replace the
        // fallback left by the first.
        player->Init(std::make_shared<PlayerInfo>(1, *CharactersData::InitialData().Find("Warrior"),
                                                  *WeaponsData::InitialData().Find("Sword1")),
                     1.0f, 1.0f, 1.0f);
        EXPECT_FLOAT_EQ(player->BlowReach(), WeaponsData::InitialData().Find("Sword1")->radius) << "the record's own reach";
    }
    // The order matters: directory first, then the managers, then the templates, which would
    // otherwise keep the widened body for later tests. The copy is deleted once nothing reads from
    // it.
    Resources::SetAssetsDir(shipped);
    Managers::ResetAll();
    ASSERT_TRUE(FighterTemplate::RegisterTemplates());
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace vd
