/*
 * Merges the JSON text files into one table, picks a font for each listed language code, and then
 * answers lookups from memory. Construction takes the active code first, then the texts, then the
 * fonts, because the font step reads the code to choose the active font and decide what to warn
 * about. Content problems are logged and collected while loading goes on, and the lookups change
 * nothing.
 */
#include "progression/Localization.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "core/Log.h"
#include "core/Resources.h"
#include "core/Settings.h"
#include "progression/Language.h"

namespace vd {
namespace {

constexpr const char* kFallbackCode = "EN";
constexpr const char* kDefaultFont = "DEF";

bool Readable(const std::string& path) {
    if (path.empty()) return false;
    std::ifstream in(path, std::ios::binary);
    return static_cast<bool>(in);
}

}  // namespace

Localization::Localization() : code_(Language::ISO()) {
    LoadTable();
    LoadFonts();
}

// The NoLoad constructor leaves everything empty, so the code has to be set before LoadFonts
// compares against it.
Localization Localization::FromJson(const std::string& json, std::string activeCode) {
    Localization l{NoLoad{}};
    l.code_ = std::move(activeCode);
    l.AddRows("<json>", json);
    l.LoadFonts();
    return l;
}

void Localization::LoadTable() {
    const auto dir = Resources::AssetsDir() / "localization";
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    // With an error code passed, a missing folder gives an empty range and sets ec instead of
    // throwing.
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    }
    if (ec || files.empty()) {
        Log::Error("localization", "no texts found in " + dir.string());
        return;
    }
    // Directory order is unspecified and the first definition of a key wins in AddRows, so sorting
    // makes the same file win on every run.
    std::sort(files.begin(), files.end());
    for (const auto& f : files) {
        const auto rel = std::filesystem::relative(f, Resources::AssetsDir()).string();
        if (auto text = Resources::LoadText(rel)) AddRows(rel, *text);
    }
}

void Localization::AddRows(const std::string& source, const std::string& text) {
    const auto json = ParseJson(text);
    if (!json || !json->is_object()) {
        errors_.push_back(source + ": not a JSON object of text rows");
        Log::Error("localization", errors_.back());
        return;
    }
    for (const auto& [key, row] : json->items()) {
        // A repeated key is skipped whole: its languages are not merged into the first row, even
        // those the first row lacks.
        if (dictionary_.count(key)) {
            errors_.push_back(source + ": key \"" + key + "\" is defined twice");
            Log::Error("localization", errors_.back());
            continue;
        }
        Row parsed;
        // A row that is not an object stays empty, and a value that is not a string is dropped, so
        // both can end up reported as lacking "EN".
        if (row.is_object()) {
            for (const auto& [code, value] : row.items()) {
                if (value.is_string()) parsed[code] = value.get<std::string>();
            }
        }
        auto en = parsed.find(kFallbackCode);
        if (en == parsed.end()) {
            errors_.push_back(source + ": key \"" + key + "\" has no \"EN\" text");
            Log::Error("localization", errors_.back());
        }
        // The row is stored even without "EN", so a text in the active language can still be
        // served.
        dictionary_.emplace(key, std::move(parsed));
    }
}

void Localization::LoadFonts() {
    struct FontEntry {
        const char* code;
        const char* resource;
    };
    static constexpr FontEntry kFonts[] = {
        {"DEF", "Fonts/DEF"}, {"TH", "Fonts/TH"}, {"JA", "Fonts/CJK"}, {"KO", "Fonts/CJK"}, {"CH-s", "Fonts/CJK"}};
    const std::string defaultPath = Settings::GetString(std::string("fonts.") + "Fonts/DEF");
    for (const auto& f : kFonts) {
        FontAsset asset{f.resource, Settings::GetString(std::string("fonts.") + f.resource)};
        if (!Readable(asset.path)) {
            // Only the default font and the active language's font are worth a warning; the other
            // codes fall back silently.
            if (std::string(f.code) == kDefaultFont || f.code == code_) {
                Log::Warn("localization", "font " + std::string(f.resource) + " (" +
                                              (asset.path.empty() ? std::string("not set") : asset.path) +
                                              ") is not readable; the default font serves");
            }
            // The resource keeps its own name while the path becomes the default's, or empty when
            // that file is unreadable too.
            asset.path = Readable(defaultPath) ? defaultPath : std::string();
        }
        fontAssets_[f.code] = asset;
    }
    // A code without a font entry, such as "EN", takes the "DEF" font.
    auto it = fontAssets_.find(code_);
    fontAsset_ = it != fontAssets_.end() ? it->second : fontAssets_[kDefaultFont];
}

std::string Localization::Translate(const std::string& key, const std::vector<FormatArg>& tokens) const {
    auto row = dictionary_.find(key);
    if (row == dictionary_.end()) return {};
    auto active = row->second.find(code_);
    if (active != row->second.end() && !active->second.empty()) return FormatArgs(active->second, tokens);
    auto en = row->second.find(kFallbackCode);
    return en != row->second.end() ? FormatArgs(en->second, tokens) : std::string();
}

std::vector<std::string> Localization::TranslateArray(const std::string& key) const {
    auto row = dictionary_.find(key);
    if (row == dictionary_.end()) return {};
    auto entry = row->second.find(code_);
    // The fallback here needs a missing entry; an empty active text stays chosen and gives an
    // empty list, unlike in Translate.
    if (entry == row->second.end()) entry = row->second.find(kFallbackCode);
    if (entry == row->second.end()) return {};
    // The stored text has no brackets of its own: "a", "b" in quotes becomes ["a", "b"] and parses
    // as an array.
    const auto parsed = ParseJson("[" + entry->second + "]");
    std::vector<std::string> out;
    if (!parsed || !parsed->is_array()) {
        Log::Warn("localization", "key \"" + key + "\" does not hold a list of quoted texts");
        return out;
    }
    for (const auto& v : *parsed) {
        if (v.is_string()) out.push_back(v.get<std::string>());
    }
    return out;
}

}  // namespace vd
