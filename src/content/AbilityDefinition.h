#pragma once
// One ability as assets/abilities.json describes it: the Ability component's content
// parameters, its modifiers in order and the looks of its two effects. Plain data; the
// ability template is built from it (AbilityContent).

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "combat/AbilityRange.h"
#include "combat/Mechanics.h"
#include "combat/Modificator.h"
#include "engine/DebugShape.h"

namespace vd {

struct AbilityDefinition {
    // How an effect object looks and where it sits.
    struct EffectLook {
        bool present = false;                      // false: the ability has no such effect
        glm::vec3 offset{0.0f};                    // metres from its parent (main: the caster; hit: the target)
        DebugShape::Kind shape = DebugShape::Kind::Sphere;
        glm::vec3 size{1.0f};                      // metres, see DebugShape
        glm::vec4 color{1.0f};                     // linear RGBA 0..1
        std::string model;                         // the particle effect drawn instead (assets/models/effects/...)
    };
    // One modifier component.
    struct ModifierEntry {
        Modificator::Modification modification = Modificator::Modification::Vampirism;
        float value = 0.0f;     // multiplier or fraction, see Modificator
        float duration = 0.0f;  // seconds, >= 0
    };

    std::string descriptionKey;       // identity and localisation key; unique
    Mechanics mechanic = Mechanics::Melee;
    float damage = 0.0f;              // multiplier of the caster's damage, >= 0
    float distance = 0.0f;            // world units (Range) or push strength (Dash), >= 0
    bool passThroughWalls = false;
    bool passThroughPlayers = false;
    float duration = 0.0f;            // seconds, >= 0
    float cooldown = 1.0f;            // seconds, > 0
    AbilityRange range;
    float mainFxDuration = 0.0f;      // seconds, >= 0
    float hitFxDuration = 2.0f;       // seconds, >= 0
    EffectLook mainFx;
    EffectLook hitFx;
    std::string animationTrigger;     // a cast trigger of the fighter's animation set
    std::string icon;                 // sprite name
    std::vector<ModifierEntry> modifiers;
};

}  // namespace vd
