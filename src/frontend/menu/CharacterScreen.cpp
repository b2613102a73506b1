/*
 * Supplies the shared item screen with character records, prices and purchases from the armory.
 * Each lookup goes by name and has an answer for an unknown one: an empty item, zero, or
 * UnknownItem. While the player browses, DisplaySelected dresses the showcase in whatever is
 * selected but remembers only usable characters in newCharacter. SaveChoice writes that one to the
 * preferences and clears it, so it belongs at the end of a visit.
 */
#include "frontend/menu/CharacterScreen.h"

#include "arena/Character.h"
#include "combat/ItemTag.h"
#include "combat/Stats.h"
#include "engine/GameObject.h"
#include "frontend/UiSoundsManager.h"
#include "frontend/menu/Showcase.h"
#include "frontend/menu/StatCell.h"
#include "frontend/menu/StatText.h"
#include "progression/ArmoryManager.h"
#include "progression/Preferences.h"

namespace vd {

// The values are given by position and must follow the field order of Item. Several neighbours
// share a type, so a swap of rank and price, for example, would still compile.
ItemScreen::Item CharacterScreen::Find(const std::string& name) const {
    const CharacterData* r = ArmoryManager::Instance().GetCharacterData(name);
    if (!r) return {};
    return {true,
            r->name,
            static_cast<std::int32_t>(r->quality),
            r->rank,
            r->price,
            r->source == ItemSource::DailyReward,
            r->source == ItemSource::Rank,
            r->isOpened,
            r->lvl,
            ItemTag::Of(*r)};
}

std::string CharacterScreen::SavedName() const { return Preferences::Instance().GetCharacter(); }

std::int32_t CharacterScreen::UpgradePrice(const std::string& name) const {
    const CharacterData* r = ArmoryManager::Instance().GetCharacterData(name);
    return r ? Stats::CharacterUpgradePrice(*r) : 0;
}

std::int32_t CharacterScreen::UpgradeGain(const std::string& name) const {
    const CharacterData* r = ArmoryManager::Instance().GetCharacterData(name);
    return r ? Stats::CharacterUpgradeHealthValue(*r) : 0;
}

std::int32_t CharacterScreen::TryBuy(const std::string& name) {
    ArmoryManager& armory = ArmoryManager::Instance();
    const CharacterData* r = armory.GetCharacterData(name);
    // The result travels as a plain integer because the base class declares it so; ItemScreen
    // casts it back to ArmoryManager::Result.
    return static_cast<std::int32_t>(r ? armory.TryBuy(*r) : ArmoryManager::Result::UnknownItem);
}

std::int32_t CharacterScreen::TryUpgrade(const std::string& name) {
    ArmoryManager& armory = ArmoryManager::Instance();
    const CharacterData* r = armory.GetCharacterData(name);
    return static_cast<std::int32_t>(r ? armory.TryUpgrade(*r) : ArmoryManager::Result::UnknownItem);
}

void CharacterScreen::PlaySelectSound() {
    if (UiSoundsManager* s = UiSoundsManager::Instance()) s->SelectCharacter();
}

void CharacterScreen::DisplaySelected(const std::string& name, bool isAllowed) {
    const CharacterData* r = ArmoryManager::Instance().GetCharacterData(name);
    // A locked or unowned character leaves the earlier choice in place: picking an owned one and
    // then looking at an unowned one still saves the owned one. The pointer is borrowed from the
    // armory, so the record must outlive the visit.
    if (r && isAllowed && r->isOpened) newCharacter = r;
    if (Character* model = character.get()) Showcase::ShowCharacter(*model, name);
}

void CharacterScreen::UpdatePerksPanel(const std::string& name) {
    ArmoryManager& armory = ArmoryManager::Instance();
    const CharacterData* r = armory.GetCharacterData(name);
    GameObject* panel = perksPanel.get();
    if (!r || !panel) return;
    // The figures are worked out for this character together with the currently selected weapon,
    // not for the character alone.
    const Stats stats(*r, armory.SelectedWeapon());
    for (Transform* child : panel->transform().children()) {
        StatCell* cell = child->gameObject().GetComponent<StatCell>();
        if (!cell) continue;
        switch (cell->Modificator()) {
            case Perk::Modificator::Regen:
                // Zero regeneration gets its own text and a false flag in place of a computed
                // figure.
                if (stats.Regeneration > 0.0f) {
                    cell->SetData(StatText::Regeneration(stats.Regeneration, stats.Health), true);
                } else {
                    cell->SetData(StatText::kNoRegeneration, false);
                }
                break;
            case Perk::Modificator::MoveSpeed: cell->SetData(StatText::OneDecimal(stats.MoveSpeed), true); break;
            case Perk::Modificator::Health: cell->SetData(StatText::Whole(stats.Health), true); break;
            // Kinds without a computed stat come from the character's own perk list; the cell is
            // hidden when the list has no such perk.
            default: ShowOwnPerk(child->gameObject(), r->perks); break;
        }
    }
}

void CharacterScreen::SaveChoice() {
    // Null means no usable character was selected since the last save, and the stored name is then
    // left untouched.
    if (newCharacter) Preferences::Instance().SetCharacter(newCharacter->name);
    newCharacter = nullptr;
    // The preferences are read after the write, so the model ends up as the saved character even
    // if an unowned one was on show.
    if (Character* model = character.get()) Showcase::ShowCharacter(*model, Preferences::Instance().GetCharacter());
}

}  // namespace vd
