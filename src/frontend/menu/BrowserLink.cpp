/*
 * Joins a stored address and a suffix, tests the finished string, and hands it to the application
 * service only when the test passes; a refusal is logged and reported as false.
 */
#include "frontend/menu/BrowserLink.h"

#include <cctype>

#include "core/AppSystem.h"
#include "core/Log.h"
#include "core/Services.h"
#include "core/Settings.h"

namespace vd {
namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        // Only the text is folded, so the prefix must be given in lower case. The cast is needed
        // because tolower is undefined for negative char values.
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}

}  // namespace

bool BrowserLink::IsWebAddress(std::string_view url) {
    std::string_view rest;
    if (StartsWithNoCase(url, "https://")) {
        rest = url.substr(8);
    } else if (StartsWithNoCase(url, "http://")) {
        rest = url.substr(7);
    } else {
        return false;
    }
    if (rest.empty() || rest.front() == '/') return false;
    for (const char c : url) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= ' ' || u == 0x7f) return false;
    }
    return true;
}

bool BrowserLink::Open(const char* setting, const std::string& suffix) {
    const std::string url = Settings::GetString(setting) + suffix;
    if (!IsWebAddress(url)) {
        Log::Warn("menu", std::string("the page of \"") + setting + "\" is not an http or https address; not opened");
        return false;
    }
    Services::App().OpenUrl(url);
    return true;
}

}  // namespace vd
