/*
 * Sets up a label once at start: it finds the text element on the same object, gives it the active
 * language's font and code, then replaces its text with the translation of the trimmed key.
 */
#include "progression/LocalizedText.h"

#include <string_view>

#include "core/Format.h"
#include "core/Log.h"
#include "engine/GameObject.h"
#include "engine/ui/UIText.h"
#include "progression/Language.h"
#include "progression/Localization.h"

namespace vd {
namespace {

constexpr std::string_view kWhiteSpace = " \t\r\n\v\f";

// The result is a view into the argument, so it must not outlive that string.
std::string_view Trim(std::string_view s) {
    const size_t first = s.find_first_not_of(kWhiteSpace);
    if (first == std::string_view::npos) return {};
    const size_t last = s.find_last_not_of(kWhiteSpace);
    return s.substr(first, last - first + 1);
}

}  // namespace

void LocalizedText::Start() {
    UIText* label = GetComponent<UIText>();
    if (!label) {
        Log::Warn("localization", "label \"" + gameObject().name + "\" has no text element to localise");
        return;
    }
    const Localization& localization = Localization::Instance();
    const FontAsset& font = localization.GetFontAsset();
    label->font = font.resource;
    label->fontFile = font.path;
    label->language = Language::ISO();
    const std::string_view trimmed = Trim(key);
    // The font is already set here, so a label with a blank key still gets it.
    if (trimmed.empty()) return;
    std::vector<FormatArg> args;
    args.reserve(tokens.size());
    for (const std::string& t : tokens) args.emplace_back(t);
    // An unknown key translates to an empty string, which replaces the scene's text.
    label->text = localization.Translate(std::string(trimmed), args);
}

}  // namespace vd
