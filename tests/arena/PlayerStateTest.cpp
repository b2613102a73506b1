/*
 * Puts fighters into a test world and checks the states a Player goes through: runes, stun,
 * ability cooldowns, death, revival, dancing and changes of model or weapon. A test spawns its
 * fighters, calls a method or sets a state field, and usually lets time pass with Run before it
 * reads the result. What is checked before a Run must happen inside the call itself; the lengths
 * of the runs are chosen to fall just before or after a timer. The last tests add an
 * ArenaController, which holds the runes, the kill count and the pool that fallen bots return to.
 */
#include <gtest/gtest.h>

#include "arena/ArenaController.h"
#include "arena/Character.h"
#include "arena/PlayerUi.h"
#include "arena/Weapon.h"
#include "combat/Ability.h"
#include "combat/ReusableFx.h"
#include "combat/Rune.h"
#include "content/PickupContent.h"
#include "engine/animation/Animator.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/CapsuleCollider.h"
#include "support/FighterFixture.h"

namespace vd {
namespace {

class PlayerStateTest : public FighterFixture {
protected:
    // A bare ability object (no template) with a cooldown, already bound to `owner`.
    Ability* MakeAbility(Player& owner, const std::string& key, float cooldown) {
        GameObject* object = world_->Create(key);
        auto* ability = object->AddComponent<Ability>();
        ability->descriptionKey = key;
        ability->cooldown = cooldown;
        ability->animationTrigger = "CastBuff";
        ability->mechanic = Mechanics::Trap;
        return ability->Init(&owner);
    }
    static bool ModelShown(const Player& p, const std::string& name) {
        Transform* model = p.character->models->transform().Find(name);
        return model && model->gameObject().activeSelf();
    }
};

TEST_F(PlayerStateTest, RunesGiveTheirEffectsAndOnlySomeCount) {
    struct Case {
        Rune::Type type;
        int runes;        // counted runes afterwards
        float health;     // current health afterwards, from 20 of 100
        bool damageGlow;
        bool hasteGlow;
        bool greenFlash;
    };
    // A minor heal brings 20 to 40 and is left out of the rune count; a major one fills the bar
    // and counts. An armour rune changes nothing that is checked here.
    const Case cases[] = {
        {Rune::Type::Damage, 1, 20.0f, true, false, false},
        {Rune::Type::Haste, 1, 20.0f, false, true, false},
        {Rune::Type::MinorHeal, 0, 40.0f, false, false, true},
        {Rune::Type::MajorHeal, 1, 100.0f, false, false, true},
        {Rune::Type::Armor, 0, 20.0f, false, false, false},
    };
    float x = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        Player* p = Spawn({.at = {x, 0, 0}});
        x += 5.0f;
        p->Info->CurrentHealth = 20.0f;
        p->ApplyRune(c.type);
        EXPECT_EQ(p->Info->Runes, c.runes);
        EXPECT_EQ(p->Info->CurrentHealth, c.health);
        EXPECT_EQ(p->HasDamageRune(), c.damageGlow);
        EXPECT_EQ(p->HasHasteRune(), c.hasteGlow);
        EXPECT_EQ(p->greenUp->IsShown(), c.greenFlash);
    }
}

TEST_F(PlayerStateTest, RuneGlowLastsEightSecondsAndARepeatRestartsIt) {
    Player* p = Spawn({});
    p->ApplyRune(Rune::Type::Damage);
    Run(6.0f);
    p->ApplyRune(Rune::Type::Damage);
    // 13 s after the first rune but 7 s after the second, the glow is still on. It is gone at 8.5
    // s, so a repeat starts a new 8 s; adding the two together would have lasted 16 s.
    Run(7.0f);
    EXPECT_TRUE(p->HasDamageRune());
    Run(1.5f);
    EXPECT_FALSE(p->HasDamageRune());
    EXPECT_EQ(p->Info->Runes, 2);
}

TEST_F(PlayerStateTest, HasteDoublesSpeedWithTheAgentCappedAtTen) {
    Player* p = Spawn({.character = "Sheriff"});
    ASSERT_FLOAT_EQ(p->Info->MoveSpeed, 5.5f);
    Run(kFrame);
    EXPECT_FLOAT_EQ(p->Agent->speed, 5.5f);
    EXPECT_FLOAT_EQ(p->animator()->GetFloat("MoveSpeed"), 1.1f);

    p->ApplyRune(Rune::Type::Haste);
    Run(kFrame);
    EXPECT_FLOAT_EQ(p->EffectiveMoveSpeed(), 11.0f);
    EXPECT_FLOAT_EQ(p->Agent->speed, Player::kMaxAgentSpeed);
    // The animator takes the uncapped speed divided by 5: 11 / 5 = 2.2, whereas the agent's capped
    // 10 would give 2.0.
    EXPECT_FLOAT_EQ(p->animator()->GetFloat("MoveSpeed"), 2.2f);
    EXPECT_FLOAT_EQ(p->animator()->GetFloat("AttackSpeed"), p->Info->AttackSpeed);
}

TEST_F(PlayerStateTest, StunStopsMovementAttacksAndAbilities) {
    Player* p = Spawn({});
    Ability* ability = MakeAbility(*p, "stun_test", 4.0f);
    p->AddAbility(ability);
    p->abilitiesImpact->Stun = 1.0f;
    // The stun is written straight into its field; agent speed, animator flag and stun effect
    // follow with the next update.
    Run(kFrame);

    EXPECT_FALSE(p->UseAttack());
    p->UseAbility(0);
    EXPECT_EQ(ability->CooldownValue(), 0.0f) << "a stunned fighter uses no ability";
    EXPECT_TRUE(p->abilityQueue.empty());
    EXPECT_EQ(p->Agent->speed, 0.0f);
    EXPECT_TRUE(p->animator()->GetBool("IsStun"));
    EXPECT_TRUE(p->stunned->IsShown());

    Run(1.2f);
    EXPECT_FALSE(p->animator()->GetBool("IsStun"));
    EXPECT_TRUE(p->UseAttack());
    p->UseAbility(0);
    // CooldownValue is a share, not seconds: it reads 1.0 right after use, although the cooldown
    // is 4 s.
    EXPECT_EQ(ability->CooldownValue(), 1.0f);
    EXPECT_GT(p->Agent->speed, 0.0f);
}

TEST_F(PlayerStateTest, UsingAnAbilityPutsTheOthersOnTheGlobalCooldown) {
    Player* p = Spawn({});
    Ability* first = MakeAbility(*p, "first", 1.0f);
    Ability* second = MakeAbility(*p, "second", 4.0f);
    p->AddAbility(first);
    p->AddAbility(second);
    p->UseAbility(0);
    Run(0.8f);
    // The first ability must have little time left, 1.0 - 0.8 = 0.2 s, so that being set back to
    // the global cooldown shows.
    ASSERT_NEAR(first->cooldownValue, 0.2f, 0.02f);

    p->UseAbility(1);
    EXPECT_FLOAT_EQ(first->cooldownValue, Ability::kGlobalCooldown);
    EXPECT_FLOAT_EQ(second->cooldownValue, 4.0f) << "the used ability ends with its own full cooldown";
    EXPECT_FLOAT_EQ(p->AbilityCooldown(1), 1.0f);
    EXPECT_EQ(p->AbilityCooldown(2), 1.0f) << "an empty slot reads as cooling down";
    // UseAbility merely queues the cast. The first ability is no longer pending by now, and
    // CastAbility takes the second off the queue.
    ASSERT_EQ(p->abilityQueue.size(), 1u);
    EXPECT_EQ(p->abilityQueue.front().get(), second);
    p->CastAbility();
    EXPECT_TRUE(p->abilityQueue.empty());
    p->CastAbility();  // nothing pending: nothing happens
}

TEST_F(PlayerStateTest, AFourthAbilityIsRefusedWithoutTakingAChoice) {
    Player* p = Spawn({});
    p->Info->AvailableUpgrades = 5;
    for (const char* key : {"a0", "a1", "a2", "a3"}) p->AddAbility(MakeAbility(*p, key, 1.0f));
    EXPECT_EQ(p->Abilities.size(), 3u);
    EXPECT_EQ(p->Info->AbilitiesKeys(), (std::vector<std::string>{"a0", "a1", "a2"}));
    // The three accepted abilities cost one choice each, 5 - 3 = 2; the refused one changes
    // neither the list, the keys nor this count.
    EXPECT_EQ(p->Info->AvailableUpgrades, 2);
}

TEST_F(PlayerStateTest, ChestGivesCoinsExperienceAndTheLevelUpFlash) {
    Player* p = Spawn({});
    p->PickUpChest();
    EXPECT_TRUE(p->yellowUp->IsShown());
    EXPECT_FALSE(p->levelUp->IsShown());
    EXPECT_EQ(p->Info->Coins, 40);
    EXPECT_EQ(p->Info->Chests, 1);
    p->PickUpChest();
    EXPECT_EQ(p->Info->Level, 2);
    EXPECT_TRUE(p->levelUp->IsShown());
}

TEST_F(PlayerStateTest, KillsUnderARuneCountForTheKiller) {
    Player* killer = Spawn({.at = {0, 0, 0}});
    Player* first = Spawn({.at = {5, 0, 0}});
    Player* second = Spawn({.at = {10, 0, 0}});
    killer->ApplyRune(Rune::Type::Damage);
    first->Die(killer);
    EXPECT_EQ(killer->Info->DamageRuneKills, 1);
    EXPECT_EQ(killer->Info->HasteRuneKills, 0);
    // The damage glow is ended by hand so that the second kill falls under the haste rune alone.
    killer->damageRune->Deactivate();
    killer->ApplyRune(Rune::Type::Haste);
    second->Die(killer);
    second->Die(killer);  // a fighter dies once
    EXPECT_EQ(killer->Info->DamageRuneKills, 1);
    EXPECT_EQ(killer->Info->HasteRuneKills, 1);
}

TEST_F(PlayerStateTest, AFallenBotSwitchesOffThenSinksFromTwoToThreeSeconds) {
    Player* bot = Spawn({.at = {3, 0, 4}});
    bot->ApplyRune(Rune::Type::Haste);
    // The checks up to the first Run hold at once: collider, agent, rune glow and plate are
    // switched off inside Die, not by a later frame.
    bot->Die(nullptr);

    EXPECT_TRUE(bot->IsDead);
    EXPECT_FALSE(bot->GetComponent<CapsuleCollider>()->enabled);
    EXPECT_FALSE(bot->Agent->enabled);
    EXPECT_FALSE(bot->HasHasteRune());
    EXPECT_FALSE(bot->playerUi->shown);

    // At 1.9 s the body has not moved, at 2.5 s it is on its way down, and at 3.5 s the sinking is
    // over.
    Run(1.9f);
    EXPECT_EQ(bot->transform().position().y, 0.0f);
    Run(0.6f);
    const float sinking = bot->transform().position().y;
    EXPECT_LT(sinking, 0.0f);
    Run(1.0f);
    const float sunk = bot->transform().position().y;
    EXPECT_LT(sunk, sinking);
    // The body stops short of kSinkDepth, so that constant is not the height where it comes to
    // rest.
    EXPECT_GT(sunk, Player::kSinkDepth);
    EXPECT_FLOAT_EQ(bot->transform().position().x, 3.0f);
    EXPECT_FLOAT_EQ(bot->transform().position().z, 4.0f);
    Run(1.0f);
    EXPECT_EQ(bot->transform().position().y, sunk) << "the body stays where it sank";
}

TEST_F(PlayerStateTest, ThePlayersFighterStaysWhereItFell) {
    Player* hero = Spawn({.human = true});
    hero->Die(nullptr);
    Run(4.0f);
    EXPECT_EQ(hero->transform().position().y, 0.0f);
}

TEST_F(PlayerStateTest, RevivalHealsAndProtectsForTwoSecondsButBleedingGoesOn) {
    Player* bot = Spawn({.at = {5, 0, 0}});
    Player* hero = Spawn({.human = true});
    hero->Bleed(bot, 60);
    // With 1 health left, the first tick of the bleeding is enough to kill, and it comes within
    // 0.6 s.
    hero->Info->CurrentHealth = 1.0f;
    Run(0.6f);
    ASSERT_TRUE(hero->IsDead);
    const int healedBefore = hero->Info->Healed;

    hero->Revive();
    EXPECT_FALSE(hero->IsDead);
    EXPECT_EQ(hero->Info->CurrentHealth, 100.0f);
    EXPECT_EQ(hero->Info->Healed, healedBefore + 100);
    EXPECT_TRUE(hero->greenUp->IsShown());
    EXPECT_TRUE(hero->GetComponent<CapsuleCollider>()->enabled);
    EXPECT_TRUE(hero->Agent->enabled);
    EXPECT_TRUE(hero->playerUi->shown);

    // TakeDamage returns the damage dealt; under protection that is 0 whichever way the fourth
    // argument is set.
    EXPECT_EQ(hero->TakeDamage(bot, 30, false, false, glm::vec3(0.0f)), 0);
    EXPECT_EQ(hero->TakeDamage(bot, 30, false, true, glm::vec3(0.0f)), 0);
    Run(1.0f);
    EXPECT_LT(hero->Info->CurrentHealth, 100.0f) << "the bleeding from before the fall ticks on";
    // 2.1 s after the revival the protection has run out, and a blow of 30 lands in full.
    Run(1.1f);
    EXPECT_EQ(hero->TakeDamage(bot, 30, false, false, glm::vec3(0.0f)), 30);
}

TEST_F(PlayerStateTest, AfterTheDanceTheFighterNeverRegeneratesAgain) {
    Player* hero = Spawn({.human = true});
    hero->Dance();
    EXPECT_TRUE(hero->IsDancig);
    EXPECT_TRUE(hero->isUnbreakable);
    hero->AnimateMove(true);
    EXPECT_FALSE(hero->IsRunning) << "no running while dancing";
    hero->StopDancing();
    EXPECT_FALSE(hero->IsDancig);

    // Health is set directly, so no hit delays regeneration; 6 s is twice the usual wait of 3 s,
    // and still nothing is healed.
    hero->Info->CurrentHealth = 50.0f;
    Run(6.0f);
    EXPECT_EQ(hero->Info->CurrentHealth, 50.0f);

    // This fighter is the control: same health, a shorter 4.5 s, and it does heal, so the first
    // result is not a matter of waiting too briefly.
    Player* other = Spawn({.at = {5, 0, 0}});
    other->Info->CurrentHealth = 50.0f;
    Run(4.5f);
    EXPECT_GT(other->Info->CurrentHealth, 50.0f) << "a fighter that did not dance regenerates";
}

TEST_F(PlayerStateTest, TheDanceEndsBleedingAndZoneDamageEvenWhileStunned) {
    Player* hero = Spawn({.human = true});
    Player* bot = Spawn({.at = {5, 0, 0}});
    hero->Info->CurrentHealth = 20.0f;
    // The bleeding far exceeds the 20 health and the stun outlasts the 2 s run, so anything Dance
    // failed to clear would still be active while the clock runs.
    hero->Bleed(bot, 600);
    hero->IsOutOfZone = true;              // it stood outside the zone when the round was won
    hero->abilitiesImpact->Stun = 3.0f;    // and a stun keeps that state from being tested again
    hero->Dance();
    EXPECT_EQ(hero->dotAmount, 0);
    EXPECT_EQ(hero->dotResponsible.get(), nullptr);
    EXPECT_FALSE(hero->IsOutOfZone);
    Run(2.0f);
    EXPECT_FALSE(hero->IsDead);
    EXPECT_EQ(hero->Info->CurrentHealth, 20.0f);
}

TEST_F(PlayerStateTest, ModelsAndWeapons) {
    Player* p = Spawn({});
    EXPECT_TRUE(ModelShown(*p, "Warrior"));
    p->character->SetActiveModel("Ninja");
    EXPECT_TRUE(ModelShown(*p, "Ninja"));
    EXPECT_FALSE(ModelShown(*p, "Warrior"));
    p->character->SetActiveModel("NoSuchHero");
    EXPECT_TRUE(ModelShown(*p, "Ninja")) << "an unknown name leaves the previous model shown";
    EXPECT_EQ(p->character->activeModel->name, "Ninja");

    ASSERT_TRUE(p->character->Weapon);
    EXPECT_EQ(p->character->Weapon->gameObject().name, "Sword1");
    p->character->SetWeapon("Weapon/Hammer");
    EXPECT_EQ(p->character->Weapon->gameObject().name, "Hammer");
    // The animator controller belongs to the weapon and has to change with it, or the old weapon's
    // controller would keep driving the fighter.
    EXPECT_EQ(p->animator()->controller(), p->character->Weapon->Controller());
    p->character->SetWeapon("Weapon/Nothing");
    EXPECT_EQ(p->character->Weapon->gameObject().name, "Hammer") << "an unknown weapon keeps the one in hand";
    // The replaced sword can stay a child of the hand until the frame ends, so the count waits for
    // that.
    world_->EndOfFrame();
    int weapons = 0;
    for (Transform* child : p->character->rightHand->transform().children()) weapons += child->gameObject().GetComponent<Weapon>() ? 1 : 0;
    EXPECT_EQ(weapons, 1);
}

TEST_F(PlayerStateTest, SwingsDealTheirBlowAtTheAnimationsHitMoment) {
    Player* attacker = Spawn({.at = {0, 0, 0}});
    Player* victim = Spawn({.at = {0, 0, 1.2f}});
    // Maximum and current health are both raised so that the victim survives and a second blow
    // would show. 45 is the Warrior's damage with Sword1, which has no critical chance, so the
    // result is fixed.
    victim->Info->Health = 1000;
    victim->Info->CurrentHealth = 1000.0f;
    ASSERT_TRUE(attacker->UseAttack());
    Run(1.0f);
    EXPECT_EQ(victim->Info->CurrentHealth, 1000.0f - 45.0f) << "one press, one blow";
}

TEST_F(PlayerStateTest, ASwingOrCastCutShortByDeathLandsNothing) {
    Player* attacker = Spawn({.at = {0, 0, 0}});
    Player* victim = Spawn({.at = {0, 0, 1.2f}});
    Ability* ability = MakeAbility(*attacker, "cut_short", 3.0f);
    ability->mainFxDuration = 5.0f;  // a cast would run this long
    attacker->AddAbility(ability);
    attacker->UseAbility(0);
    // Death falls between the use and the cast. Hit and CastAbility are then called by hand, as
    // late animation events would be, and both must do nothing.
    attacker->Die(nullptr);
    attacker->Hit(0);
    attacker->CastAbility();
    EXPECT_EQ(victim->Info->CurrentHealth, 100.0f);
    EXPECT_TRUE(attacker->abilityQueue.empty());
    EXPECT_EQ(ability->ttlFx, 0.0f) << "the pending cast was dropped";
}

// A match controller over a spawn grid far apart, so the fighters it places stand still.
class PlayerInArenaTest : public FighterFixture {
protected:
    static constexpr int kGrid = 4;          // spawn points per row
    static constexpr float kSpacing = 10.0f; // metres between spawn points

