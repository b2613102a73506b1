/*
 * Checks how the upgrade panel schedules, shows and applies its offers. SetUp puts a registry, a
 * fighter and the panel into one world, and two callbacks log each upgrade taken. A test gives the
 * fighter's record a point, asks the panel for an offer, then submits a card index and looks at
 * the panel, the fighter and the record. Which kind of offer comes next hangs on the panel's
 * upgrades counter, which tests advance through ChooseNext or overwrite to jump to a later choice.
 * An offer has to be generated before Submit, which acts on whatever is open.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "FightFixture.h"
#include "combat/SessionUpgrades.h"
#include "content/ResourceManager.h"
#include "progression/Localization.h"

namespace vd {
namespace {

class Upgrades : public testing::FightFixture {
protected:
    void SetUp() override {
        // The base SetUp goes first, because the lines below rely on its world and MakeFighter.
        FightFixture::SetUp();
        registry = world.Create("Registry")->AddComponent<ResourceManager>();
        // By the fifth choice two abilities are held and three new cards are wanted: 2 + 3 = 5. A
        // fatal failure here also keeps the test body from running.
        ASSERT_GE(registry->abilities.size(), 5u);
        fighter = MakeFighter("hero", {0.0f, 0.0f, 0.0f}, 0.0f, Player::kPlayerTag);
        panel = world.Create("Upgrades")->AddComponent<SessionUpgrades>();
        panel->player = Ref<Player>(fighter);
        // Both callbacks keep addresses rather than copies, so a test can tell the object that was
        // offered from the copy the fighter holds.
        panel->abilityUpgradeEvent = [this](Ability& a) { takenAbilities.push_back(&a); };
        panel->perkUpgradeEvent = [this](const SessionPerk& p) { takenPerks.push_back(&p); };
    }

    // Opens the next scheduled choice and takes card 0; returns whether it offered abilities.
    bool ChooseNext() {
        // Exactly one point is granted, overwriting any leftover, so taking the card uses it up
        // and the panel is expected to close.
        fighter->Info->AvailableUpgrades = 1;
        panel->GenerateUpgrades();
        EXPECT_TRUE(panel->shown);
        // Read before Submit, which clears the offer and may open another.
        const bool abilities = panel->isAbility;
        panel->Submit(0);
        EXPECT_FALSE(panel->shown);
        return abilities;
    }

    ResourceManager* registry = nullptr;
    Player* fighter = nullptr;
    SessionUpgrades* panel = nullptr;
    std::vector<Ability*> takenAbilities;
    std::vector<const SessionPerk*> takenPerks;
};

TEST_F(Upgrades, FirstThirdAndFifthChoicesOfferAbilities) {
    std::vector<bool> offers;
    for (int i = 0; i < 7; ++i) offers.push_back(ChooseNext());
    // The counter stands at 0, 2 and 4 before the three ability offers; the other four choices
    // give perks, which matches the 3 and 4 callbacks counted below.
    EXPECT_EQ(offers, (std::vector<bool>{true, false, true, false, true, false, false}));
    ASSERT_EQ(fighter->Abilities.size(), 3u);
    EXPECT_EQ(fighter->Info->AbilitiesKeys().size(), 3u);
    EXPECT_EQ(takenAbilities.size(), 3u);
    EXPECT_EQ(takenPerks.size(), 4u);
    for (size_t i = 0; i < 3; ++i) {
        // The fighter holds a bound copy, never the registry's own object.
        EXPECT_NE(fighter->Abilities[i].get(), takenAbilities[i]);
        EXPECT_EQ(fighter->Abilities[i]->descriptionKey, takenAbilities[i]->descriptionKey);
        EXPECT_EQ(fighter->Abilities[i]->caster.get(), fighter);
    }
}

TEST_F(Upgrades, TheFifthChoiceWithThreeAbilitiesHeldOffersPerks) {
    for (Ability* a : registry->GetAbilitiesByKeys(std::vector<std::string>{
             registry->abilities[0]->descriptionKey, registry->abilities[1]->descriptionKey,
             registry->abilities[2]->descriptionKey})) {
        // These abilities bypass the panel, so its counter does not move and has to be set by hand
        // below.
        fighter->AddAbility(a->CreateCopy(&fighter->transform())->Init(fighter));
    }
    // Four choices done makes the next one the fifth, which would offer abilities if fewer were
    // held.
    panel->upgrades = 4;
    EXPECT_FALSE(ChooseNext());
}

TEST_F(Upgrades, OfferedAbilitiesAreNeverOnesTheFighterHolds) {
    // The first choice takes an ability and the second a perk, so exactly one ability is held and
    // Abilities[0] is the only one to compare with.
    ChooseNext();
    ChooseNext();
    // Repeated, because one offer that happens to leave out the held ability would prove little.
    for (int draw = 0; draw < 20; ++draw) {
        panel->upgrades = 2;
        panel->GenerateUpgrades();
        ASSERT_TRUE(panel->isAbility);
        ASSERT_EQ(panel->abilities.size(), 3u);
        for (const Ability* offered : panel->abilities) {
            EXPECT_NE(offered->descriptionKey, fighter->Abilities[0]->descriptionKey);
        }
        // An index past the cards hides the panel without taking anything, so the fighter still
        // holds one ability in the next round.
        panel->Submit(99);
    }
}

TEST_F(Upgrades, AVendorPerkChoiceDoesNotShiftTheSchedule) {
    EXPECT_TRUE(ChooseNext());
    panel->GeneratePerks();
    EXPECT_FALSE(panel->isAbility);
    // Had the vendor's offer been counted, the next ChooseNext would be the third choice and offer
    // abilities.
    EXPECT_EQ(panel->upgrades, 1);
    panel->Submit(1);
    EXPECT_FALSE(ChooseNext()) << "the 2nd scheduled choice is still a perk one";
    EXPECT_TRUE(ChooseNext()) << "and the 3rd still offers abilities";
}

TEST_F(Upgrades, AVendorPerkChoiceWaitsUntilTheOpenAbilityOfferIsTaken) {
    fighter->Info->AvailableUpgrades = 1;
    panel->GenerateUpgrades();
    ASSERT_TRUE(panel->isAbility);
    // A copy, so the comparison below still has the original cards if the panel's own list is
    // refilled.
    const std::vector<Ability*> offer = panel->abilities;

    // the vendor's advert pays while the level-up's ability cards are open
    fighter->AddBonusPerk();
    panel->GeneratePerks();
    EXPECT_TRUE(panel->isAbility) << "the open ability offer stays";
    EXPECT_EQ(panel->abilities, offer);
    panel->Submit(0);
    ASSERT_EQ(fighter->Abilities.size(), 1u);
    EXPECT_TRUE(panel->shown) << "the vendor's perk choice opens as soon as the cards are taken";
    EXPECT_FALSE(panel->isAbility);
    panel->Submit(0);
    EXPECT_FALSE(panel->shown);
    EXPECT_EQ(fighter->Info->AvailableUpgrades, 0);
    EXPECT_EQ(takenPerks.size(), 1u);

    // the schedule is untouched: the fighter still reaches three abilities
    for (int i = 0; i < 4; ++i) ChooseNext();
    // One ability is held and one scheduled choice is done; choices 2 to 5 give perk, ability,
    // perk, ability, which brings the total to 3.
    EXPECT_EQ(fighter->Abilities.size(), 3u);
}

TEST_F(Upgrades, CardsShowTheOfferInItsStyle) {
    panel->GenerateUpgrades();
    for (int i = 0; i < SessionUpgrades::kCardCount; ++i) {
        const UpgradePlacement& card = panel->Card(i);
        const Ability* a = panel->abilities[static_cast<size_t>(i)];
        EXPECT_TRUE(card.abilityStyle);
        EXPECT_FALSE(card.perkStyle);
        EXPECT_EQ(card.abilityImage, a->icon);
        EXPECT_EQ(card.description, Localization::Instance().Translate(a->descriptionKey));
    }
    // Taking the ability card moves the schedule on, so the next offer is made of perks.
    panel->Submit(0);
    panel->GenerateUpgrades();
    // The set drops repeated pointers, so a size of 3 means that no perk fills two cards.
    std::set<const SessionPerk*> distinct(panel->perks.begin(), panel->perks.end());
    EXPECT_EQ(distinct.size(), 3u);
    EXPECT_TRUE(panel->upgrade2.perkStyle);
    EXPECT_EQ(panel->upgrade2.perkImage, panel->perks[1]->icon);
}

TEST_F(Upgrades, TakingAPerkAppliesItToTheRecord) {
    // Uses up the first choice, an ability one, to reach a perk offer.
    ChooseNext();
    fighter->Info->AvailableUpgrades = 1;
    panel->GenerateUpgrades();
    ASSERT_FALSE(panel->isAbility);
    // Perk and record are both copied by value: Submit empties the offer and changes the record in
    // place, so references would show the state afterwards.
    const SessionPerk chosen = *panel->perks[2];
    const PlayerInfo before = *fighter->Info;
    panel->Submit(2);
    ASSERT_EQ(takenPerks.size(), 1u);
    EXPECT_EQ(takenPerks[0]->descriptionKey, chosen.descriptionKey);
    EXPECT_EQ(fighter->Info->AvailableUpgrades, 0);
    // Which field moves depends on the perk that was drawn, so a change in one of the seven is
    // enough.
    const bool changed = fighter->Info->Health != before.Health || fighter->Info->Damage != before.Damage ||
                         fighter->Info->AttackSpeed != before.AttackSpeed || fighter->Info->CritChance != before.CritChance ||
                         fighter->Info->BleedChance != before.BleedChance || fighter->Info->Vampirism != before.Vampirism ||
                         fighter->Info->MoveSpeed != before.MoveSpeed;
    EXPECT_TRUE(changed);
    EXPECT_TRUE(panel->perks.empty()) << "the offer is cleared";
}

TEST_F(Upgrades, ACardBeyondTheOfferChangesNothingButHidesThePanel) {
    fighter->Info->AvailableUpgrades = 1;
    panel->GenerateUpgrades();
    // Cards are numbered from 0, so kCardCount is the first index past the last card. The point
    // stays on the record.
    panel->Submit(SessionUpgrades::kCardCount);
    EXPECT_FALSE(panel->shown);
    EXPECT_TRUE(fighter->Abilities.empty());
    EXPECT_TRUE(takenAbilities.empty());
    EXPECT_EQ(fighter->Info->AvailableUpgrades, 1);
}

}  // namespace
}  // namespace vd
