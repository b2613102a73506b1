// Fuzz target: a localisation table from any text, then every lookup the game makes on it
// (a text with placeholders filled, a text array) in one of the six languages.

#include <cstdint>

#include "FuzzInput.h"
#include "progression/Localization.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vd;
    fuzz::QuietLog();
    if (size == 0) return 0;
    static const char* kCodes[] = {"EN", "RU", "TH", "JA", "KO", "CH-s"};
    const Localization table = Localization::FromJson(fuzz::Text(data + 1, size - 1), kCodes[data[0] % 6]);
    for (const auto& [key, row] : table.dictionary()) {
        table.Translate(key, {1, "x", 2.5f});
        table.TranslateArray(key);
    }
    return 0;
}
