#pragma once
// The localisation table: one row per text key with a text per language code, and the font
// for the active language. Created on first use; the table and fonts load once per process.
//
// The "localization" resource is the union of the JSON files in assets/localization/ (each an
// object of key -> {code -> text}), so each subsystem keeps its texts in a file of its own.

#include <map>
#include <string>
#include <vector>

#include "core/Format.h"
#include "core/Managers.h"

namespace vd {

struct FontAsset {
    std::string resource;  // "Fonts/DEF", "Fonts/TH" or "Fonts/CJK"
    std::string path;      // the font file it resolved to (empty when none is readable)
};

class Localization {
public:
    using Row = std::map<std::string, std::string>;  // language code -> text

    Localization();
    static Localization& Instance() { return Manager<Localization>::Instance(); }

    // The text for `key` in the active language with the tokens in its placeholders; the
    // "EN" text when the active one is missing or empty; empty for an unknown key.
    std::string Translate(const std::string& key, const std::vector<FormatArg>& tokens = {}) const;
    // The list of texts held under `key` (the inside of a JSON array of strings).
    std::vector<std::string> TranslateArray(const std::string& key) const;

    const std::map<std::string, Row>& dictionary() const { return dictionary_; }
    const std::map<std::string, FontAsset>& fontAssets() const { return fontAssets_; }
    const FontAsset& GetFontAsset() const { return fontAsset_; }
    const std::string& ActiveCode() const { return code_; }

    // Content checks: rows without a usable "EN" text, duplicate keys across files.
    const std::vector<std::string>& ContentErrors() const { return errors_; }

    // Builds a table from one JSON object (tests); the fonts still come from the settings.
    static Localization FromJson(const std::string& json, std::string activeCode);

private:
    struct NoLoad {};
    Localization(NoLoad) {}
    void LoadTable();
    void AddRows(const std::string& source, const std::string& text);
    void LoadFonts();

    std::map<std::string, Row> dictionary_;
    std::map<std::string, FontAsset> fontAssets_;
    FontAsset fontAsset_;
    std::string code_;
    std::vector<std::string> errors_;
};

}  // namespace vd
