#pragma once
// A menu scene for the advert controller: a fresh save, the local advertising service behind a
// recorder of the calls the game makes, a menu controller stand-in tagged "MenuController", a
// hidden consent panel and the controller itself. Every log line is kept.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/Advertising.h"
#include "core/Log.h"
#include "core/Services.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "platform/providers/LocalAdvertising.h"
#include "progression/Preferences.h"
#include "progression/SaveFixture.h"
#include "services/AdsLoader.h"
#include "services/ConsentPanel.h"
#include "services/MaxIntegration.h"
#include "services/OutlineSwitch.h"

namespace vd::testing_support {

// Passes every call on to a LocalAdvertising and notes it with the game time it came at.
class RecordingAdvertising final : public AdvertisingService {
public:
    struct Call {
        std::string what;  // "key", "init", "consent", "age", "events", "load", "show"
        std::string value;
        double time = 0.0;  // game seconds
    };

    explicit RecordingAdvertising(LocalAdvertising::Outcome outcome) : local(outcome) {}

    void SetSdkKey(const std::string& key) override {
        Note("key", key);
        local.SetSdkKey(key);
    }
    void Initialize(std::function<void()> onInitialized) override {
        Note("init");
        local.Initialize(std::move(onInitialized));
    }
    void SetHasUserConsent(bool consent) override {
        Note("consent", consent ? "true" : "false");
        local.SetHasUserConsent(consent);
    }
    void SetIsAgeRestrictedUser(bool restricted) override {
        Note("age", restricted ? "true" : "false");
        local.SetIsAgeRestrictedUser(restricted);
    }
    void SetEvents(AdvertisingEvents events) override {
        Note("events");
        local.SetEvents(std::move(events));
    }
    void LoadRewardedAd(const std::string& adUnitId) override {
        Note("load", adUnitId);
        local.LoadRewardedAd(adUnitId);
    }
    bool IsRewardedAdReady(const std::string& adUnitId) const override { return local.IsRewardedAdReady(adUnitId); }
    void ShowRewardedAd(const std::string& adUnitId) override {
        Note("show", adUnitId);
        local.ShowRewardedAd(adUnitId);
    }
    void Tick(float deltaSeconds) override { local.Tick(deltaSeconds); }

    // The game times of the calls named `what`.
    std::vector<double> TimesOf(const std::string& what) const {
        std::vector<double> out;
        for (const Call& c : calls) {
            if (c.what == what) out.push_back(c.time);
        }
        return out;
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (const Call& c : calls) out.push_back(c.what);
        return out;
    }

    LocalAdvertising local;
    std::vector<Call> calls;

private:
    void Note(std::string what, std::string value = {}) {
        calls.push_back(Call{std::move(what), std::move(value), Time::timeAsDouble()});
    }
};

class ReachableApp final : public BasicAppSystem {
public:
    ReachableApp() : BasicAppSystem(PlatformKind::Headless, "en") {}
    bool IsNetworkReachable() const override { return reachable; }
    bool reachable = true;
};

// Stands in for the menu controller: records the outline switches it is asked for.
class MenuOutlineStub final : public Component, public OutlineSwitch {
public:
    void HideOutline(bool hide) override { switches.push_back(hide); }
    std::vector<bool> switches;
};

class AdsFixture : public SaveFixture {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;  // seconds per frame

    void SetUp() override {
        SaveFixture::SetUp();
        Services::SetApp(reachableApp);
        fixtureSink = Log::SetSink([this](LogLevel level, std::string_view category, std::string_view message) {
            if (level >= LogLevel::Warning) ++warnings;
            logLines.push_back(std::string(category) + ": " + std::string(message));
        });
    }
    void TearDown() override {
        world.reset();
        Log::SetSink(fixtureSink);
        SaveFixture::TearDown();
    }

    // Builds the menu scene with the advertising service in the given mode.
    void Launch(LocalAdvertising::Outcome outcome = LocalAdvertising::Outcome::Fill) {
        world.reset();
        Time::Reset();
        Managers::ResetAll();
        ads = std::make_shared<RecordingAdvertising>(outcome);
        Services::SetAdvertising(ads);
        world = std::make_unique<World>();
        GameObject* menuObject = world->Create("Menu");
        menuObject->SetTag(MaxIntegration::kMenuControllerTag);
        menu = menuObject->AddComponent<MenuOutlineStub>();
        GameObject* panelObject = world->Create("Consent");
        panelObject->SetActive(false);
        panel = panelObject->AddComponent<ConsentPanel>();
        GameObject* overlayObject = world->Create("AdsOverlay");
        overlayObject->SetActive(false);
        loader = overlayObject->AddComponent<AdsLoader>();
        controller = world->Create("Ads")->AddComponent<MaxIntegration>();
        controller->gdpr = panel;
    }
    // A launch after the consent was given on an earlier one.
    void LaunchAccepted(LocalAdvertising::Outcome outcome = LocalAdvertising::Outcome::Fill) {
        Preferences::Instance().SetFirstLaunch(false);
        Launch(outcome);
    }

    void Run(float seconds) {
        const int frames = static_cast<int>(std::lround(seconds / kFrame));
        for (int i = 0; i < frames; ++i) world->Frame(kFrame);
    }
    void RunUntilReady(float limitSeconds = 5.0f) {
        for (float t = 0.0f; t < limitSeconds && !controller->IsRewardedAdReady(); t += kFrame) world->Frame(kFrame);
        ASSERT_TRUE(controller->IsRewardedAdReady());
    }

    // A result callback that notes every outcome.
    MaxIntegration::ResultAction Recorder() {
        return [this](bool watched) { results.push_back(watched); };
    }
    std::vector<std::string> EventNames() const {
        std::vector<std::string> out;
        for (const auto& e : analytics->events) out.push_back(e.name);
        return out;
    }

    std::shared_ptr<ReachableApp> reachableApp = std::make_shared<ReachableApp>();
    std::shared_ptr<RecordingAdvertising> ads;
    std::unique_ptr<World> world;
    MenuOutlineStub* menu = nullptr;
    ConsentPanel* panel = nullptr;
    AdsLoader* loader = nullptr;
    MaxIntegration* controller = nullptr;
    std::vector<bool> results;
    std::vector<std::string> logLines;
    Log::Sink fixtureSink;
};

}  // namespace vd::testing_support
