/*
 * Builds fighters in a world that the test steps by hand. SetUp registers the fighter template
 * before creating the world, Spawn then turns a setup into an initialised fighter, and Run
 * advances all of them together. A test that wants damage reports installs a DamageRecorder
 * through MatchTrace itself; TearDown only uninstalls it.
 */
#pragma once
// A small real scene for fighter tests: a World with fighters built from the "Fighter"
// template, each initialised from a Warrior/Sword1 record (or the given records), standing on
// the floor and facing +z. Frames run at 60 Hz.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "arena/Character.h"
#include "arena/MatchTrace.h"
#include "arena/Player.h"
#include "arena/PlayerInfo.h"
#include "combat/AbilitiesImpact.h"
#include "combat/CharactersData.h"
#include "combat/WeaponsData.h"
#include "content/FighterTemplate.h"
#include "content/ResourceManager.h"
#include "core/Managers.h"
#include "core/Random.h"
#include "core/Services.h"
#include "engine/GameObject.h"
#include "engine/Templates.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "frontend/AudioManager.h"
#include "frontend/VibrationHandler.h"
#include "support/GameFixture.h"

namespace vd {

// Records every damage report of a match.
class DamageRecorder : public MatchTrace {
public:
    // Holds addresses, not copies, so the players may be read only while the world lives. The
    // source can be null, unlike the victim.
    struct Entry {
        const Player* victim;
        const Player* from;
        Cause cause;
        std::int32_t amount;
    };
    std::vector<Entry> entries;
    void Damage(const Player& victim, const Player* from, Cause cause, std::int32_t amount) override {
        entries.push_back({&victim, from, cause, amount});
    }
};

class FighterFixture : public testing_support::GameFixture {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;  // seconds per test frame
    static constexpr std::uint64_t kSeed = 1234;

    struct FighterSetup {
        glm::vec3 at{0.0f};
        bool human = false;        // tagged "Player"
        float evade = 0.0f;        // added evasion (> 1 always evades)
        const char* character = "Warrior";
        const char* weapon = "Sword1";
    };

    std::uint64_t Seed() const override { return kSeed; }

    void SetUp() override {
        GameFixture::SetUp();
        AudioManager::isSoundsOn = true;
        VibrationHandler::isOn = true;
        // On failure SetUp returns here with no world; the test body is skipped and TearDown copes
        // with the null pointer.
        ASSERT_TRUE(FighterTemplate::RegisterTemplates());
        world_ = std::make_unique<World>();
    }

    void TearDown() override {
        // The recorder may be a local of the finished test, so it is uninstalled before destroying
        // the world can report anything to it.
        MatchTrace::Install(nullptr);
        world_.reset();
        GameFixture::TearDown();
    }

    Player* Spawn(const FighterSetup& setup) {
        GameObject* object = Templates::Instantiate(ResourceManager::kFighterTemplate);
        // ASSERT macros need a void function, hence the expectation followed by a null return.
        EXPECT_NE(object, nullptr);
        if (!object) return nullptr;
        auto* fighter = object->GetComponent<Player>();
        // Copied because the perks may change below, which must not alter the shared record. Both
        // names must exist in the initial data.
        CharacterData character = *CharactersData::InitialData().Find(setup.character);
        const WeaponData& weapon = *WeaponsData::InitialData().Find(setup.weapon);
        // A positive value replaces the record's whole perk list with this one perk; 0 keeps the
        // list.
        if (setup.evade > 0.0f) character.perks = {{Perk::Modificator::Evasion, setup.evade}};
        auto info = std::make_shared<PlayerInfo>(1, character, weapon);
        // Only bots advance the counter: bot, human, bot gives "Bot1", "Hero", "Bot2".
        info->nick = setup.human ? "Hero" : "Bot" + std::to_string(++bots_);
        info->tag = setup.human ? Player::kPlayerTag : Player::kBotTag;
        info->spawn = setup.at;
        fighter->character->SetActiveModel(setup.character);
        fighter->character->SetWeapon(ResourceManager::kWeaponTemplatePrefix + std::string(setup.weapon));
        fighter->Init(info, 1.0f, 1.0f, 1.0f);
        return fighter;
    }

    // Runs frames for `seconds` of game time.
    void Run(float seconds) {
        // Adding 0.5 rounds to the nearest frame, so float error cannot drop one: 0.5 s gives 30
        // frames, 0.01 s gives 1 and 0.005 s gives none.
        const int frames = static_cast<int>(seconds / kFrame + 0.5f);
        for (int i = 0; i < frames; ++i) world_->Frame(kFrame);
    }

    std::unique_ptr<World> world_;
    int bots_ = 0;
};

}  // namespace vd
