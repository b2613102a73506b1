#pragma once
// The body of a fighter: a group of character models, of which one is shown, the hand that
// holds the weapon, and the body's animation state machine. The same part shows the selected
// character and weapon in the menus.

#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace vd {

class Animator;
class GameObject;
class Weapon;

class Character : public Component {
public:
    Ref<GameObject> models;        // group whose children are the models, each named like a character record
    Ref<GameObject> rightHand;     // mounting point of the weapon
    Ref<vd::Weapon> Weapon;        // the Weapon part of the attached weapon copy; empty when none
    Ref<GameObject> activeModel;   // the model shown now; empty before the first choice

    void Awake() override;

    // The body's animation state machine (found when the part is created; null when absent).
    Animator* animator() const { return animator_.get(); }

    // Shows the first model named `modelName`; with no such model the previous one stays shown.
    void SetActiveModel(std::string_view modelName);
    // Replaces the weapon in the hand with a copy of the template `weaponTemplate` and gives the
    // animator the weapon's animation set. An unknown template changes nothing (logged).
    void SetWeapon(const std::string& weaponTemplate);

private:
    Ref<Animator> animator_;
};

}  // namespace vd
