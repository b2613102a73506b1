// Both apps start the game the same way: a fresh run places the settings with the saved
// switches, starts the advert controller with its consent, the attribution and social
// services, registers the reminder channel, and a launch from a reminder is reported; damaged
// save documents are kept aside. Checked from the outside: the save store, the analytics file
// and the log of real runs.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/providers/SqliteStore.h"
#include "support/ShellCommand.h"

namespace vd {
namespace {

namespace fs = std::filesystem;

struct AppRun {
    int status = -1;
    std::string out;  // stdout
    std::string err;  // stderr: the log
};


std::string Read(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// One app: how to start it (a display for the desktop one) and what its consent does.
struct App {
    std::string name;
    std::string command;       // the binary, behind xvfb-run where there is no display
    bool acceptsConsentItself;  // the headless app stands in for the player's tap
};

std::vector<App> Apps() {
    std::vector<App> apps = {{"vorndaggers-sim", ShellQuote(VD_SIM_BINARY), true}};
#ifdef VD_DESKTOP_BINARY
    std::string prefix;
    if (!std::getenv("DISPLAY") || !*std::getenv("DISPLAY")) {
        if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) return apps;
        prefix = "xvfb-run -a -s '-screen 0 1280x720x24' ";
    }
    apps.push_back({"vorndaggers", prefix + ShellQuote(VD_DESKTOP_BINARY), false});
#endif
    return apps;
}

class StartupTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "vd-startup-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override { fs::remove_all(dir); }

    // A fresh data folder for one run.
    fs::path Folder(const std::string& name) const {
        const fs::path folder = dir / name;
        fs::create_directories(folder);
        return folder;
    }

    AppRun Run(const std::string& command, const fs::path& folder, const std::string& args) const {
        AppRun r;
        const fs::path err = folder.parent_path() / (folder.filename().string() + "-stderr.txt");
        const std::string line =
            command + " --data-dir " + ShellQuote(folder.string()) + " --seed 5 " + args + " 2>" + ShellQuote(err.string());
        const ShellResult shell = RunShell(line);
        r.out = shell.output;
        r.status = shell.status;
        r.err = Read(err);
        return r;
    }

    // Opens the save store the run left behind (the run has ended, so its lock is free).
    static void WithStore(const fs::path& folder, const std::function<void(SqliteStore&)>& use) {
        auto opened = SqliteStore::Open(folder);
        ASSERT_EQ(opened.status, SqliteStore::OpenStatus::Opened) << opened.message;
        use(*opened.store);
    }

    static std::vector<nlohmann::json> Events(const fs::path& folder, const std::string& name) {
        std::vector<nlohmann::json> out;
        std::istringstream in(Read(folder / "analytics.jsonl"));
        for (std::string line; std::getline(in, line);) {
            const auto j = nlohmann::json::parse(line, nullptr, false);
            if (!j.is_discarded() && j.value("event", "") == name) out.push_back(j);
        }
        return out;
    }

