// The autopilot's card taps: the ability or perk it likes best, the first on a tie, and, fitted
// to its equipment, the perks and abilities that suit its weapon.

#include <gtest/gtest.h>

#include <vector>

#include "arena/Autopilot.h"
#include "arena/PlayerInfo.h"
#include "combat/Ability.h"
#include "combat/CharacterData.h"
#include "combat/WeaponData.h"
#include "combat/SessionPerk.h"
#include "combat/SessionUpgrades.h"
#include "engine/World.h"

namespace vd {
namespace {

// Feeds hand-made offers to the autopilot and compares the index of the card it picks. A World
// provides the upgrade panel; each case refills the panel's perks or abilities, and isAbility says
// which of the two is on offer. The first test ranks perks by the preference list alone, the
// second adds the fighter's weapon and the fitCards switch. Perk pointers in the panel refer to a
// vector local to each case, so the list must be cleared before it is refilled.
TEST(Autopilot, TapsThePerkItLikesBestAndTheFirstOnATie) {
    using M = SessionPerk::Modificator;
    Autopilot::Tuning tuning;
    tuning.perkPreference = {"damage", "health", "vampirism"};
    const Autopilot pilot(tuning);
    World world;
    auto* picker = world.Create("UpgradePanel")->AddComponent<SessionUpgrades>();
    picker->isAbility = false;

    struct Case {
        std::vector<M> offer;
        int card;
    };
    // An earlier place in the preference list wins, whatever the card's position: of health, move
    // speed and damage, damage is listed first, so card 2 is taken. In the fourth case the tie
    // between the two health cards does not keep the better third card from winning.
    const Case cases[] = {
        {{M::Health, M::MoveSpeed, M::Damage}, 2},
        {{M::Vampirism, M::Health, M::CritChance}, 1},
        {{M::MoveSpeed, M::CritChance, M::Bleed}, 0},  // none liked: the first
        {{M::Health, M::Health, M::Damage}, 2},
        {{M::Health, M::Health, M::Bleed}, 0},
    };
    for (const Case& c : cases) {
        // Sized up front, because growing the vector while pointers to its elements are handed out
        // would leave them dangling.
        std::vector<SessionPerk> perks(c.offer.size());
        picker->perks.clear();
        for (size_t i = 0; i < c.offer.size(); ++i) {
            perks[i].modificator = c.offer[i];
            picker->perks.push_back(&perks[i]);
        }
        EXPECT_EQ(pilot.ChooseCard(*picker), c.card);
    }
}

TEST(Autopilot, FitsItsCardsToItsWeapon) {
    using M = SessionPerk::Modificator;
    Autopilot::Tuning tuning;
    tuning.perkPreference = {"damage", "health", "attack_speed", "vampirism", "crit_chance"};
    tuning.fastWeaponMechanics = {"Buff", "Melee"};
    tuning.slowWeaponMechanics = {"Melee", "Range"};
    World world;
    auto* picker = world.Create("UpgradePanel")->AddComponent<SessionUpgrades>();

    CharacterData character;
    character.health = 100;
    WeaponData fastWeapon;
    fastWeapon.damage = 40;
    fastWeapon.speed = 1.6f;
    // Copied from the fast weapon so that damage stays at 40 and only the speed differs.
    WeaponData slowWeapon = fastWeapon;
    slowWeapon.speed = 0.75f;
    WeaponData critWeapon = fastWeapon;
    critWeapon.speed = 1.0f;
    critWeapon.perks = {{Perk::Modificator::Crit, 0.1f}};
    const PlayerInfo fast(1, character, fastWeapon);
    const PlayerInfo slow(1, character, slowWeapon);
    const PlayerInfo crit(1, character, critWeapon);

    struct PerkCase {
        const PlayerInfo* self;
        bool fit;
        std::vector<M> offer;
        int card;
    };
    // The first two rows share fighter and offer and differ only in fit: health is listed before
    // vampirism, yet the fitted fast weapon takes vampirism. Likewise attack speed is listed
    // before crit chance, but the crit weapon reverses that, while a null fighter falls back to
    // the list and takes card 0.
    const PerkCase perkCases[] = {
        {&fast, true, {M::Health, M::Vampirism}, 1},      // an on-hit perk rides on many blows
        {&fast, false, {M::Health, M::Vampirism}, 0},     // unfitted: the preference alone
        {&slow, true, {M::Health, M::Vampirism}, 0},      // a slow weapon gains little from it
        {&slow, true, {M::AttackSpeed, M::Damage}, 1},
        {&crit, true, {M::AttackSpeed, M::CritChance}, 1},  // it stacks with the weapon's own crit
        {nullptr, true, {M::AttackSpeed, M::CritChance}, 0},  // nothing known of the equipment
    };
    picker->isAbility = false;
    for (const PerkCase& c : perkCases) {
        // Set before the pilot is built, so each case gets a pilot made from its own setting.
        tuning.fitCards = c.fit;
        const Autopilot pilot(tuning);
        std::vector<SessionPerk> perks(c.offer.size());
        picker->perks.clear();
        for (size_t i = 0; i < c.offer.size(); ++i) {
            perks[i].modificator = c.offer[i];
            picker->perks.push_back(&perks[i]);
        }
        EXPECT_EQ(pilot.ChooseCard(*picker, c.self), c.card) << &c - perkCases;
    }

    struct AbilityCase {
        const PlayerInfo* self;
        std::vector<Mechanics> offer;
        int card;
    };
    // The order within the weapon's own list decides: a slow weapon lists Melee before Range, so
    // Melee wins in the second row, and Range wins in the third, where no Melee is offered.
    const AbilityCase abilityCases[] = {
        {&fast, {Mechanics::Range, Mechanics::Melee, Mechanics::Buff}, 2},
        {&slow, {Mechanics::Range, Mechanics::Buff, Mechanics::Melee}, 2},
        {&slow, {Mechanics::Trap, Mechanics::Range, Mechanics::Aura}, 1},
        {&slow, {Mechanics::Trap, Mechanics::Aura}, 0},  // nothing suits: the first
    };
    tuning.fitCards = true;
    const Autopilot pilot(tuning);
    picker->isAbility = true;
    for (const AbilityCase& c : abilityCases) {
        // Only pointers are dropped; the ability components live in the World and outlast their
        // case.
        picker->abilities.clear();
        for (Mechanics m : c.offer) {
            auto* ability = world.Create("Ability")->AddComponent<Ability>();
            ability->mechanic = m;
            picker->abilities.push_back(ability);
        }
        EXPECT_EQ(pilot.ChooseCard(*picker, c.self), c.card) << &c - abilityCases;
    }
}

}  // namespace
}  // namespace vd
