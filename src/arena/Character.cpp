/*
 * Swaps the visible parts of a fighter: models are children that are switched on and off, while
 * weapons are copies created and destroyed on demand. Both setters keep the current part when the
 * requested name is unknown. A new weapon also brings the animation controller that the body then
 * uses.
 */
#include "arena/Character.h"

#include "arena/Weapon.h"
#include "core/Log.h"
#include "engine/GameObject.h"
#include "engine/Templates.h"
#include "engine/World.h"
#include "engine/animation/Animator.h"

namespace vd {

namespace {
constexpr const char* kCharacterLog = "character";
}

void Character::Awake() { animator_ = GetComponent<Animator>(); }

void Character::SetActiveModel(std::string_view modelName) {
    GameObject* previous = activeModel.get();
    // Hidden before the search, so choosing the model already shown simply switches it back on; a
    // failed search restores it at the end.
    if (previous) previous->SetActive(false);
    if (models) {
        for (Transform* child : models->transform().children()) {
            GameObject& model = child->gameObject();
            if (model.isDestroyPending() || model.name != modelName) continue;
            model.SetActive(true);
            activeModel = &model;
            return;
        }
    }
    Log::Warn(kCharacterLog, "no character model named \"" + std::string(modelName) + "\"; the previous one stays");
    if (previous) previous->SetActive(true);
}

void Character::SetWeapon(const std::string& weaponTemplate) {
    // Checked before anything is destroyed, so a wrong name cannot leave the hand empty.
    if (!Templates::Has(weaponTemplate)) {
        Log::Warn(kCharacterLog, "no weapon template \"" + weaponTemplate + "\"; the weapon in hand stays");
        return;
    }
    if (Weapon) world().Destroy(&Weapon->gameObject());
    Weapon.reset();
    Transform* mount = rightHand ? &rightHand->transform() : &transform();
    GameObject* copy = Templates::Instantiate(weaponTemplate, mount);
    if (!copy) return;
    Weapon = copy->GetComponent<vd::Weapon>();
    if (!Weapon) {
        Log::Warn(kCharacterLog, "weapon template \"" + weaponTemplate + "\" has no Weapon part");
        return;
    }
    // Covers a call made before Awake has found the animator.
    if (!animator_) animator_ = GetComponent<Animator>();
    if (animator_ && Weapon->Controller()) animator_->SetController(Weapon->Controller());
}

}  // namespace vd
