#pragma once
// The upgrade picker of the arena scene: three cards offering either abilities or in-match
// perks. The 1st, 3rd and 5th scheduled choices in an arena scene offer abilities (while the
// fighter holds fewer than three), every other choice offers perks. The panel is values only:
// `shown` and the three cards; the UI draws them and its buttons call Submit(0..2).

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "combat/SessionPerk.h"
#include "combat/UpgradePlacement.h"
#include "engine/Component.h"
#include "engine/Ref.h"

namespace vd {

class Ability;
class Player;
class PlayerController;

class SessionUpgrades : public Component {
public:
    static constexpr int kCardCount = 3;       // cards on the panel; buttons submit 0..2
    static constexpr int kMaxAbilities = 3;    // a fighter holds at most this many abilities
    // Scheduled choices (counted from 0) that offer abilities.
    static constexpr std::array<std::int32_t, 3> kAbilityChoices = {0, 2, 4};

    UpgradePlacement upgrade1;  // card 0
    UpgradePlacement upgrade2;  // card 1
    UpgradePlacement upgrade3;  // card 2
    Ref<PlayerController> playerController;  // the player's control; its fighter is upgraded
    Ref<Player> player;          // the fighter upgraded when no player control is set (tests, tools)
    std::int32_t upgrades = 0;   // scheduled choices generated in this arena scene, >= 0
    std::vector<const SessionPerk*> perks;  // the perk offer on the cards (registry entries)
    std::vector<Ability*> abilities;        // the ability offer on the cards (registry templates)
    bool isAbility = false;                 // the current offer is of abilities
    bool shown = false;                     // the panel is visible
    std::int32_t pendingPerkChoices = 0;    // extra perk choices waiting for the open offer to be taken, >= 0
    std::function<void(const SessionPerk&)> perkUpgradeEvent;  // a perk was taken
    std::function<void(Ability&)> abilityUpgradeEvent;         // an ability was taken (its template)

    // Opens the scheduled choice.
    void GenerateUpgrades();
    // Opens a perk choice outside the schedule (the vendor bonus); `upgrades` is untouched.
    // While an offer is open it waits, and opens as soon as that offer is taken.
    void GeneratePerks();
    // Fill the offer and the cards.
    void Perks();
    void Abilities();
    // Takes card `btn`; an index beyond the offer changes nothing but still hides the panel.
    void Submit(int btn);

    // The fighter being upgraded (the player control's, else `player`), or null.
    Player* Fighter() const;
    // Card 0..2.
    UpgradePlacement& Card(int index);

private:
    void Show();
    void Hide();
};

}  // namespace vd
