#pragma once
// Real headless death matches for the integration tests: a fresh save in memory, a fixed seed,
// the local advertising service, the simulator's session with its trace written to memory and
// read back as JSON objects.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "arena/ArenaController.h"
#include "arena/Player.h"
#include "arena/PlayerInfo.h"
#include "arena/sim/DeathMatchSession.h"
#include "arena/sim/MatchTraceWriter.h"
#include "core/Managers.h"
#include "core/Random.h"
#include "core/Services.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "platform/providers/LocalAdvertising.h"
#include "support/GameFixture.h"

namespace vd::testing {

class DeathMatchFixture : public testing_support::GameFixture {
protected:
    using Json = nlohmann::json;
    using Control = DeathMatchSession::PlayerControl;

    struct Run {
        DeathMatchSummary summary;
        std::vector<Json> events;  // the trace, line by line
        std::string trace;         // the trace as written

        // The events of one kind, in trace order.
        std::vector<Json> Of(const std::string& name) const {
            std::vector<Json> out;
            for (const Json& e : events) {
                if (e.at("event") == name) out.push_back(e);
            }
            return out;
        }
        // The player's nickname (from its spawn line).
        std::string PlayerNick() const {
            for (const Json& e : Of("spawn")) {
                if (e.at("tag") == "Player") return e.at("nick");
            }
            return {};
        }
    };

    void SetUp() override {
        GameFixture::SetUp();
        SceneManager::ResetForTests();
    }
    void TearDown() override {
        SceneManager::ResetForTests();
        GameFixture::TearDown();
    }

    // Health that no match wears down: the player's fighter stays in the fight to the time cap.
    static constexpr std::int32_t kToughHealth = 1'000'000;

    struct Options {
        std::function<void()> prepare;  // runs on the fresh save before the match starts
        bool toughPlayer = false;       // the player's fighter gets kToughHealth
        bool fragilePlayer = false;     // the player's fighter falls to the first blow
        std::function<void(PlayerInfo&)> player;  // adjusts the player's record once the arena has loaded
        // how the match's adverts (revive, double reward) turn out
        LocalAdvertising::Outcome ads = LocalAdvertising::Outcome::NoFill;
    };

    // A match whose player's fighter never falls.
    static Options Tough() {
        Options o;
        o.toughPlayer = true;
        return o;
    }

    Run Play(World& world, const std::string& arena, std::uint64_t seed, double seconds, Control player) {
        return Play(world, arena, seed, seconds, player, Options());
    }
    // Plays one match in `world`.
    Run Play(World& world, const std::string& arena, std::uint64_t seed, double seconds, Control player,
             const Options& options) {
        Random::SeedAll(seed);
        if (options.prepare) options.prepare();
        std::stringstream out;
        MatchTraceWriter writer(out);
        Services::SetAdvertising(std::make_shared<LocalAdvertising>(options.ads));
        DeathMatchSession::Config config;
        config.arena = arena;
        config.seconds = seconds;
        config.player = player;
        config.seed = seed;
        config.ads = std::string(LocalAdvertising::OutcomeName(options.ads));
        if (options.toughPlayer || options.fragilePlayer || options.player) {
            const std::int32_t health = options.toughPlayer ? kToughHealth : options.fragilePlayer ? 1 : 0;
            config.onLoaded = [health, adjust = options.player](ArenaController& match) {
                PlayerInfo& info = *match.Player->Info;
                if (health > 0) {
                    info.Health = health;
                    info.CurrentHealth = static_cast<float>(health);
                }
                if (adjust) adjust(info);
            };
        }
        session = std::make_unique<DeathMatchSession>(std::move(config));
        Run run;
        EXPECT_TRUE(session->Run(world, &writer)) << arena;
        run.summary = session->summary();
        run.trace = out.str();
        std::istringstream lines(run.trace);
        for (std::string line; std::getline(lines, line);) run.events.push_back(Json::parse(line));
        return run;
    }

    std::unique_ptr<DeathMatchSession> session;
};

}  // namespace vd::testing
