#pragma once
// A procedural model the desktop renderer draws for an object, by name: a character
// ("characters/Knight"), a weapon ("weapons/Katana"), a prop ("props/Chest") or an effect
// ("effects/blood"), each described in assets/models/<name>.json. A character or prop is posed
// from the Animator on its object or the nearest parent that has one; a weapon under a posed
// character is held in that character's hand; an effect plays from the moment its object is
// shown. Game code only names the model; the renderer decides nothing about the game.

#include <string>

#include <glm/glm.hpp>

#include "engine/Component.h"

namespace vd {

class ModelView : public Component {
public:
    std::string model;           // "<folder>/<name>" under assets/models
    glm::vec3 size{1.0f};        // scale of the model in its object's units (a zone wall's radius...)
    glm::vec4 tint{1.0f};        // multiplies the model's colours; alpha < 1 draws see-through
};

}  // namespace vd
