#pragma once
// The fighter body template and the weapon templates, built from assets/fighter.json.
//
// "Fighter" (ResourceManager::kFighterTemplate) builds one fighter object on the layer
// "Character" with: Player, Character, Animator (the base set "fighter"), NavMeshAgent,
// Rigidbody, CapsuleCollider, AbilitiesImpact, PlayerUi, CharacterSounds, the target sensor,
// and the children "Body" (the Character's "Models" group with one child per character record,
// named like the record, and the weapon mount "rightHand"), "UiTarget", "Circle" and one
// ReusableFx child per effect (lifetimes from content).
//
// "Weapon/<name>" builds an object named like the weapon record with a Weapon component holding
// the weapon's animation set from assets/animation/<animationSet>.json.

#include <string>
#include <string_view>
#include <vector>

namespace vd {

class GameObject;
class World;

class FighterTemplate {
public:
    static constexpr std::string_view kResource = "fighter.json";

    // Registers "Fighter" and one "Weapon/<name>" per weapon of the content (safe to call again).
    // False when the content could not be read (the reason is logged).
    static bool RegisterTemplates();
    // The weapon template names registered, in content order.
    static std::vector<std::string> WeaponTemplateNames();
};

}  // namespace vd
