#pragma once
// Installs the platform services an app runs on and takes them down again:
//   - the save store: SqliteStore in the data folder, or a MemoryStore with --memory;
//   - analytics: FileAnalytics in the data folder (kept in memory with --memory);
//   - the app system (a BasicAppSystem with the locale's language unless one is given), with
//     the system's network interfaces as its reachability unless it has a probe of its own;
//   - the text shaper (HarfBuzz over the fonts of assets/settings.json);
//   - the graphics quality: FileGraphics in the data folder (for the run only with --memory);
//   - audio: the recording provider (the desktop app replaces it with the sound device's);
//   - both random sources, seeded from --seed or from the clock (the seed is printed).
// Shutdown (also run by the destructor) flushes analytics and closes the store.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "core/AppSystem.h"

namespace vd {

struct AppOptions;
class FileAnalytics;
class FontLibrary;

class PlatformBootstrap {
public:
    struct Outcome {
        bool ok = false;
        int exitCode = 0;   // the status to exit with when not ok
        std::string error;  // one line naming what failed (and its path)
    };

    PlatformBootstrap() = default;
    ~PlatformBootstrap();
    PlatformBootstrap(const PlatformBootstrap&) = delete;
    PlatformBootstrap& operator=(const PlatformBootstrap&) = delete;

    // `app` replaces the default app system (the desktop app passes its own).
    Outcome Start(const AppOptions& options, PlatformKind platform, std::shared_ptr<BasicAppSystem> app = nullptr);
    void Shutdown();

    std::uint64_t seed() const { return seed_; }
    bool seedFromClock() const { return seedFromClock_; }
    // The data folder in use; empty with --memory.
    const std::filesystem::path& dataFolder() const { return dataFolder_; }
    // The fonts the installed shaper uses (the desktop renderer draws glyphs from the same faces).
    const std::shared_ptr<FontLibrary>& fonts() const { return fonts_; }

private:
    bool started_ = false;
    std::uint64_t seed_ = 0;
    bool seedFromClock_ = false;
    std::filesystem::path dataFolder_;
    std::shared_ptr<FileAnalytics> analytics_;
    std::shared_ptr<FontLibrary> fonts_;
};

}  // namespace vd
