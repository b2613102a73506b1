#pragma once
// What the player reads for a catalogue item: "VikingChief" is shown as "Viking Chief",
// "Вождь викингов"... Each item's text sits under "item_name_<name>" in assets/localization.

#include <string>

namespace vd {

class ItemDisplayName {
public:
    static constexpr const char* kKeyPrefix = "item_name_";

    // The localisation key of item `name` ("item_name_VikingChief").
    static std::string KeyOf(const std::string& name);
    // The item's name in the active language; the catalogue name when the table has no text.
    static std::string Of(const std::string& name);
};

}  // namespace vd
