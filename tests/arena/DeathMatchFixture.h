#pragma once
// Real headless death matches for the integration tests: a fresh save in memory, a fixed seed,
// the simulator's session with its trace written to memory and read back as JSON objects.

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
        DeathMatchSession::Config config{arena, seconds, player, seed, {}, {}};
        if (options.toughPlayer) {
            config.onLoaded = [](ArenaController& match) {
                PlayerInfo& info = *match.Player->Info;
                info.Health = kToughHealth;
                info.CurrentHealth = static_cast<float>(kToughHealth);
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
