/*
 * Covers what an ability does to the fighter it reaches and to the one who casts it. MakeAbility
 * builds an ability object with its modifiers, then Impact applies it from a caster to a target,
 * or SelfImpact applies it to its own user as a buff. Direct effects such as damage, healing and
 * stun are checked at once, while multipliers and time limits are checked after Run has let game
 * time pass.
 */
#include <gtest/gtest.h>

#include "combat/Ability.h"
#include "combat/Modificator.h"
#include "support/FighterFixture.h"

namespace vd {
namespace {

using Mod = Modificator::Modification;

class AbilitiesImpactTest : public FighterFixture {
protected:
    struct ModifierSetup {
        Mod modification;
        float value;
        float duration;
    };

    // An ability object carrying `mods` in order; `damage` multiplies the caster's damage.
    const Ability& MakeAbility(float damage, std::initializer_list<ModifierSetup> mods) {
        GameObject* object = world_->Create("TestAbility");
        auto* ability = object->AddComponent<Ability>();
        ability->damage = damage;
        ability->mechanic = Mechanics::Melee;
        for (const ModifierSetup& m : mods) {
            auto* mod = object->AddComponent<Modificator>();
            mod->modification = m.modification;
            mod->value = m.value;
            mod->duration = m.duration;
        }
        return *ability;
    }
    void SetUp() override {
        FighterFixture::SetUp();
        caster_ = Spawn({.at = {0, 0, 0}});
        target_ = Spawn({.at = {10, 0, 0}});
        // Both the maximum and the current health are raised, so the hits in these tests take a
        // small share and leave the target alive.
        target_->Info->Health = 1000;
        target_->Info->CurrentHealth = 1000.0f;
    }
    AbilitiesImpact& Effects() { return *target_->abilitiesImpact; }

