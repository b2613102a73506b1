#include <gtest/gtest.h>

#include <algorithm>

#include "arena/Character.h"
#include "arena/FocusArea.h"
#include "arena/Player.h"
#include "arena/PlayerUi.h"
#include "arena/Weapon.h"
#include "combat/AbilitiesImpact.h"
#include "combat/CharactersData.h"
#include "combat/ReusableFx.h"
#include "combat/WeaponsData.h"
#include "content/FighterTemplate.h"
#include "content/PickupContent.h"
#include "content/ResourceManager.h"
#include "engine/GameObject.h"
#include "engine/Layers.h"
#include "engine/Templates.h"
#include "engine/World.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/Animator.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "frontend/CharacterSounds.h"

namespace vd {
namespace {

class FighterTemplateTest : public testing::Test {
protected:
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
    ASSERT_NE(player, nullptr);
    EXPECT_TRUE(player->IsDead) << "a pooled body counts as dead";
    EXPECT_FALSE(player->Agent->enabled) << "the agent is off until Init";
    EXPECT_TRUE(player->GetComponent<Rigidbody>()->isKinematic());
    EXPECT_EQ(player->character->animator(), fighter->GetComponent<Animator>());
    for (const Ref<ReusableFx>* fx : {&player->blood, &player->levelUp, &player->stunned, &player->yellowUp,
                                      &player->greenUp, &player->redUp, &player->damageRune, &player->hasteRune}) {
        ASSERT_TRUE(*fx);
        EXPECT_FALSE((*fx)->IsShown());
        EXPECT_GT((*fx)->lifeTime, 0.0f);
    }
    EXPECT_TRUE(player->circle);
    EXPECT_TRUE(player->character->rightHand);
    EXPECT_EQ(player->character->rightHand->name, "rightHand");
    PickupContent::Load().RegisterTemplates();
    EXPECT_TRUE(Templates::Has(player->healPotion)) << "the heal potion is a registered rune: " << player->healPotion;
    EXPECT_TRUE(player->playerUi->target);
}

TEST_F(FighterTemplateTest, EveryCharacterRecordHasAModelNamedLikeIt) {
    GameObject* fighter = Templates::Instantiate(ResourceManager::kFighterTemplate);
    auto* character = fighter->GetComponent<Character>();
    ASSERT_TRUE(character->models);
    const auto& children = character->models->transform().children();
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
    EXPECT_EQ(names.size(), WeaponsData::InitialData().data.size());
    for (const WeaponData& w : WeaponsData::InitialData().data) {
        SCOPED_TRACE(w.name);
        const std::string name = ResourceManager::kWeaponTemplatePrefix + w.name;
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end());
        GameObject* weapon = Templates::Instantiate(name);
        ASSERT_NE(weapon, nullptr);
        EXPECT_EQ(weapon->name, w.name);
        auto* part = weapon->GetComponent<Weapon>();
        ASSERT_NE(part, nullptr);
        ASSERT_NE(part->Controller(), nullptr);
        EXPECT_TRUE(part->Controller()->errors().empty());
        for (const char* parameter : {"MoveSpeed", "AttackSpeed", "IsRun", "IsStun", "Attack", "Dance", "Death"}) {
            EXPECT_GE(part->Controller()->FindParameter(parameter), 0) << parameter;
        }
    }
}

}  // namespace
}  // namespace vd
