/*
 * Fills the rank-up panel from the current rank and the armory's catalogue, matching items to
 * ready-made cells by object name. Setup hides the old cells, initialises the matching ones and
 * activates the panel last.
 */
#include "combat/RankUpWindow.h"

#include "core/Format.h"
#include "engine/GameObject.h"
#include "engine/ui/UIText.h"
#include "frontend/RankRewardCell.h"
#include "progression/ArmoryManager.h"
#include "progression/RankManager.h"

namespace vd {
namespace {

// Each cell of `container` named `name`.
template <typename Visit>
void ForCellsNamed(GameObject& container, const std::string& name, Visit visit) {
    for (Transform* child : container.transform().children()) {
        // Names need not be unique: each match is visited, and one without a RankRewardCell is
        // skipped.
        if (child->gameObject().name != name) continue;
        if (RankRewardCell* cell = child->gameObject().GetComponent<RankRewardCell>()) visit(*cell);
    }
}

}  // namespace

void RankUpWindow::Setup(bool reward) {
    const std::int32_t rank = RankManager::Instance().Rank();
    // Ranks count from 0 in the data and from 1 on screen, so rank 4 reads "5".
    if (rankValue) rankValue->text = Format("{0}", rank + 1);
    if (rewardsBlock) rewardsBlock->SetActive(reward);
    if (GameObject* container = rewards.get()) {
        // A window shown again for a later rank must not keep the cells of the earlier one.
        for (Transform* child : container->transform().children()) child->gameObject().SetActive(false);
        if (reward) {
            const ArmoryManager& armory = ArmoryManager::Instance();
            for (const WeaponData& weapon : armory.weaponsData().data) {
                // Exact match, not "up to": items of lower ranks were announced by their own rank
                // and stay hidden.
                if (weapon.rank != rank) continue;
                ForCellsNamed(*container, weapon.name, [&](RankRewardCell& cell) { cell.InitWeaponReward(weapon); });
            }
            for (const CharacterData& character : armory.charactersData().data) {
                if (character.rank != rank) continue;
                ForCellsNamed(*container, character.name,
                              [&](RankRewardCell& cell) { cell.InitCharacterReward(character); });
            }
        }
    }
    gameObject().SetActive(true);
}

bool RankUpWindow::IsShown() const { return gameObject().activeSelf(); }

}  // namespace vd
