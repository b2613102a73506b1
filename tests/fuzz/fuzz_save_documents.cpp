// Fuzz target: the stored documents (characters, weapons, quest lists, quest counters, the
// quest catalogue) read back from any text, and what reads back written and read again.

#include <cstdint>

#include "FuzzInput.h"
#include "progression/QuestList.h"
#include "progression/SaveDocuments.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vd;
    fuzz::QuietLog();
    const std::string text = fuzz::Text(data, size);
    if (auto c = SaveDocuments::ReadCharacters(text, "characters_data")) {
        SaveDocuments::ReadCharacters(SaveDocuments::Write(*c), "characters_data");
    }
    if (auto w = SaveDocuments::ReadWeapons(text, "weapons_data")) {
        SaveDocuments::ReadWeapons(SaveDocuments::Write(*w), "weapons_data");
    }
    if (auto q = SaveDocuments::ReadQuestList(text, "quest_list")) {
        SaveDocuments::ReadQuestList(SaveDocuments::Write(*q), "quest_list");
    }
    if (auto s = SaveDocuments::ReadQuestStats(text, "quest_stats")) {
        SaveDocuments::ReadQuestStats(SaveDocuments::Write(*s), "quest_stats");
    }
    SaveDocuments::ReadQuestArray(text, "quests");
    return 0;
}