    void SetUp() override {
        FighterFixture::SetUp();
        PickupContent::Load().RegisterTemplates();
        GameObject* manager = world_->Create("ArenaManager");
        // The manager is switched off while it is put together, so that the controller starts with
        // spawns already set; an active one could start without its spawn points.
        manager->SetActive(false);
        GameObject* spawns = world_->Create("Spawns");
        // There is one point for each possible fighter, laid out row by row: index 5 falls in
        // column 1 of row 1, at (10, 0, 10).
        for (int i = 0; i < ArenaController::kMaxFighters; ++i) {
            GameObject* point = world_->Create("Spawn", &spawns->transform());
            point->transform().SetLocalPosition(
                glm::vec3(kSpacing * static_cast<float>(i % kGrid), 0.0f, kSpacing * static_cast<float>(i / kGrid)));
        }
        arena_ = manager->AddComponent<ArenaController>();
        arena_->spawns = spawns;
        manager->SetActive(true);
        arena_->stop = true;  // no replacements: the pool keeps what comes back
    }
    // Gives the first bot in Players, skipping empty references, or null when there is none.
    // Repeated calls return the same bot until the list changes.
    Player* AnyBot() const {
        for (const Ref<Player>& p : arena_->Players) {
            if (p && !p->IsHumanPlayer()) return p.get();
        }
        return nullptr;
    }
    static bool Pooled(const ArenaController& arena, const Player* p) {
        for (const Ref<Player>& q : arena.playersPool) {
            if (q.get() == p) return true;
        }
        return false;
    }
    ArenaController* arena_ = nullptr;
};

TEST_F(PlayerInArenaTest, AFallenBotLeavesAHealPotionAndGoesBackToThePoolAfterSinking) {
    Player* bot = AnyBot();
    ASSERT_NE(bot, nullptr);
    const size_t runesBefore = arena_->Runes.size();
    const glm::vec3 fell = bot->transform().position();
    bot->Die(nullptr);

    ASSERT_EQ(arena_->Runes.size(), runesBefore + 1);
    const Rune* potion = arena_->Runes.back().get();
    ASSERT_NE(potion, nullptr);
    EXPECT_EQ(potion->type, Rune::Type::MinorHeal);
    EXPECT_EQ(potion->transform().position(), fell);

    // Sinking ends 3 s after death: at 2.9 s the bot is not yet pooled, at 3.2 s it is.
    Run(2.9f);
    EXPECT_FALSE(Pooled(*arena_, bot));
    Run(0.3f);
    EXPECT_TRUE(Pooled(*arena_, bot));
}

TEST_F(PlayerInArenaTest, TheKillGoesToTheKillersRecordAndTheZoneKillsForNobody) {
    Player* hero = arena_->Player.get();
    ASSERT_NE(hero, nullptr);
    Player* bot = AnyBot();
    bot->Die(hero);
    EXPECT_EQ(hero->Info->Kills, 1);
    EXPECT_EQ(hero->Info->Coins, 25);

    // This has to be another bot: a fighter dies once, so striking down the first again would not
    // raise killedPlayers.
    Player* other = AnyBot();
    ASSERT_NE(other, nullptr);
    const int killed = arena_->killedPlayers;
    // 1 health lets a single call of ZoneDamage kill. It takes no attacker, so the death is
    // counted but the hero's kills stay at 1.
    other->Info->CurrentHealth = 1.0f;
    other->ZoneDamage();
    EXPECT_TRUE(other->IsDead);
    EXPECT_EQ(arena_->killedPlayers, killed + 1);
    EXPECT_EQ(hero->Info->Kills, 1);
}

TEST_F(PlayerInArenaTest, ThePlayersFighterNeverGoesBackToThePool) {
    Player* hero = arena_->Player.get();
    const size_t runesBefore = arena_->Runes.size();
    hero->Die(nullptr);
    Run(4.0f);
    EXPECT_FALSE(Pooled(*arena_, hero));
    EXPECT_EQ(arena_->Runes.size(), runesBefore) << "only a bot leaves a potion";
}

}  // namespace
}  // namespace vd
