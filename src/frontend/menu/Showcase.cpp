/*
 * Splits a throwaway fighter instance: its body moves to a new object with a Character component,
 * and the rest is destroyed. Build has to come first, since Dress, ShowCharacter and ShowWeapon
 * work on the Character it returns. Dress reads the saved names from Preferences and passes them
 * to the other two, which skip the change when that model or weapon is already shown.
 */
#include "frontend/menu/Showcase.h"

#include "arena/Character.h"
#include "arena/Weapon.h"
#include "content/FighterTemplate.h"
#include "content/ResourceManager.h"
#include "engine/GameObject.h"
#include "engine/Templates.h"
#include "engine/World.h"
#include "progression/Preferences.h"

namespace vd {
namespace {

constexpr const char* kBody = "Body";
constexpr const char* kModels = "Models";
constexpr const char* kRightHand = "rightHand";

}  // namespace

Character* Showcase::Build(World& world) {
    if (!FighterTemplate::RegisterTemplates()) return nullptr;
    GameObject* fighter = Templates::Instantiate(ResourceManager::kFighterTemplate);
    if (!fighter) return nullptr;
    GameObject* showcase = world.Create(kObjectName);
    Transform* body = fighter->transform().Find(kBody);
    Character* character = showcase->AddComponent<Character>();
    if (body) {
        // Moved out before the fighter is destroyed below, so the body, and the models and hand
        // found under it, do not go with their old parent.
        body->SetParent(&showcase->transform(), false);
        if (Transform* models = body->Find(kModels)) character->models = &models->gameObject();
        if (Transform* hand = body->Find(kRightHand)) character->rightHand = &hand->gameObject();
    }
    world.Destroy(fighter);
    return character;
}

void Showcase::Dress(Character& character) {
    const Preferences& prefs = Preferences::Instance();
    ShowCharacter(character, prefs.GetCharacter());
    ShowWeapon(character, prefs.GetWeapon());
}

void Showcase::ShowCharacter(Character& character, const std::string& characterName) {
    if (const GameObject* shown = character.activeModel.get(); shown && shown->name == characterName) return;
    character.SetActiveModel(characterName);
}

void Showcase::ShowWeapon(Character& character, const std::string& weaponName) {
    // The held object's name is compared with the bare weapon name, while SetWeapon takes the name
    // with the template prefix.
    if (const vd::Weapon* held = character.Weapon.get(); held && held->gameObject().name == weaponName) return;
    character.SetWeapon(ResourceManager::kWeaponTemplatePrefix + weaponName);
}

}  // namespace vd
