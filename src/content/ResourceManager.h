#pragma once
// The registry of loadable game content that code needs by name or at random: the fighter body
// template, the weapon templates, the catalogue of abilities and the catalogue of in-match
// perks. A surviving component: the first one created becomes Instance and outlives scene
// changes; a later one destroys its own object at once.
//
// The lists are content: LoadContent() registers the fighter, weapon, ability, rune and chest
// templates and fills the lists from them and from assets/abilities.json and assets/perks.json
// (the registry's ability objects are built from their templates and kept, inactive, under
// the registry's object).
// Random draws shuffle a fresh list with Random::Shuffler(); the registry's own lists are never
// reordered.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "combat/SessionPerk.h"
#include "engine/Ref.h"
#include "engine/SurvivingComponent.h"

namespace vd {

class Ability;
class GameObject;

class ResourceManager : public SurvivingComponent<ResourceManager> {
public:
    static constexpr int kDrawSize = 3;                          // abilities or perks offered by one draw
    static constexpr const char* kFighterTemplate = "Fighter";   // template name of the fighter body
    static constexpr const char* kWeaponTemplatePrefix = "Weapon/";  // weapon template = prefix + weapon name
    static constexpr const char* kAbilitiesResource = "abilities.json";
    static constexpr const char* kPerksResource = "perks.json";

    // One weapon template: the object name it builds (equal to the weapon record's name) and
    // the template to copy.
    struct WeaponTemplate {
        std::string name;          // object name, e.g. "Sword1" (exact, case-sensitive)
        std::string templateName;  // registered template, e.g. "Weapon/Sword1"
    };

    std::string characters;                 // template name of the fighter body (all character models)
    std::vector<WeaponTemplate> weaponList; // one per weapon record, in catalogue order
    std::vector<Ref<Ability>> abilities;    // every ability a fighter can get, in content order
    std::vector<SessionPerk> perks;         // every in-match perk a fighter can be offered

    void Awake() override;

    // Fills the lists from content (safe to call again: the lists are rebuilt).
    void LoadContent();

    // The fighter body template name.
    const std::string& GetCharacters() const { return characters; }
    // The template name of the first weapon whose object name equals `name`, or none.
    std::optional<std::string> GetWeapon(std::string_view name) const;
    // Three abilities drawn at random, none sharing a descriptionKey with one in `exclude`
    // (an empty exclusion excludes nothing). Fewer when the registry holds fewer.
    std::vector<Ability*> GetRandomAbilities(std::span<Ability* const> exclude = {}) const;
    // The same, excluding a fighter's held abilities (Player::Abilities).
    std::vector<Ability*> GetRandomAbilities(const std::vector<Ref<Ability>>& exclude) const;
    // For each key, in order, the first registered ability with that descriptionKey (the
    // registry's own object, not a copy); null for a key nothing answers to (logged).
    std::vector<Ability*> GetAbilitiesByKeys(std::span<const std::string> keys) const;
    // Three different perks of the registry drawn at random (pointers into `perks`).
    std::vector<const SessionPerk*> GetRandomSessionPerks() const;

private:
    GameObject* abilityRoot_ = nullptr;  // inactive holder of the registry's ability objects
};

}  // namespace vd
