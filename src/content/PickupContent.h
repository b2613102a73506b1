#pragma once
// The rune and chest templates as shipped in assets/pickups.json (format in its
// "description"), read, checked and registered:
//   - one template per rune ("DamageRune", "HasteRune", "MinorHealRune", "MajorHealRune",
//     "ArmorRune"): a Rune with its type, a trigger SphereCollider on the layer "Trigger" and
//     a drawn glow;
//   - "RuneTimer": the floating countdown of a rune spot (RuneIndicator with its label);
//   - "Chest": a whole chest (layer and tag "Chest", BoxCollider, and what EquipChest adds);
//   - "ChestBar": the floating bar of a chest (ChestIndicator).
// Every problem is one line naming the file and the entry; Load logs each line once.
//
// The arena builder makes the chest and rune-spot objects; EquipChest and EquipRuneSpot give
// them their logic (ArenaPickups does it for a whole scene).

#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

#include "combat/Rune.h"

namespace vd {

class GameObject;
class RuneSpot;

class PickupContent {
public:
    static constexpr std::string_view kResource = "pickups.json";

    struct RuneEntry {
        std::string name;                  // template name, as arena layouts name it
        Rune::Type type = Rune::Type::Damage;
        glm::vec3 glowSize{0.7f};          // metres, drawn sphere
        glm::vec4 glowColor{1.0f};         // linear RGBA 0..1
        std::string model;                 // the rune's drawn model (assets/models/...), else the glow shape
    };

    float triggerRadius = 0.7f;            // metres, > 0: pickup sphere radius
    float triggerHeight = 0.6f;            // metres above the floor of the pickup sphere's centre
    std::vector<RuneEntry> runes;
    std::string runeTimerName = "RuneTimer";
    float runeTimerFontSize = 28.0f;       // pixels at the reference resolution, > 0
    glm::vec4 runeTimerColor{1.0f};        // linear RGBA 0..1
    std::string chestName = "Chest";
    std::string chestBarName = "ChestBar";
    glm::vec3 chestSize{1.2f, 0.9f, 0.8f}; // metres, the chest's box
    glm::vec4 chestColor{1.0f};            // linear RGBA 0..1
    float chestBarHeight = 1.6f;           // metres above the chest's base where the bar floats
    std::string chestAnimationSet = "Chest";  // animation set with the "Hit" and "Open" triggers
    std::string chestModel;                   // the chest's drawn model (assets/models/...), else a box
    std::vector<std::string> errors;

    static PickupContent Load();
    static PickupContent Parse(const nlohmann::json& document, std::string_view file);

    // Registers every template above (replacing earlier registrations of the same names).
    void RegisterTemplates() const;
    // Gives a chest object made by the arena builder its logic, look, animator and bar anchor.
    void EquipChest(GameObject& chest) const;
    // Gives a rune spot made by the arena builder its spawner.
    void EquipRuneSpot(RuneSpot& spot) const;
};

}  // namespace vd
