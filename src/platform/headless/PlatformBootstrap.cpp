/*
 * Sets up what both apps need before a world can run, and takes it down again. Start opens the
 * store and analytics, in memory or in the data folder, then installs these and the other services
 * globally and seeds the random generators. Whatever can fail comes before the first service is
 * installed, so a failed start leaves the global services as they were. Shutdown acts only after a
 * successful start, and only once for each.
 */
#include "platform/headless/PlatformBootstrap.h"

#include <cstdio>

#include "core/Analytics.h"
#include "core/Log.h"
#include "core/MemoryStore.h"
#include "core/Random.h"
#include "core/Services.h"
#include "platform/audio/RecordingAudio.h"
#include "engine/ui/TextShaper.h"
#include "platform/headless/AppOptions.h"
#include "platform/headless/ExitCode.h"
#include "platform/providers/DataFolder.h"
#include "platform/providers/FileAnalytics.h"
#include "platform/providers/FileGraphics.h"
#include "platform/providers/NetworkInterfaces.h"
#include "platform/providers/SqliteStore.h"
#include "platform/text/FontLibrary.h"
#include "platform/text/HarfBuzzTextShaper.h"

namespace vd {

PlatformBootstrap::~PlatformBootstrap() { Shutdown(); }

PlatformBootstrap::Outcome PlatformBootstrap::Start(const AppOptions& options, PlatformKind platform,
                                                    std::shared_ptr<BasicAppSystem> app) {
    Outcome outcome;
    std::shared_ptr<KeyValueStore> store;
    std::shared_ptr<Analytics> analytics;
    // In memory mode no folder is resolved or locked, and `analytics_` is left alone because there
    // is no file to flush.
    if (options.memory) {
        store = std::make_shared<MemoryStore>();
        analytics = std::make_shared<RecordingAnalytics>();
    } else {
        const auto folder = DataFolder::Resolve(options.dataDir);
        if (auto error = DataFolder::Prepare(folder)) {
            outcome.exitCode = ExitCode::kFailure;
            outcome.error = *error;
            return outcome;
        }
        auto opened = SqliteStore::Open(folder);
        // A locked store gets its own exit status, so a second copy on the same folder can be told
        // from a real failure.
        if (opened.status != SqliteStore::OpenStatus::Opened) {
            outcome.exitCode =
                opened.status == SqliteStore::OpenStatus::Locked ? ExitCode::kAlreadyRunning : ExitCode::kFailure;
            outcome.error = opened.message;
            return outcome;
        }
        store = std::move(opened.store);
        // Kept under its concrete type as well, so that Shutdown can flush it.
        analytics_ = std::make_shared<FileAnalytics>(folder / FileAnalytics::kFileName);
        analytics = analytics_;
        dataFolder_ = folder;
    }

    if (!app) app = std::make_shared<BasicAppSystem>(platform, LocaleLanguage());
    // An app passed in by the caller keeps the network probe it already has.
    if (!app->HasNetworkProbe()) app->SetNetworkProbe(&NetworkInterfaces::Reachable);
    Services::SetStore(std::move(store));
    Services::SetAnalytics(std::move(analytics));
    Services::SetApp(std::move(app));
    // Nothing is heard without a window; the plays are still known (and traced on request).
    Services::SetAudio(RecordingAudio::FromAssets(false));
    // The graphics quality is kept in the data folder by both apps (the window's renderer follows it).
    Services::SetGraphics(std::make_shared<FileGraphics>(dataFolder_));
    // Both apps shape text with the real fonts, so the headless tree lays out what the window draws.
    fonts_ = std::make_shared<FontLibrary>();
    TextShaper::Install(std::make_shared<HarfBuzzTextShaper>(fonts_));

    // Whether a seed was given is tested, not its value, so --seed 0 is a fixed seed like any
    // other.
    seedFromClock_ = !options.seed.has_value();
    seed_ = options.seed ? *options.seed : Random::ClockSeed();
    Random::SeedAll(seed_);
    if (seedFromClock_) {
        std::fprintf(stderr, "seed %llu (from the clock; --seed %llu replays this run)\n", static_cast<unsigned long long>(seed_),
                    static_cast<unsigned long long>(seed_));
        std::fflush(stdout);
    }
    // Set last, so after an early return above Shutdown does nothing.
    started_ = true;
    outcome.ok = true;
    return outcome;
}

void PlatformBootstrap::Shutdown() {
    if (!started_) return;
    started_ = false;
    // Flushed while the data folder's lock is still held, before the store is released below.
    if (analytics_) analytics_->Flush();
    // Back to the harmless defaults: this closes the store and releases its lock.
    Services::SetAnalytics(nullptr);
    Services::SetStore(nullptr);
    Services::SetAudio(nullptr);
    Services::SetHaptics(nullptr);
    Services::SetGraphics(nullptr);
    TextShaper::Install(nullptr);
    // Services dropped its reference above; this gives up the one kept here.
    analytics_.reset();
}

}  // namespace vd
