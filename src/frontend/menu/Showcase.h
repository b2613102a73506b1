#pragma once
// The showcase fighter of the menus: the fighter template's body (one model per character
// record and the weapon mount) on an object of its own with a Character part, so the menus dress
// it with any character and weapon, without the fighter's rules.

#include <string>

namespace vd {

class Character;
class GameObject;
class World;

class Showcase {
public:
    static constexpr const char* kObjectName = "Showcase";

    // Builds the showcase object into `world` (null when the fighter content cannot be read).
    static Character* Build(World& world);
    // The saved character's model, holding the saved weapon.
    static void Dress(Character& character);
    // The model of `characterName` / a copy of the weapon `weaponName` in the hand (kept when
    // it already holds that weapon).
    static void ShowCharacter(Character& character, const std::string& characterName);
    static void ShowWeapon(Character& character, const std::string& weaponName);
};

}  // namespace vd