    fs::path dir;
};

TEST_F(StartupTest, AFreshRunOfEachAppStartsEveryServiceOfTheFirstScene) {
    for (const App& app : Apps()) {
        SCOPED_TRACE(app.name);
        const fs::path folder = Folder(app.name + "-fresh");
        const AppRun r = Run(app.command, folder, "--frames 10");
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_TRUE(Has(r.err, "settings: frame rate 60; sound on, music on, vibration on")) << r.err;
        EXPECT_TRUE(Has(r.err, R"(attribution: didReceiveConversionData: {"install":"organic"})")) << r.err;
        EXPECT_TRUE(Has(r.err, "social: local social service initialised")) << r.err;
        EXPECT_TRUE(Has(r.err, "ads: advertising key set")) << r.err;
        EXPECT_FALSE(Has(r.err, "no advertising service")) << r.err;
        EXPECT_TRUE(Events(folder, "reward_notification").empty()) << "not opened from a reminder";
        WithStore(folder, [&](SqliteStore& store) {
            const auto channels = store.GetStringArray("notification_channels");
            ASSERT_TRUE(channels.has_value());
            ASSERT_EQ(channels->size(), 1u);
            const auto channel = nlohmann::json::parse(channels->front());
            EXPECT_EQ(channel["id"], "daily_reward_channel");
            EXPECT_EQ(channel["importance"], 4);
            // The headless app accepts the consent panel at once; in the window it waits for the player.
            if (app.acceptsConsentItself) {
                EXPECT_EQ(store.GetInt("first_launch"), 0);
            } else {
                EXPECT_NE(store.GetInt("first_launch"), 0);
            }
        });
    }
}

TEST_F(StartupTest, TheSavedSwitchesAreAppliedAtStart) {
    for (const App& app : Apps()) {
        SCOPED_TRACE(app.name);
        const fs::path folder = Folder(app.name + "-switches");
        WithStore(folder, [](SqliteStore& store) {
            store.SetInt("sound", 0);
            store.SetInt("music", 0);
            store.SetInt("vibro", 0);
        });
        const AppRun r = Run(app.command, folder, "--frames 3");
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_TRUE(Has(r.err, "settings: frame rate 60; sound off, music off, vibration off")) << r.err;
    }
}

TEST_F(StartupTest, ALaunchFromAReminderIsReportedOnce) {
    for (const App& app : Apps()) {
        SCOPED_TRACE(app.name);
        const fs::path folder = Folder(app.name + "-reminder");
        // The reward fell due long before this run.
        WithStore(folder, [](SqliteStore& store) { store.SetString("reward_date", "2000-01-01T09:00:00"); });
        const AppRun r = Run(app.command, folder, "--frames 3 --from-notification");
        ASSERT_EQ(r.status, 0) << r.err;
        const auto opened = Events(folder, "reward_notification");
        ASSERT_EQ(opened.size(), 1u) << Read(folder / "analytics.jsonl");
        EXPECT_GT(opened[0]["params"]["days_span"].get<long long>(), 9000) << "whole days since the reward fell due";
        EXPECT_EQ(opened[0]["params"]["account_level"], 1);
    }
}

TEST_F(StartupTest, DamagedSaveDocumentsAreKeptAsideByARealRun) {
    const fs::path folder = Folder("sim-damaged");
    const std::string truncatedWeapons = R"({"data":[{"name":"Sword1","isOpened":true,"lvl":9)";
    const std::string truncatedStats = R"({"kills":4,"bestKi)";
    WithStore(folder, [&](SqliteStore& store) {
        store.SetString("weapons_data", truncatedWeapons);
        store.SetString("weapons_version", "0.0.1");  // an update since: the catalogue merge is due
        store.SetString("quest_stats", truncatedStats);
    });
    const AppRun r = Run(ShellQuote(VD_SIM_BINARY), folder, "--mode league --seconds 3");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(Has(r.err, R"(weapons_data: its unreadable text is kept under "weapons_data_unreadable")")) << r.err;
    EXPECT_TRUE(Has(r.err, R"(quest_stats: its unreadable text is kept under "quest_stats_unreadable")")) << r.err;
    WithStore(folder, [&](SqliteStore& store) {
        EXPECT_EQ(store.GetString("weapons_data_unreadable"), truncatedWeapons);
        EXPECT_EQ(store.GetString("weapons_data"), truncatedWeapons) << "not merged over";
        EXPECT_EQ(store.GetString("weapons_version"), "0.0.1") << "the next launch merges again";
        EXPECT_EQ(store.GetString("quest_stats_unreadable"), truncatedStats);
    });
}

TEST_F(StartupTest, TheSimulatorsMatchModesStartTheSameServices) {
    struct Case {
        const char* what;
        std::string args;
    };
    const Case cases[] = {
        {"death match", "--mode deathmatch --seconds 2 --from-notification"},
        {"league zone", "--mode league --seconds 2 --from-notification"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path folder = Folder(std::string("sim-") + (c.args.find("league") != std::string::npos ? "league" : "dm"));
        const AppRun r = Run(ShellQuote(VD_SIM_BINARY), folder, c.args);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_TRUE(Has(r.err, "settings: frame rate 60")) << r.err;
        EXPECT_TRUE(Has(r.err, "attribution: didReceiveConversionData")) << r.err;
        EXPECT_TRUE(Has(r.err, "social: local social service initialised")) << r.err;
        EXPECT_EQ(Events(folder, "reward_notification").size(), 1u);
        WithStore(folder, [](SqliteStore& store) {
            EXPECT_TRUE(store.HasKey("notification_channels"));
            EXPECT_EQ(store.GetInt("first_launch"), 0);
        });
    }
}

}  // namespace
}  // namespace vd
