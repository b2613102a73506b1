/*
 * Checks that adding an attribution or social component to a world starts the matching service
 * once, and that what the service reports back becomes a log line or an opened page. A test that
 * uses a provider installs it in Services before adding the component, because no frame is run and
 * the checks follow at once. The fakes record what they are given, so a test can fire the stored
 * callbacks itself. The fixture gathers log lines and opened addresses for the expectations to
 * compare.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/AppSystem.h"
#include "core/Attribution.h"
#include "core/Log.h"
#include "core/Services.h"
#include "core/Settings.h"
#include "engine/World.h"
#include "platform/providers/LocalAttribution.h"
#include "platform/providers/LocalSocial.h"
#include "progression/SaveFixture.h"
#include "services/AfIntegration.h"
#include "services/FbIntegration.h"

namespace vd {
namespace {

using testing_support::SaveFixture;

// Keeps what the game passed at start so the test can call back like the service would.
class FakeAttribution final : public AttributionService {
public:
    void SetDevKey(const std::string& key) override { setKey = key; }
    void Start(const std::string& key, const std::string& receiver, AttributionCallbacks cb) override {
        ++starts;
        startKey = key;
        receiverName = receiver;
        callbacks = std::move(cb);
    }
    std::string setKey, startKey, receiverName;
    AttributionCallbacks callbacks;
    int starts = 0;
};

class BrowserApp final : public BasicAppSystem {
public:
    BrowserApp() : BasicAppSystem(PlatformKind::Headless, "en") {}
    void OpenUrl(const std::string& url) override { opened.push_back(url); }
    std::vector<std::string> opened;
};

// Init has no guard against repeats here, so a component that initialises the service twice shows
// up as a count of 2.
class SocialCounter final : public SocialService {
public:
    void Init() override { ++inits; }
    bool IsInitialized() const override { return inits > 0; }
    int inits = 0;
};

class ServiceStartTest : public SaveFixture {
protected:
    // The base SetUp runs first, so nothing it installs can replace the browser app or the sink
    // set here.
    void SetUp() override {
        SaveFixture::SetUp();
        Services::SetApp(browser);
        // This sink takes the place of the fixture's own, so it has to keep the warning count
        // going as well. A line is stored as category, colon, message: "attribution" and
        // "onAppOpenAttribution: x" become "attribution: onAppOpenAttribution: x".
        fixtureSink = Log::SetSink([this](LogLevel level, std::string_view category, std::string_view message) {
            if (level >= LogLevel::Warning) ++warnings;
            lines.push_back(std::string(category) + ": " + std::string(message));
        });
    }
    void TearDown() override {
        // The world goes first, while the sink that captures this fixture is still installed and
        // its members are alive. The earlier sink must then be put back, or the log would keep a
        // pointer to a destroyed fixture.
        world.reset();
        Log::SetSink(fixtureSink);
        SaveFixture::TearDown();
    }
    void ExpectNoLineHolds(const std::string& secret) const {
        // An empty secret is found at position 0 of any line, so it is ruled out before the
        // search.
        ASSERT_FALSE(secret.empty());
        for (const auto& line : lines) EXPECT_EQ(line.find(secret), std::string::npos) << line;
    }

    std::unique_ptr<World> world = std::make_unique<World>();
    std::shared_ptr<BrowserApp> browser = std::make_shared<BrowserApp>();
    std::vector<std::string> lines;
    Log::Sink fixtureSink;
};

TEST_F(ServiceStartTest, AttributionStartsWithTheSettingsKeyAndLogsEachCallback) {
    auto fake = std::make_shared<FakeAttribution>();
    Services::SetAttribution(fake);
    world->Create("Attribution")->AddComponent<AfIntegration>();
    const std::string key = Settings::GetString(AfIntegration::kDevKeySetting);
    EXPECT_EQ(fake->starts, 1);
    EXPECT_EQ(fake->setKey, key);
    EXPECT_EQ(fake->startKey, key);
    EXPECT_EQ(fake->receiverName, "AfIntegration");

    struct Case {
        std::function<void(const std::string&)> callback;
        std::string text;
        std::string line;
    };
    const AttributionCallbacks& cb = fake->callbacks;
    const std::vector<Case> cases = {
        {cb.didReceiveConversionData, R"({"install":"organic"})",
         R"(attribution: didReceiveConversionData: {"install":"organic"})"},
        {cb.didReceiveConversionDataWithError, "timeout", "attribution: didReceiveConversionDataWithError: timeout"},
        {cb.onAppOpenAttribution, "campaign=spring", "attribution: onAppOpenAttribution: campaign=spring"},
        {cb.onAppOpenAttributionFailure, "no link", "attribution: onAppOpenAttributionFailure: no link"},
        {cb.onInviteLinkGenerated, "https://example.org/i/1", "attribution: onInviteLinkGenerated: https://example.org/i/1"},
    };
    for (const Case& c : cases) {
        // Calling an empty std::function would throw, so a callback that was never set ends the
        // test here with its expected line as the message.
        ASSERT_TRUE(c.callback) << c.line;
        // Clearing first lets the whole vector be compared: the callback must log exactly one
        // line, and a second or missing line fails too.
        lines.clear();
        c.callback(c.text);
        EXPECT_EQ(lines, std::vector<std::string>{c.line});
    }
    // The invite link above is a web address as well, yet it must only be logged.
    EXPECT_TRUE(browser->opened.empty()) << "only store links open the browser";
}

TEST_F(ServiceStartTest, StoreLinksOpenInTheBrowserOnlyWhenTheyAreWebAddresses) {
    auto fake = std::make_shared<FakeAttribution>();
    Services::SetAttribution(fake);
    world->Create("Attribution")->AddComponent<AfIntegration>();
    ASSERT_TRUE(fake->callbacks.onOpenStoreLinkGenerated);
    for (const char* link : {"https://store.example.org/app", "http://store.example.org/app"}) {
        fake->callbacks.onOpenStoreLinkGenerated(link);
    }
    for (const char* link : {"file:///etc/passwd", "javascript:alert(1)", "https://", ""}) {
        fake->callbacks.onOpenStoreLinkGenerated(link);
    }
    EXPECT_EQ(browser->opened,
              (std::vector<std::string>{"https://store.example.org/app", "http://store.example.org/app"}));
}

TEST_F(ServiceStartTest, TheLocalAttributionReportsAnOrganicInstallWithoutLoggingTheKey) {
    auto local = std::make_shared<LocalAttribution>();
    Services::SetAttribution(local);
    world->Create("Attribution")->AddComponent<AfIntegration>();
    EXPECT_TRUE(local->IsStarted());
    EXPECT_EQ(local->receiverName(), "AfIntegration");
    // The line is searched for among all those logged, since the provider and the component write
    // other lines during the start. The provider has to report within AddComponent, as no frame
    // runs in between.
    EXPECT_NE(std::find(lines.begin(), lines.end(), R"(attribution: didReceiveConversionData: {"install":"organic"})"),
              lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "attribution: attribution developer key set"), lines.end());
    ExpectNoLineHolds(Settings::GetString(AfIntegration::kDevKeySetting));
}

TEST_F(ServiceStartTest, SecondCopiesRemoveThemselvesAndStartNothingAgain) {
    auto fake = std::make_shared<FakeAttribution>();
    auto social = std::make_shared<SocialCounter>();
    Services::SetAttribution(fake);
    Services::SetSocial(social);
    auto* af = world->Create("Attribution")->AddComponent<AfIntegration>();
    auto* fb = world->Create("Social")->AddComponent<FbIntegration>();
    EXPECT_EQ(social->inits, 1);

    GameObject* secondAf = world->Create("Attribution");
    GameObject* secondFb = world->Create("Social");
    // The references are taken before the components are added, because adding them destroys their
    // objects. From then on the raw pointers must not be used, while a Ref to a destroyed object
    // tests false.
    Ref<GameObject> afRef(secondAf), fbRef(secondFb);
    secondAf->AddComponent<AfIntegration>();
    secondFb->AddComponent<FbIntegration>();
    EXPECT_FALSE(afRef);
    EXPECT_FALSE(fbRef);
    EXPECT_EQ(fake->starts, 1);
    EXPECT_EQ(social->inits, 1);
    EXPECT_EQ(AfIntegration::Instance(), af);
    EXPECT_EQ(FbIntegration::Instance(), fb);
}

TEST_F(ServiceStartTest, CallbacksAfterTheComponentIsGoneAreSkipped) {
    auto fake = std::make_shared<FakeAttribution>();
    Services::SetAttribution(fake);
    world->Create("Attribution")->AddComponent<AfIntegration>();
    // The test still holds the fake, so the stored callbacks outlive the component that passed
    // them. They have to notice that it is gone instead of reaching into it, and even a valid
    // store link must then open nothing.
    world.reset();
    lines.clear();
    fake->callbacks.didReceiveConversionData("late");
    fake->callbacks.onOpenStoreLinkGenerated("https://store.example.org/app");
    EXPECT_TRUE(lines.empty());
    EXPECT_TRUE(browser->opened.empty());
}

TEST_F(ServiceStartTest, TheLocalSocialServiceIsInitialisedOnceWithTheGame) {
    auto social = std::make_shared<LocalSocial>();
    Services::SetSocial(social);
    world->Create("Social")->AddComponent<FbIntegration>();
    EXPECT_TRUE(social->IsInitialized());
    // The component has already initialised the service, so this second call must leave the count
    // of logged initialisations at 1.
    social->Init();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "social: local social service initialised"), 1);
}

TEST_F(ServiceStartTest, WithoutProvidersTheComponentsStillStart) {
    world->Create("Attribution")->AddComponent<AfIntegration>();
    world->Create("Social")->AddComponent<FbIntegration>();
    EXPECT_NE(AfIntegration::Instance(), nullptr);
    EXPECT_NE(FbIntegration::Instance(), nullptr);
    // A missing provider is an accepted setup, so starting without one must not log anything at
    // warning level or above.
    EXPECT_EQ(warnings, 0);
}

}  // namespace
}  // namespace vd
