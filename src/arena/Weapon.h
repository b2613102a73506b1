#pragma once
// The part of a weapon copy held in a fighter's hand: the weapon's animation set, the state
// machine definition used while this weapon is held. Weapon templates are registered as
// "Weapon/<name>" and build an object named like the weapon record.

#include <memory>
#include <string>

#include "engine/Component.h"

namespace vd {

class AnimatorController;

class Weapon : public Component {
public:
    std::string name;          // the weapon record's name; no rule reads it
    std::string animationSet;  // name of the set in assets/animation/ (e.g. "Sword1")
    std::shared_ptr<const AnimatorController> controller;  // the animation set; null when it failed to load

    // The animation set used while this weapon is held.
    const std::shared_ptr<const AnimatorController>& Controller() const { return controller; }
};

}  // namespace vd
