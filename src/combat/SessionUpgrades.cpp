/*
 * Builds three-card offers and applies the card the player takes. GenerateUpgrades and
 * GeneratePerks choose the kind, Perks or Abilities draws the offer from the registry and fills
 * the cards, and Submit reads the same list by card index. isAbility says which list is live, so
 * it must be set together with the offer.
 */
#include "combat/SessionUpgrades.h"

#include <algorithm>

#include "arena/Player.h"
#include "arena/PlayerController.h"
#include "combat/Ability.h"
#include "content/ResourceManager.h"

namespace vd {

Player* SessionUpgrades::Fighter() const {
    if (PlayerController* control = playerController.get()) {
        if (Player* p = control->Player.get()) return p;
    }
    return player.get();
}

UpgradePlacement& SessionUpgrades::Card(int index) {
    switch (index) {
        case 0: return upgrade1;
        case 1: return upgrade2;
        default: return upgrade3;
    }
}

void SessionUpgrades::GenerateUpgrades() {
    // Counts from 0 and is spent whichever kind is offered: the third call has n = 2 and offers
    // abilities, but a fighter already holding three gets perks instead.
    const std::int32_t n = upgrades++;
    const Player* fighter = Fighter();
    const bool abilityChoice = std::find(kAbilityChoices.begin(), kAbilityChoices.end(), n) != kAbilityChoices.end();
    const bool roomForAbility = fighter && static_cast<int>(fighter->Abilities.size()) < kMaxAbilities;
    if (abilityChoice && roomForAbility) {
        isAbility = true;
        Abilities();
    } else {
        isAbility = false;
        Perks();
    }
    Show();
}

void SessionUpgrades::GeneratePerks() {
    // An open offer is never replaced: the extra choice waits until the player has taken it.
    if (shown) {
        ++pendingPerkChoices;
        return;
    }
    isAbility = false;
    Perks();
    Show();
}

void SessionUpgrades::Perks() {
    // A new offer replaces whatever the cards still held.
    perks.clear();
    // Without a registry the offer stays empty and the loop below clears all three cards.
    if (ResourceManager* registry = ResourceManager::Instance()) perks = registry->GetRandomSessionPerks();
    for (int i = 0; i < kCardCount; ++i) {
        if (i < static_cast<int>(perks.size())) {
            Card(i).Display(perks[static_cast<size_t>(i)]->icon, perks[static_cast<size_t>(i)]->descriptionKey, true);
        } else {
            // Cards beyond a short offer are cleared so they do not show the previous one.
            Card(i).Clear();
        }
    }
}

void SessionUpgrades::Abilities() {
    abilities.clear();
    ResourceManager* registry = ResourceManager::Instance();
    if (const Player* fighter = Fighter(); registry && fighter) abilities = registry->GetRandomAbilities(fighter->Abilities);
    for (int i = 0; i < kCardCount; ++i) {
        if (i < static_cast<int>(abilities.size())) {
            const Ability* a = abilities[static_cast<size_t>(i)];
            Card(i).Display(a->icon, a->descriptionKey, false);
        } else {
            Card(i).Clear();
        }
    }
}

void SessionUpgrades::Submit(int btn) {
    Player* fighter = Fighter();
    if (fighter && btn >= 0) {
        const auto index = static_cast<size_t>(btn);
        // Only the list of the current kind is read; the other may still hold entries from an
        // earlier offer.
        if (isAbility && index < abilities.size()) {
            Ability* chosen = abilities[index];
            // Room is checked again at the moment of taking. With none, no copy is made and no
            // event fires, yet the offer is used up.
            const bool room = static_cast<int>(fighter->Abilities.size()) < kMaxAbilities;
            // The registry entry is a shared template, so the fighter gets its own copy, while the
            // event below reports the template.
            if (Ability* copy = room ? chosen->CreateCopy(&fighter->transform()) : nullptr) {
                fighter->AddAbility(copy->Init(fighter));
                if (PlayerController* control = playerController.get()) control->NewAbilityNotify();
                if (abilityUpgradeEvent) abilityUpgradeEvent(*chosen);
            }
            abilities.clear();
        } else if (!isAbility && index < perks.size()) {
            // Refers to the registry's entry, not to the list, so clearing perks does not affect
            // it.
            const SessionPerk& chosen = *perks[index];
            fighter->AddPerk(chosen);
            if (perkUpgradeEvent) perkUpgradeEvent(chosen);
            perks.clear();
        }
    }
    // Must come before the queued choice: with shown still true, GeneratePerks would only queue it
    // again. With two waiting, this opens one and leaves one.
    Hide();
    if (pendingPerkChoices > 0) {
        --pendingPerkChoices;
        GeneratePerks();
    }
}

void SessionUpgrades::Show() { shown = true; }

void SessionUpgrades::Hide() { shown = false; }

}  // namespace vd
