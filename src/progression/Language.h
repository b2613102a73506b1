#pragma once
// The active language code: "EN", "RU", "TH", "JA", "KO", "CH-s" (or any code the table holds).

#include <string>
#include <string_view>

namespace vd {

class Language {
public:
    // The active code: the override when one is set, else the system language mapped to a code.
    static std::string ISO();
    // Sets an override (the `--lang` flag); empty clears it. The code is used as given.
    static void SetOverride(std::string code);
    // Maps a system language ("ru_RU.UTF-8", "zh-Hans", "en") to a code; "EN" for the rest.
    static std::string FromSystemLanguage(std::string_view system);
};

}  // namespace vd
