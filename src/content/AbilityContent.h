#pragma once
// The ability catalogue as shipped in assets/abilities.json, read, checked and turned into
// templates. The file holds {"abilities": [ {...}, ... ]}; each entry carries the fields of
// AbilityDefinition under the same names (mechanic, modification, shape and axis by member
// name; vectors as arrays; mainFx/hitFx as {"offset", "shape", "size", "color"}, hitFx may be
// left out; modifiers as [{"modification", "value", "duration"}]).
//
// Every problem is one line naming the file and the entry: an entry without a descriptionKey,
// a key already used by an earlier entry, a malformed field, fewer than kMinAbilities entries.
// Faulty entries are dropped; what could be read is kept. Load logs each line once.
//
// RegisterTemplates makes "Ability/<descriptionKey>" build the ability object: the Ability
// component, one Modificator per modifier in order, a "MainFx" child (hidden) and, when the
// ability has a hit effect, the template "Ability/<descriptionKey>/HitFx".

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "content/AbilityDefinition.h"

namespace vd {

class AbilityContent {
public:
    static constexpr std::string_view kResource = "abilities.json";
    static constexpr int kMinAbilities = 5;  // the upgrade offer needs three outside the two a fighter may hold

    std::vector<AbilityDefinition> abilities;
    std::vector<std::string> errors;

    // Reads the resource and logs every problem.
    static AbilityContent Load();
    // Reads a parsed document without logging; `file` names the source in messages.
    static AbilityContent Parse(const nlohmann::json& document, std::string_view file);

    // Registers one template per ability (replacing earlier registrations of the same names).
    void RegisterTemplates() const;
    // The template names: "Ability/<key>" and its hit effect "Ability/<key>/HitFx".
    static std::string TemplateName(const std::string& key);
    static std::string HitFxTemplateName(const std::string& key);
};

}  // namespace vd
