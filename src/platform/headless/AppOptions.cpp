/*
 * Declares the command-line flags and turns the parsed values into an AppOptions. AddCommonFlags
 * and AddDesktopFlags register each flag with its help text and, where it takes a value, a check;
 * From runs after parsing and converts the text. From does not check again, so a flag's check and
 * its conversion must accept the same values.
 */
#include "platform/headless/AppOptions.h"

#include <algorithm>
#include <charconv>
#include <cctype>
#include <iterator>
#include <vector>

#include "engine/SceneManager.h"
#include "engine/ui/UIText.h"
#include "platform/headless/CommandLine.h"

namespace vd {
namespace {

// Copies the table into the form FlagSpec::CodeOf takes; CanonicalCode compares against the same
// list.
std::vector<std::string> LanguageCodes() {
    return {std::begin(AppOptions::kLanguageCodes), std::end(AppOptions::kLanguageCodes)};
}

// The code as the table writes it ("ch-S" -> "CH-s"); the flag's validator has checked it.
std::string CanonicalCode(const std::string& given) {
    for (const std::string& code : LanguageCodes()) {
        if (code.size() == given.size() &&
            std::equal(code.begin(), code.end(), given.begin(), [](char a, char b) {
                // std::tolower is undefined for negative values, which a plain char can hold,
                // hence the casts.
                return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
            })) {
            return code;
        }
    }
    return given;
}

// Built from UIText's own list, so the flag accepts just the percentages the text code defines.
std::vector<std::string> TextScaleNames() {
    std::vector<std::string> names;
    for (const int percent : UIText::kTextScalePercents) names.push_back(std::to_string(percent));
    return names;
}

}  // namespace

void AppOptions::AddCommonFlags(CommandLine& cl, const std::string& sceneDefault, const std::string& framesDefault) {
    cl.Add({kDataDir, "DIR", "keep saves and analytics in DIR (default: $XDG_DATA_HOME/vorndaggers)",
            FlagSpec::NonEmpty()});
    cl.Add({kMemory, "", "keep saves and analytics in memory; nothing is written to disk", {}});
    cl.Add({kSeed, "N", "seed the random sources with N (default: from the clock, printed)", FlagSpec::Unsigned64()});
    // The help text lists the codes by hand while the check uses kLanguageCodes, so a new language
    // needs both changed. The same holds for the percentages of the text size flag.
    cl.Add({kLang, "CODE", "use language CODE (EN, RU, TH, JA, KO, CH-s; default: the system's)",
            FlagSpec::CodeOf(LanguageCodes())});
    cl.Add({kTextScale, "PERCENT", "text size: 100, 125 or 150 percent (default: the one chosen in the settings)",
            FlagSpec::OneOf(TextScaleNames)});
    cl.Add({kFrames, "N", "quit after N frames (default: " + framesDefault + ")", FlagSpec::Integer(1, kMaxFrames)});
    cl.Add({kScene, "NAME", "start in scene NAME (default: " + sceneDefault + ")",
            FlagSpec::OneOf([] { return SceneManager::Names(); })});
    cl.Add({kFromNotification, "", "the app was opened by tapping a daily-reward reminder (the system passes it)", {}});
    cl.Add({kInput, "FILE", "play the timed input steps of FILE (wait, tap, drag, key, stick, pad, text, screenshot, "
            "expect-text), then quit unless --frames is given", FlagSpec::NonEmpty()});
    cl.Add({kDumpUi, "", "after the last frame print one JSON line per visible UI element", {}});
    cl.Exclusive(kMemory, kDataDir, "--memory keeps nothing on disk, so there is no data folder to use");
    cl.Add({kSafeArea, "L,T,R,B",
            "simulate a phone's cut-outs: pixels taken from the left, top, right and bottom edges",
            [](std::string_view v) -> std::optional<std::string> {
                if (ParseSafeArea(v)) return std::nullopt;
                return "expected four whole numbers of pixels, 0 or more, separated by commas (\"0,80,0,40\")";
            }});
}

// Reads left, top, right and bottom into x, y, z and w: "0,80,0,40" gives (0, 80, 0, 40). Empty
// parts, spaces, negative numbers and numbers too large for an int all give nullopt.
std::optional<glm::ivec4> AppOptions::ParseSafeArea(std::string_view text) {
    glm::ivec4 insets{0};
    for (int i = 0; i < 4; ++i) {
        const auto comma = text.find(',');
        // The last part takes all the remaining text, so a fifth number leaves a comma in it and
        // fails the end check below.
        const std::string_view part = i < 3 ? text.substr(0, comma) : text;
        if ((i < 3 && comma == std::string_view::npos) || part.empty()) return std::nullopt;
        int value = 0;
        const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
        if (ec != std::errc() || end != part.data() + part.size() || value < 0) return std::nullopt;
        insets[i] = value;
        if (i < 3) text.remove_prefix(comma + 1);
    }
    return insets;
}

// On a 400 by 800 screen the insets (0, 80, 0, 40) give a rectangle from (0, 80) to (400, 760).
// Without insets it is the whole screen.
UiPixelRect AppOptions::SafeAreaOf(const std::optional<glm::ivec4>& insets, glm::ivec2 screen) {
    const glm::vec2 size(screen);
    if (!insets) return {{0.0f, 0.0f}, size};
    const glm::ivec4& in = *insets;
    UiPixelRect r{{static_cast<float>(in.x), static_cast<float>(in.y)},
                  {size.x - static_cast<float>(in.z), size.y - static_cast<float>(in.w)}};
    r.min = glm::clamp(r.min, glm::vec2(0.0f), size);
    // Insets that overlap give an empty rectangle, not a negative one: left 300 and right 300 on a
    // width of 400 put max.x at 100, which is raised to 300.
    r.max = glm::max(glm::clamp(r.max, glm::vec2(0.0f), size), r.min);
    return r;
}

// Kept apart from the common flags, so a program offers the screenshot flag only if it calls this
// as well.
void AppOptions::AddDesktopFlags(CommandLine& cl) {
    cl.Add({kScreenshot, "PATH", "after the last frame write a PNG of the window to PATH and quit (with --frames)",
            FlagSpec::NonEmpty()});
}

AppOptions AppOptions::From(const CommandLine& cl, const std::string& sceneDefault) {
    AppOptions o;
    if (auto v = cl.Value(kDataDir)) o.dataDir = *v;
    o.memory = cl.Has(kMemory);
    // std::stoull, std::stoi and std::stoll throw on text they cannot convert, so these lines
    // depend on the number checks given when the flags were added.
    if (auto v = cl.Value(kSeed)) o.seed = std::stoull(*v);
    if (auto v = cl.Value(kLang)) o.lang = CanonicalCode(*v);
    if (auto v = cl.Value(kTextScale)) o.textScale = std::stoi(*v);
    if (auto v = cl.Value(kFrames)) o.frames = std::stoll(*v);
    // The default is passed in again here; it should be the one given to AddCommonFlags, or the
    // help text names another scene.
    o.scene = cl.Value(kScene).value_or(sceneDefault);
    if (auto v = cl.Value(kScreenshot)) o.screenshot = *v;
    if (auto v = cl.Value(kSafeArea)) o.safeAreaInsets = ParseSafeArea(*v);
    o.fromNotification = cl.Has(kFromNotification);
    if (auto v = cl.Value(kInput)) o.inputScript = *v;
    o.dumpUi = cl.Has(kDumpUi);
    return o;
}

}  // namespace vd
