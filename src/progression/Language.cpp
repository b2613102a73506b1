/*
 * Chooses the language code: a process-wide override if it is not empty, otherwise the system
 * language reduced to its leading letters and matched against a short table.
 */
#include "progression/Language.h"

#include <algorithm>
#include <cctype>

#include "core/AppSystem.h"
#include "core/Services.h"

namespace vd {
namespace {
std::string& Override() {
    static std::string code;
    return code;
}
}  // namespace

std::string Language::ISO() {
    if (!Override().empty()) return Override();
    return FromSystemLanguage(Services::App().SystemLanguage());
}

void Language::SetOverride(std::string code) { Override() = std::move(code); }

std::string Language::FromSystemLanguage(std::string_view system) {
    std::string lang;
    // Reading stops at the first non-letter, so "ru_RU.UTF-8" becomes "ru" and "zh-Hans" becomes
    // "zh", which maps to "CH-s". The unsigned char casts matter because isalpha and tolower are
    // undefined for negative values.
    for (char c : system) {
        if (!std::isalpha(static_cast<unsigned char>(c))) break;
        lang += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    struct Pair {
        const char* system;
        const char* code;
    };
    static constexpr Pair kCodes[] = {{"en", "EN"}, {"ru", "RU"}, {"th", "TH"}, {"ja", "JA"}, {"ko", "KO"}, {"zh", "CH-s"}};
    for (const auto& p : kCodes) {
        if (lang == p.system) return p.code;
    }
    return "EN";
}

}  // namespace vd
