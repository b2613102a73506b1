#pragma once
// The flags both apps share, declared into a CommandLine, and their parsed values.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/ui/UiDrawList.h"

namespace vd {

class CommandLine;

struct AppOptions {
    static constexpr const char* kDataDir = "--data-dir";
    static constexpr const char* kMemory = "--memory";
    static constexpr const char* kSeed = "--seed";
    static constexpr const char* kLang = "--lang";
    static constexpr const char* kFrames = "--frames";
    static constexpr const char* kScene = "--scene";
    static constexpr const char* kScreenshot = "--screenshot";
    static constexpr const char* kInput = "--input";
    static constexpr const char* kDumpUi = "--dump-ui";
    static constexpr const char* kSafeArea = "--safe-area";
    static constexpr const char* kFromNotification = "--from-notification";
    static constexpr const char* kTextScale = "--text-scale";
    static constexpr std::int64_t kMaxFrames = 1'000'000'000;  // a cap far beyond any run
    // The languages the game is translated into, as --lang takes them.
    static constexpr const char* kLanguageCodes[] = {"EN", "RU", "TH", "JA", "KO", "CH-s"};

    std::optional<std::filesystem::path> dataDir;  // saves and analytics; none: the default folder
    bool memory = false;                           // keep saves and analytics in memory only
    std::optional<std::uint64_t> seed;             // none: seeded from the clock
    std::string lang;                              // one of kLanguageCodes, as written there; empty: the system's
    std::optional<int> textScale;                  // --text-scale: percent (UIText::kTextScalePercents); none: the saved one
    std::optional<std::int64_t> frames;            // quit after this many frames, 1..kMaxFrames
    std::string scene;                             // the scene to start in
    std::optional<std::filesystem::path> screenshot;  // desktop: write a PNG after the last frame
    std::optional<std::filesystem::path> inputScript;  // --input: a script of timed input steps
    bool dumpUi = false;                               // --dump-ui: print the visible UI elements at the end
    // --safe-area L,T,R,B: window pixels the screen's cut-outs take from each edge (a phone's
    // notch, simulated); none: the display's own safe area (the whole window on a desktop).
    std::optional<glm::ivec4> safeAreaInsets;
    bool fromNotification = false;                 // a tapped daily-reward reminder opened the app

    // Declares the shared flags. `framesDefault` and `sceneDefault` go into the help texts.
    static void AddCommonFlags(CommandLine& cl, const std::string& sceneDefault, const std::string& framesDefault);
    // Declares the desktop-only flags (--screenshot).
    static void AddDesktopFlags(CommandLine& cl);
    // Reads the values of a successful parse; `sceneDefault` when --scene was not given.
    static AppOptions From(const CommandLine& cl, const std::string& sceneDefault);
    // "L,T,R,B" (four whole numbers of pixels, each 0 or more) as insets; none when malformed.
    static std::optional<glm::ivec4> ParseSafeArea(std::string_view text);
    // The safe rectangle of a `screen` of that size with the insets taken off (y down); the whole
    // screen without insets, and never less than an empty rectangle.
    UiPixelRect SafeArea(glm::ivec2 screen) const { return SafeAreaOf(safeAreaInsets, screen); }
    static UiPixelRect SafeAreaOf(const std::optional<glm::ivec4>& insets, glm::ivec2 screen);
};

}  // namespace vd
