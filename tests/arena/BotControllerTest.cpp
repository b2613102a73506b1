// What a bot goes for and how it spends its level-ups.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "arena/ArenaController.h"
#include "arena/BotController.h"
#include "arena/MatchTrace.h"
#include "arena/Player.h"
#include "arena/PlayerInfo.h"
#include "combat/FightFixture.h"
#include "combat/Rune.h"
#include "content/ResourceManager.h"
#include "core/Managers.h"
#include "core/Services.h"

namespace vd::testing {
namespace {

// Checks the bot's choices at two levels: pure decision functions called directly with hand-built
// lists, then a live controller component driven frame by frame in a world. The first fixture only
// adds runes to the fight world. The second supplies the ability catalogue, an arena whose player
// list the bot is entered in, and a trace log that records each upgrade taken. Those later tests
// set the bot's record and lists first, run frames, and then read the log, the record and the
// destination.
class BotDecisions : public FightFixture {
protected:
    Rune* MakeRune(Rune::Type type, glm::vec3 position) {
        GameObject* o = world.Create("Rune");
        o->transform().SetPosition(position);
        auto* rune = o->AddComponent<Rune>();
        rune->type = type;
        return rune;
    }
};

TEST_F(BotDecisions, TheNearestLivingOpponentIsChosenAndTiesGoToTheFirst) {
    Player* self = MakeFighter("self", {0, 0, 0});
    Player* east = MakeFighter("east", {3, 0, 0});
    Player* west = MakeFighter("west", {-3, 0, 0});
    Player* far = MakeFighter("far", {0, 0, 9});
    Player* fallen = MakeFighter("fallen", {1, 0, 0});
    // At distance 1 the fallen fighter is nearer than anyone else, so a search that ignored IsDead
    // would return it in the last two rows. East and west are both exactly 3 away, which makes
    // list order the only tie-breaker.
    fallen->IsDead = true;

    struct Case {
        std::vector<Player*> players;
        Player* expected;
    };
    const Case cases[] = {
        {{self, east, west, far}, east},   // a tie: the first in list order
        {{self, west, east, far}, west},
        {{fallen, far, self}, far},        // the fallen and the bot itself are no candidates
        {{self, fallen}, nullptr},         // nobody left
    };
    for (const Case& c : cases) {
        std::vector<Ref<Player>> list(c.players.begin(), c.players.end());
        EXPECT_EQ(BotController::NearestOpponent(list, *self), c.expected);
    }
}

TEST_F(BotDecisions, RunesAreWorthTakingNearbyAndHealOnlyWhenHurt) {
    Player* self = MakeFighter("self", {0, 0, 0});
    struct Case {
        Rune::Type type;
        float distance;      // world units from the bot
        float healthShare;   // of the bot's maximum health
        bool taken;
    };
    // Heal rows vary the health at a fixed distance of 5, while the other rows vary the distance.
    // Haste at 10% health is still taken, so low health does not turn the bot away from runes that
    // do not heal.
    const Case cases[] = {
        {Rune::Type::MinorHeal, 5.0f, 0.85f, false},
        {Rune::Type::MinorHeal, 5.0f, 0.70f, true},
        {Rune::Type::MajorHeal, 5.0f, 0.80f, false},  // "below 0.8" is strict
        {Rune::Type::MajorHeal, 5.0f, 0.79f, true},
        {Rune::Type::Damage, 9.0f, 1.00f, true},
        {Rune::Type::Damage, 10.0f, 1.00f, false},   // "less than 10" is strict
        {Rune::Type::Haste, 9.9f, 0.10f, true},
    };
    for (const Case& c : cases) {
        // The share is scaled by this fighter's own maximum: with a maximum of 100, 0.79 gives 79,
        // just under the 80 where healing stops being of interest.
        self->Info->CurrentHealth = c.healthShare * static_cast<float>(self->Info->Health);
        Rune* rune = MakeRune(c.type, {c.distance, 0, 0});
        const std::vector<Ref<Rune>> runes{Ref<Rune>(rune)};
        EXPECT_EQ(BotController::RuneOfInterest(runes, *self) == rune, c.taken)
            << static_cast<int>(c.type) << " at " << c.distance << ", health " << c.healthShare;
        world.DestroyImmediate(&rune->gameObject());
    }

    // of several, the nearest; a rune already gone counts for nothing
    self->Info->CurrentHealth = static_cast<float>(self->Info->Health);
    Rune* gone = MakeRune(Rune::Type::Damage, {1, 0, 0});
    Rune* near = MakeRune(Rune::Type::Haste, {2, 0, 0});
    Rune* nearToo = MakeRune(Rune::Type::Damage, {-2, 0, 0});
    const std::vector<Ref<Rune>> runes{Ref<Rune>(gone), Ref<Rune>(nearToo), Ref<Rune>(near)};
    // Destroyed after the list was built, so the list's first entry is a Ref whose rune no longer
    // exists. It would have been the nearest at distance 1.
    world.DestroyImmediate(&gone->gameObject());
    // Both remaining runes are 2 away, on opposite sides. The one listed earlier wins, as with
    // opponents.
    EXPECT_EQ(BotController::RuneOfInterest(runes, *self), nearToo);
}

TEST(BotRhythm, AbilitiesOnTheFirstThirdAndFifthChoiceWhileFewerThanThreeAreHeld) {
    struct Case {
        int choice;
        int held;
        bool ability;
    };
    // Choices count from zero, so the first, third and fifth are 0, 2 and 4. Holding three
    // abilities overrides the rhythm: {4, 2} gives an ability, {4, 3} does not. Holding fewer than
    // expected does not add turns, it only leaves the even ones open.
    const Case cases[] = {{0, 0, true}, {1, 1, false}, {2, 1, true}, {3, 2, false}, {4, 2, true},
                          {5, 3, false}, {6, 3, false}, {4, 3, false}, {2, 0, true}, {0, 3, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(BotController::IsAbilityChoice(c.choice, c.held), c.ability) << c.choice << ", " << c.held;
    }
    EXPECT_TRUE(BotController::IsReady(0.0f));
    // Negative zero compares equal to zero and counts as ready, while even 1e-30 left does not:
    // the check has no tolerance.
    EXPECT_TRUE(BotController::IsReady(-0.0f));
    EXPECT_FALSE(BotController::IsReady(1e-30f));
    EXPECT_FALSE(BotController::IsReady(1.0f));
}

// Notes the upgrades bots take.
class UpgradeLog final : public MatchTrace {
public:
    // Keeps only the kind and drops the player, so the log reads as one bot's sequence only while
    // a single bot is taking upgrades.
    void Upgrade(const Player&, UpgradeKind kind, std::string_view) override { kinds.push_back(kind); }
    std::vector<UpgradeKind> kinds;
};

class BotUpgrades : public FightFixture {
protected:
    void SetUp() override {
        FightFixture::SetUp();
        world.Create("ResourceManager")->AddComponent<ResourceManager>();
        // The upgrade tests expect three different abilities on one bot. With a smaller catalogue
        // this fatal check ends the set-up and the test body is not run.
        ASSERT_GE(ResourceManager::Instance()->abilities.size(), 3u);
        GameObject* holder = world.Create("ArenaManager");
        holder->SetActive(false);  // a bare match: its lists only
        arena = holder->AddComponent<ArenaController>();
        MatchTrace::Install(&log);
    }
    // The installed trace points at a member of this fixture, so it is withdrawn before the world
    // is torn down and before the log itself is destroyed.
    void TearDown() override {
        MatchTrace::Install(nullptr);
        FightFixture::TearDown();
    }

    // The record and the controller's arena are filled in before any frame runs, because the bot
    // starts on its first frame. The bot also enters itself in the player list, so searches over
    // that list have to skip it.
    Player* MakeBot(int pendingChoices) {
        Player* bot = MakeFighter("bot", {0, 0, 0});
        bot->Info->AvailableUpgrades = pendingChoices;
        auto* brain = bot->gameObject().AddComponent<BotController>();
        brain->arenaController = arena;
        arena->Players.emplace_back(bot);
        return bot;
    }

    ArenaController* arena = nullptr;
    UpgradeLog log;
};

TEST_F(BotUpgrades, APendingChoiceIsSpentEachFrameAbilityPerkAbilityPerkAbilityThenPerks) {
    using K = MatchTrace::UpgradeKind;
    Player* bot = MakeBot(8);
    world.Frame(kFrame);  // the bot starts and takes its first choice
    EXPECT_EQ(log.kinds, std::vector<K>{K::Ability});
    EXPECT_EQ(bot->Info->AvailableUpgrades, 7);
    world.Frame(kFrame);
    EXPECT_EQ(log.kinds, (std::vector<K>{K::Ability, K::Perk}));
    // Six choices are left and about ten frames run, so the surplus frames also show that nothing
    // more is taken once the count reaches zero.
    Run(10 * kFrame);
    EXPECT_EQ(log.kinds, (std::vector<K>{K::Ability, K::Perk, K::Ability, K::Perk, K::Ability, K::Perk, K::Perk,
                                         K::Perk}));
    EXPECT_EQ(bot->Abilities.size(), 3u);
    EXPECT_EQ(bot->Info->AbilitiesKeys().size(), 3u);
    EXPECT_EQ(bot->Info->AvailableUpgrades, 0);
    // three different abilities, bound to the bot
    EXPECT_NE(bot->Abilities[0]->descriptionKey, bot->Abilities[1]->descriptionKey);
    EXPECT_NE(bot->Abilities[1]->descriptionKey, bot->Abilities[2]->descriptionKey);
    EXPECT_NE(bot->Abilities[0]->descriptionKey, bot->Abilities[2]->descriptionKey);
    for (const Ref<Ability>& a : bot->Abilities) EXPECT_EQ(a->caster.get(), bot);
}

TEST_F(BotUpgrades, APooledBotsNewLifeHoldsOnlyItsNewRecordsAbilitiesAndTakesItsAbilityChoices) {
    using K = MatchTrace::UpgradeKind;
    // Five choices give ability, perk, ability, perk, ability: just enough to reach the limit of
    // three before the bot dies.
    Player* bot = MakeBot(5);
    Run(10 * kFrame);
    ASSERT_EQ(bot->Abilities.size(), 3u);
    // Copies of the Refs, kept because the bot's own list is emptied later; they can then show
    // whether the old objects are gone.
    const std::vector<Ref<Ability>> oldLife = bot->Abilities;
    bot->Die(nullptr);
    Run(Player::kDisappearDelay + Player::kSinkDuration + 0.1f);

    // placed again from the pool with a fresh level-2 record: one pending choice, no abilities
    auto info = std::make_shared<PlayerInfo>(2, CharactersData::Catalogue().data.front(),
                                             WeaponsData::Catalogue().data.front());
    info->nick = "again";
    info->tag = Player::kBotTag;
    bot->Init(info, 1.0f, 1.0f, 1.0f);
    EXPECT_TRUE(bot->Abilities.empty()) << "the earlier life's abilities are gone";
    auto* brain = bot->GetComponent<BotController>();
    brain->Init();
    log.kinds.clear();
    // Set after both Init calls, so the bot has exactly one choice to spend whatever count they
    // left. The log was cleared beforehand, so the first life's five entries do not mix in.
    info->AvailableUpgrades = 1;
    world.Frame(kFrame);
    for (const Ref<Ability>& old : oldLife) EXPECT_FALSE(old) << "the old copies are destroyed";
    EXPECT_EQ(log.kinds, std::vector<K>{K::Ability}) << "its first choice is an ability again";
    ASSERT_EQ(bot->Abilities.size(), 1u);
    EXPECT_EQ(info->AbilitiesKeys(), std::vector<std::string>{bot->Abilities[0]->descriptionKey});
    EXPECT_EQ(bot->AbilityCooldown(0), 0.0f) << "a new copy, ready";

    // a record that already lists abilities (a league player's) gets exactly those
    auto listed = std::make_shared<PlayerInfo>(2, CharactersData::Catalogue().data.front(),
                                               WeaponsData::Catalogue().data.front());
    listed->tag = Player::kBotTag;
    listed->AvailableUpgrades = 1;
    // Added before Init, which builds the bot's abilities from the record. No frame runs
    // afterwards, so the pending upgrade stays unspent and cannot add a second one.
    listed->AddAbility(ResourceManager::Instance()->abilities.front()->descriptionKey);
    bot->Init(listed, 1.0f, 1.0f, 1.0f);
    ASSERT_EQ(bot->Abilities.size(), 1u);
    EXPECT_EQ(bot->Abilities[0]->descriptionKey, listed->AbilitiesKeys().front());
}

TEST_F(BotUpgrades, WithNobodyElseLeftABotWalksToTheMiddle) {
    Player* bot = MakeBot(0);
    bot->transform().SetPosition({5, 0, 5});
    auto* brain = bot->GetComponent<BotController>();
    // A value that is neither the bot's position nor the middle, so the check passes only if the
    // controller really wrote a destination.
    brain->destination = {9, 9, 9};
    Run(2 * BotController::kDecisionInterval);
    EXPECT_EQ(brain->destination, glm::vec3(0.0f));
}

TEST_F(BotUpgrades, ABotAimsNearItsOpponentWithinItsDispersion) {
    Player* bot = MakeBot(0);
    Player* other = MakeFighter("other", {20, 0, 0});
    // Making a fighter does not enter it in the match; the bot finds opponents through this list.
    // This one stands 20 from the middle, so a bot still heading there would miss the bound of 10.
    arena->Players.emplace_back(other);
    auto* brain = bot->GetComponent<BotController>();
    for (int i = 0; i < 20; ++i) {
        Run(BotController::kMaxDispersionInterval);
        EXPECT_LE(glm::distance(brain->destination, other->transform().position()),
                  static_cast<float>(brain->dispersion) + 1e-4f);
    }
    // Rank 0 and league 0 differ in the dispersion tables, 10 against 7, so this also shows that
    // the rank decides here.
    EXPECT_EQ(brain->dispersion, 10);  // a fresh account's rank 0
}

}  // namespace
}  // namespace vd::testing
