/*
 * Exercises the registry that hands out weapon template names, abilities and session perks.
 * Lookups by name or key must be exact, random offers must hold three different entries, and the
 * abilities it returns are its own inactive objects, of which CreateCopy makes the active ones.
 * Each test gets a fresh world with one registry in it.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "combat/Ability.h"
#include "combat/Modificator.h"
#include "content/ResourceManager.h"
#include "core/Random.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/World.h"

namespace vd {
namespace {

class Registry : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        // A fixed seed makes the random draws below the same in each run.
        Random::SeedAll(7);
        registry = world.Create("ResourceManager")->AddComponent<ResourceManager>();
    }
    World world;
    ResourceManager* registry = nullptr;
};

TEST_F(Registry, TheFirstRegistryStaysTheInstanceAndALaterOneRemovesItself) {
    EXPECT_EQ(ResourceManager::Instance(), registry);
    // The reference turns false once its object is destroyed, which is how the test sees the
    // second registry go, without running a frame.
    Ref<GameObject> second(world.Create("ResourceManager"));
    second->AddComponent<ResourceManager>();
    EXPECT_FALSE(second);
    EXPECT_EQ(ResourceManager::Instance(), registry);
    EXPECT_TRUE(registry->gameObject().survivesSceneChange());
}

TEST_F(Registry, WeaponsAreFoundByTheirExactName) {
    EXPECT_EQ(registry->GetWeapon("Sword1"), std::optional<std::string>("Weapon/Sword1"));
    // Case counts, and a miss gives no value instead of a made-up template name.
    EXPECT_EQ(registry->GetWeapon("sword1"), std::nullopt);
    EXPECT_EQ(registry->GetWeapon(""), std::nullopt);
    EXPECT_EQ(registry->GetCharacters(), ResourceManager::kFighterTemplate);
}

TEST_F(Registry, RandomAbilitiesSkipEveryHeldKeyEvenOnAnotherObject) {
    Ability* held = registry->abilities.front().get();
    // A different object with the same key: exclusion must go by the key, since comparing pointers
    // would let the held ability be offered again.
    Ability* copy = held->CreateCopy();
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, held);
    const std::vector<Ability*> exclude = {copy};
    std::set<std::string> seen;
    // 50 draws of three give 150 picks, enough for each remaining ability to turn up. A much
    // longer list of abilities may need more draws.
    for (int draw = 0; draw < 50; ++draw) {
        const auto offer = registry->GetRandomAbilities(exclude);
        ASSERT_EQ(offer.size(), 3u);
        std::set<const Ability*> distinct(offer.begin(), offer.end());
        EXPECT_EQ(distinct.size(), 3u);
        for (const Ability* a : offer) {
            EXPECT_NE(a->descriptionKey, held->descriptionKey);
            seen.insert(a->descriptionKey);
        }
    }
    // One less than the registry holds, for the excluded key; this relies on no two abilities
    // sharing a key.
    EXPECT_EQ(seen.size(), registry->abilities.size() - 1) << "every other ability comes up";

    std::set<std::string> all;
    for (int draw = 0; draw < 50; ++draw) {
        for (const Ability* a : registry->GetRandomAbilities()) all.insert(a->descriptionKey);
    }
    EXPECT_EQ(all.size(), registry->abilities.size()) << "an empty exclusion excludes nothing";
}

TEST_F(Registry, RandomPerksAreThreeDifferentEntriesDrawnAfresh) {
    std::set<std::vector<const SessionPerk*>> draws;
    for (int draw = 0; draw < 20; ++draw) {
        const auto perks = registry->GetRandomSessionPerks();
        ASSERT_EQ(perks.size(), 3u);
        EXPECT_EQ(std::set<const SessionPerk*>(perks.begin(), perks.end()).size(), 3u);
        for (const SessionPerk* p : perks) {
            // The offers point into the registry's own list, so they stay valid only as long as
            // that list is not resized.
            EXPECT_GE(p, registry->perks.data());
            EXPECT_LT(p, registry->perks.data() + registry->perks.size());
        }
        draws.insert(perks);
    }
    // Guards against one offer being drawn once and then repeated. The order within an offer
    // counts as a difference.
    EXPECT_GT(draws.size(), 1u);
}

TEST_F(Registry, AbilitiesByKeyAreTheRegistryObjectsInKeyOrder) {
    const std::string a = registry->abilities[0]->descriptionKey;
    const std::string b = registry->abilities[1]->descriptionKey;
    // The result lines up with the keys, position by position: a repeated key is answered again,
    // and an unknown one leaves a null in its place instead of shortening the list.
    const auto found = registry->GetAbilitiesByKeys(std::vector<std::string>{b, a, b, "no_such_ability"});
    ASSERT_EQ(found.size(), 4u);
    EXPECT_EQ(found[0], registry->abilities[1].get());
    EXPECT_EQ(found[1], registry->abilities[0].get());
    EXPECT_EQ(found[2], found[0]) << "the same key twice gives the same object";
    EXPECT_EQ(found[3], nullptr);
}

TEST_F(Registry, TheRegistryObjectsNeverRunButTheirCopiesAreReadyToUse) {
    Ability* source = registry->abilities.front().get();
    EXPECT_FALSE(source->gameObject().activeInHierarchy());
    // Counted on the source first, to show that the copy brings all its modifiers along.
    const size_t modifiers = source->gameObject().GetComponents<Modificator>().size();
    Ability* copy = source->CreateCopy();
    EXPECT_TRUE(copy->gameObject().activeInHierarchy());
    EXPECT_EQ(copy->gameObject().GetComponents<Modificator>().size(), modifiers);
    EXPECT_EQ(copy->templateName, source->templateName);
    ASSERT_TRUE(copy->mainFx);
    EXPECT_FALSE(copy->mainFx->activeSelf()) << "the main effect starts hidden";
}

}  // namespace
}  // namespace vd