    Player* caster_ = nullptr;
    Player* target_ = nullptr;
};

TEST_F(AbilitiesImpactTest, AnImpactDealsNearestOfTheMultiplierTimesTheCastersDamage) {
    const Ability& bolt = MakeAbility(1.5f, {});
    EXPECT_TRUE(Effects().Impact(caster_, bolt));
    // A tie goes to the even neighbour, so 67.5 becomes 68 while 22.5, met in the last test,
    // becomes 22. Rounding halves up would give 68 here too, but 23 there.
    EXPECT_EQ(Effects().damage, 68) << "nearest(1.5 x 45 = 67.5) goes to the even 68";
    EXPECT_EQ(target_->Info->CurrentHealth, 1000.0f - 68.0f);
    EXPECT_EQ(caster_->Info->DamageDone, 68);
}

TEST_F(AbilitiesImpactTest, TheCasterIsNeverHitByItsOwnAbility) {
    const Ability& slow = MakeAbility(1.0f, {{Mod::MoveSpeed, 0.5f, 2.0f}});
    EXPECT_FALSE(caster_->abilitiesImpact->Impact(caster_, slow));
    EXPECT_EQ(caster_->Info->CurrentHealth, 100.0f);
    EXPECT_TRUE(caster_->abilitiesImpact->impactMods.empty());
}

TEST_F(AbilitiesImpactTest, ModifiersActOnlyWhenTheHitLands) {
    // An evade of 2 is above a full chance of 1, which keeps luck out of the test.
    Player* dodger = Spawn({.at = {20, 0, 0}, .evade = 2.0f});
    const Ability& harmful = MakeAbility(1.0f, {{Mod::Stun, 0.0f, 1.0f}});
    EXPECT_FALSE(dodger->abilitiesImpact->Impact(caster_, harmful)) << "evaded";
    EXPECT_EQ(dodger->abilitiesImpact->Stun, 0.0f);

    // The same dodger with the same evade is reached this time, because an ability without damage
    // skips the roll.
    const Ability& harmless = MakeAbility(0.0f, {{Mod::Stun, 0.0f, 1.0f}});
    EXPECT_TRUE(dodger->abilitiesImpact->Impact(caster_, harmless)) << "no damage: no evasion roll";
    EXPECT_EQ(dodger->abilitiesImpact->Stun, 1.0f);
    EXPECT_EQ(dodger->Info->CurrentHealth, 100.0f);

    dodger->isUnbreakable = true;
    // The harmless hit left a stun of 1, which must be cleared, or the zero expected below would
    // say nothing about the refused hit.
    dodger->abilitiesImpact->Stun = 0.0f;
    EXPECT_FALSE(dodger->abilitiesImpact->Impact(caster_, harmful)) << "unhurtable";
    EXPECT_EQ(dodger->abilitiesImpact->Stun, 0.0f);
}

TEST_F(AbilitiesImpactTest, TimedMultipliersStackByMultiplicationAndExpire) {
    const Ability& shortSlow = MakeAbility(0.0f, {{Mod::MoveSpeed, 0.5f, 1.0f}});
    const Ability& longSlow = MakeAbility(0.0f, {{Mod::MoveSpeed, 0.5f, 2.0f}});
    const Ability& curse = MakeAbility(0.0f, {{Mod::DamageTaken, 1.5f, 1.0f}, {Mod::AttackSpeed, 0.8f, 1.0f},
                                             {Mod::DamageDone, 0.6f, 1.0f}});
    Effects().Impact(caster_, shortSlow);
    Effects().Impact(caster_, longSlow);
    Effects().Impact(caster_, curse);
    // The multipliers are read after a frame has run. The two slows give 0.5 x 0.5 = 0.25, and the
    // curse's three kinds each land in their own value without mixing.
    Run(kFrame);
    EXPECT_FLOAT_EQ(Effects().MoveSpeedValue, 0.25f);
    EXPECT_FLOAT_EQ(Effects().DamageTakenValue, 1.5f);
    EXPECT_FLOAT_EQ(Effects().AttackSpeedValue, 0.8f);
    EXPECT_FLOAT_EQ(Effects().DamageDoneValue, 0.6f);
    EXPECT_FLOAT_EQ(target_->EffectiveMoveSpeed(), 0.25f * target_->Info->MoveSpeed);

    // After about 1.5 s the one-second effects are gone and only the long slow is left, so the
    // speed goes back to 0.5; a further second outlasts that one too.
    Run(1.5f);
    EXPECT_FLOAT_EQ(Effects().MoveSpeedValue, 0.5f);
    EXPECT_FLOAT_EQ(Effects().DamageTakenValue, 1.0f);
    EXPECT_EQ(Effects().impactMods.size(), 1u);
    Run(1.0f);
    EXPECT_FLOAT_EQ(Effects().MoveSpeedValue, 1.0f);
    EXPECT_TRUE(Effects().impactMods.empty());
}

TEST_F(AbilitiesImpactTest, TheNewestStunSetsTheTimeLeftScaledByTheVictimsFactor) {
    target_->stunMod = 1.5f;
    // A longer stun is already running. The new one lasts 1 s x 1.5 = 1.5 s and replaces it
    // although it is shorter; the times are neither added nor compared for the larger.
    Effects().Stun = 3.0f;
    Effects().Impact(caster_, MakeAbility(0.0f, {{Mod::Stun, 0.0f, 1.0f}}));
    EXPECT_FLOAT_EQ(Effects().Stun, 1.5f);
    Run(1.6f);
    EXPECT_EQ(Effects().Stun, 0.0f);
}

TEST_F(AbilitiesImpactTest, BuffBonusesReplaceEachOtherAndTimeOut) {
    AbilitiesImpact& self = *caster_->abilitiesImpact;
    self.SelfImpact(MakeAbility(0.0f, {{Mod::CriticalChance, 0.3f, 5.0f}, {Mod::Vampirism, 0.2f, 5.0f}}));
    // The second buff is both weaker and shorter, yet it wins. After 1.2 s the values drop to
    // zero, so the first buff's remaining time is not taken up again.
    self.SelfImpact(MakeAbility(0.0f, {{Mod::CriticalChance, 0.1f, 1.0f}, {Mod::Vampirism, 0.05f, 1.0f}}));
    EXPECT_FLOAT_EQ(self.CritValue, 0.1f);
    EXPECT_FLOAT_EQ(self.CritDuration, 1.0f);
    EXPECT_FLOAT_EQ(self.VampirismValue, 0.05f);
    Run(1.2f);
    EXPECT_EQ(self.CritValue, 0.0f);
    EXPECT_EQ(self.VampirismValue, 0.0f);
}

TEST_F(AbilitiesImpactTest, BuffsCopyMultipliersAndHealButNeverStunOrBleedTheCaster) {
    AbilitiesImpact& self = *caster_->abilitiesImpact;
    caster_->Info->CurrentHealth = 50.0f;
    self.SelfImpact(MakeAbility(1.0f, {{Mod::DamageDone, 1.5f, 3.0f}, {Mod::Heal, 0.25f, 0.0f},
                                       {Mod::Stun, 0.0f, 2.0f}, {Mod::DamageOverTime, 0.0f, 0.0f}}));
    // Only the damage multiplier is stored. The heal acts at once and leaves no entry: 0.25 of the
    // maximum 100 lifts 50 to 75.
    EXPECT_EQ(self.impactMods.size(), 1u);
    EXPECT_EQ(caster_->Info->CurrentHealth, 75.0f);
    EXPECT_EQ(self.Stun, 0.0f);
    EXPECT_EQ(caster_->dotAmount, 0);
    EXPECT_EQ(caster_->Info->CurrentHealth, 75.0f);
}

TEST_F(AbilitiesImpactTest, HitModifiersHealTheCasterAndBleedTheTarget) {
    caster_->Info->CurrentHealth = 20.0f;
    // Set by hand, and no frame runs before the impact, so this is the value the hit works with.
    Effects().DamageTakenValue = 0.5f;  // what the target takes does not shrink the caster's share
    const Ability& leech = MakeAbility(1.0f, {{Mod::Vampirism, 0.5f, 0.0f}, {Mod::DamageOverTime, 0.0f, 0.0f},
                                              {Mod::Heal, 0.1f, 0.0f}, {Mod::CriticalChance, 0.5f, 5.0f}});
    ASSERT_TRUE(Effects().Impact(caster_, leech));
    EXPECT_EQ(target_->Info->CurrentHealth, 1000.0f - 22.0f) << "nearest(45 x 0.5) = 22";
    // Half of 45 is 22.5, which goes to the even 22. Had the share been taken from the 22 actually
    // lost, it would have been 11.
    EXPECT_EQ(caster_->Info->CurrentHealth, 20.0f + 22.0f + 10.0f) << "half of the nominal 45, then 10 % of 100";
    // The bleed is also based on the nominal 45, not on the halved damage.
    EXPECT_EQ(target_->dotAmount, 45);
    EXPECT_EQ(target_->dotResponsible.get(), caster_);
    EXPECT_EQ(Effects().CritValue, 0.0f) << "a critical bonus only comes from a buff";
}

}  // namespace
}  // namespace vd
