#pragma once
// A small arena scene for the match flow: a fresh save (memory store, recorded analytics, a
// hand-set clock), the local advertising service with consent already given, the advert
// controller, the player's fighter built from the fighter template, a match controller held
// inactive (the test plays its part: it calls the flow's callbacks itself and sets the player's
// record), its bonus stage, the upgrade picker and the flow's panels from AttachMatchFlow.
// Frames run at 60 Hz.

#include <gtest/gtest.h>

#include <chrono>
#include <string_view>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "arena/ArenaController.h"
#include "arena/BonusIsland.h"
#include "arena/Character.h"
#include "arena/GameController.h"
#include "arena/MatchFlowBuilder.h"
#include "arena/MatchTrace.h"
#include "arena/Player.h"
#include "arena/PlayerInfo.h"
#include "combat/CharactersData.h"
#include "combat/GameResultController.h"
#include "combat/ReviveController.h"
#include "combat/SessionUpgrades.h"
#include "combat/WeaponsData.h"
#include "content/FighterTemplate.h"
#include "content/ResourceManager.h"
#include "core/Analytics.h"
#include "core/Random.h"
#include "core/Services.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/Templates.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "frontend/AudioManager.h"
#include "frontend/LoadingScreen.h"
#include "platform/providers/LocalAdvertising.h"
#include "progression/LeagueManager.h"
#include "progression/Preferences.h"
#include "progression/SaveFixture.h"
#include "services/MaxIntegration.h"

namespace vd::testing_support {

// Notes the match flow's moments.
class FlowRecorder : public MatchTrace {
public:
    std::vector<bool> revives;          // each revive outcome
    std::vector<std::int32_t> rankUps;  // rank numbers in report order
    std::vector<std::string> scenes;    // scenes the flow started to load
    int results = 0;
    int extraRewards = 0;
    void Revive(const Player&, bool accepted) override { revives.push_back(accepted); }
    void Result(bool, std::int32_t, std::int32_t) override { ++results; }
    void ExtraReward(std::int32_t, std::int32_t) override { ++extraRewards; }
    void RankUp(std::int32_t rankNumber) override { rankUps.push_back(rankNumber); }
    void SceneLoad(std::string_view scene) override { scenes.emplace_back(scene); }
};

class MatchFlowFixture : public SaveFixture {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;  // seconds per frame
    static constexpr std::uint64_t kSeed = 777;

    std::uint64_t Seed() const override { return kSeed; }

    void SetUp() override {
        SaveFixture::SetUp();
        SceneManager::ResetForTests();
        AudioManager::isSoundsOn = true;
        ArenaController::mode = ArenaController::Mode::DeathMatch;
        ASSERT_TRUE(FighterTemplate::RegisterTemplates());
        Preferences::Instance().SetFirstLaunch(false);  // the consent was given on an earlier launch
        MatchTrace::Install(&trace);
    }
    void TearDown() override {
        MatchTrace::Install(nullptr);
        world.reset();
        SceneManager::ResetForTests();
        ArenaController::mode = ArenaController::Mode::DeathMatch;
        SaveFixture::TearDown();
    }

    // Builds the arena scene into a new world.
    void Build(LocalAdvertising::Outcome adverts = LocalAdvertising::Outcome::Fill) {
        world.reset();
        Time::Reset();  // the frame count restarts with each world
        world = std::make_unique<World>();
        advertising = std::make_shared<LocalAdvertising>(adverts);
        Services::SetAdvertising(advertising);
        ads = world->Create("Ads")->AddComponent<MaxIntegration>();
        world->Create("ResourceManager")->AddComponent<ResourceManager>();  // perks and abilities
        BuildArena(*world);
    }

    // Registers every arena scene (and the menu) so that a scene switch builds the flow's scene
    // again, as the next arena or a restart would.
    void RegisterScenes() {
        for (std::string_view name : LoadingScreen::GameScreens) {
            SceneManager::Register(std::string(name), [this, name](World& w) {
                BuildArena(w);
                loadedScenes.emplace_back(name);
            });
        }
        SceneManager::Register(GameController::kMenuScene, [this](World& w) {
            w.Create("Menu");
            loadedScenes.emplace_back(GameController::kMenuScene);
        });
    }
    // Runs frames until a scene switch has built a new scene; false after `limit` seconds.
    bool RunUntilSceneLoad(float limit = 10.0f) {
        const size_t before = loadedScenes.size();
        return RunUntil([this, before] { return loadedScenes.size() > before; }, limit);
    }

