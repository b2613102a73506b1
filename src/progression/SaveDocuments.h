#pragma once
// The JSON documents of the save data: the character and weapon catalogues, the quest lists
// and the quest counters. Writing gives compact text with the record's keys in declaration
// order, enumerations as integers. Reading is tolerant: keys are matched by name, extra keys
// are ignored, a missing key or one of the wrong type keeps the record's default (for an item
// record: the value of the built-in record of the same name, so an older or damaged record
// never fights with a speed or reach of 0); text that is not a document of the expected shape
// reads as none (one log line), never as garbage.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "combat/CharactersData.h"
#include "combat/WeaponsData.h"
#include "progression/QuestList.h"
#include "progression/QuestStats.h"

namespace vd {

class SaveDocuments {
public:
    static std::string Write(const CharactersData& characters);
    static std::string Write(const WeaponsData& weapons);
    static std::string Write(const QuestList& quests);
    static std::string Write(const QuestStats& stats);

    // `what` names the document in the log line when it cannot be read.
    static std::optional<CharactersData> ReadCharacters(std::string_view text, std::string_view what);
    static std::optional<WeaponsData> ReadWeapons(std::string_view text, std::string_view what);
    static std::optional<QuestList> ReadQuestList(std::string_view text, std::string_view what);
    static std::optional<QuestStats> ReadQuestStats(std::string_view text, std::string_view what);
    // A bare JSON array of quest records (the shipped quest catalogue).
    static std::optional<std::vector<Quest>> ReadQuestArray(std::string_view text, std::string_view what);
};

}  // namespace vd