    // The scene's match objects (also used by scene builders of scene-switch tests).
    void BuildArena(World& w) {
        GameObject* manager = w.Create("ArenaManager");
        manager->SetTag(GameController::kArenaManagerTag);
        manager->SetActive(false);  // the test drives the match controller's part
        arena = manager->AddComponent<ArenaController>();
        bonusIsland = w.Create("BonusStage")->AddComponent<BonusIsland>();
        arena->bonusIsland = bonusIsland;

        GameObject* body = Templates::Instantiate(ResourceManager::kFighterTemplate);
        ASSERT_NE(body, nullptr);
        player = body->GetComponent<Player>();
        std::shared_ptr<PlayerInfo> info = LeagueManager::Instance().GetPlayerInfo();
        if (!info || ArenaController::mode != ArenaController::Mode::League) {
            info = std::make_shared<PlayerInfo>(1, *CharactersData::InitialData().Find("Warrior"),
                                                *WeaponsData::InitialData().Find("Sword1"));
            info->nick = "Hero";
            info->tag = Player::kPlayerTag;
            LeagueManager::Instance().SetPlayerInfo(info);
        }
        player->character->SetActiveModel("Warrior");
        player->character->SetWeapon(ResourceManager::kWeaponTemplatePrefix + std::string("Sword1"));
        player->Init(info, 1.0f, 1.0f, 1.0f);
        arena->Player = player;
        arena->Players = {player};
        arena->StartTime = Clock::UnixSeconds();

        picker = w.Create("UpgradePanel")->AddComponent<SessionUpgrades>();
        picker->player = player;

        flow = AttachMatchFlow(w, *w.Create("GameController"));
        flow->arenaController = arena;
        flow->sessionUpgrades = picker;
        flow->gameResultController->arenaController = arena;
        revive = flow->reviveController.get();
        result = flow->gameResultController.get();
    }

    PlayerInfo& Info() { return *player->Info; }

    // A new install: an empty save, no manager alive, no event recorded (the consent stays given).
    void FreshInstall() {
        store = std::make_shared<MemoryStore>();
        Services::SetStore(store);
        Managers::ResetAll();
        analytics->events.clear();
        analytics->sends = 0;
        Preferences::Instance().SetFirstLaunch(false);
    }

    void Run(float seconds) {
        const int frames = static_cast<int>(seconds / kFrame + 0.5f);
        for (int i = 0; i < frames; ++i) world->Frame(kFrame);
    }
    // Runs frames until `done` holds; false when `limit` seconds pass first.
    bool RunUntil(const std::function<bool()>& done, float limit = 20.0f) {
        for (float t = 0.0f; t < limit; t += kFrame) {
            if (done()) return true;
            world->Frame(kFrame);
        }
        return done();
    }
    // Lets the advert controller load its first advert.
    void WaitForAdvert() { ASSERT_TRUE(RunUntil([this] { return ads->IsRewardedAdReady(); })); }

    // The player's fighter falls (no killer, as zone damage would do it).
    void KillPlayer() { player->Die(nullptr); }

    // The recorded events named `name`.
    std::vector<AnalyticsEvent> Events(const std::string& name) const {
        std::vector<AnalyticsEvent> out;
        for (const AnalyticsEvent& e : analytics->events) {
            if (e.name == name) out.push_back(e);
        }
        return out;
    }
    static std::vector<std::string> Keys(const AnalyticsEvent& e) {
        std::vector<std::string> keys;
        for (const auto& [key, value] : e.parameters) keys.push_back(key);
        return keys;
    }
    static AnalyticsValue Param(const AnalyticsEvent& e, const std::string& key) {
        for (const auto& [k, v] : e.parameters) {
            if (k == key) return v;
        }
        return std::string("<missing>");
    }

    FlowRecorder trace;
    std::vector<std::string> loadedScenes;  // scenes built by scene switches, in order
    std::shared_ptr<LocalAdvertising> advertising;
    std::unique_ptr<World> world;
    MaxIntegration* ads = nullptr;
    ArenaController* arena = nullptr;
    BonusIsland* bonusIsland = nullptr;
    Player* player = nullptr;
    SessionUpgrades* picker = nullptr;
    GameController* flow = nullptr;
    ReviveController* revive = nullptr;
    GameResultController* result = nullptr;
};

}  // namespace vd::testing_support
