/*
 * Fills the quest rows when the screen opens and keeps the coin balance current. The rows are
 * drawn in Show only, while Update compares the shown balance with the real one.
 */
#include "frontend/menu/QuestScreen.h"

#include "core/Format.h"
#include "engine/GameObject.h"
#include "engine/ui/UIText.h"
#include "frontend/menu/MenuText.h"
#include "frontend/menu/QuestRow.h"
#include "progression/CurrencyManager.h"
#include "progression/QuestManager.h"

namespace vd {

void QuestScreen::Show() {
    if (GameObject* list = rows.get()) {
        const auto& quests = QuestManager::Instance().GetActiveQuests();
        size_t i = 0;
        for (Transform* child : list->transform().children()) {
            QuestRow* row = child->gameObject().GetComponent<QuestRow>();
            // Rows and quests pair up by position: with three quests the fourth child is hidden. A
            // child without a QuestRow still uses up an index.
            const bool filled = row && i < quests.size();
            child->gameObject().SetActive(filled);
            if (filled) row->Display(quests[i]);
            ++i;
        }
    }
    IsActive = true;
    gameObject().SetActive(true);
    Update();
}

void QuestScreen::Hide() { Activate(false); }

void QuestScreen::Update() {
    if (UIText* coins = coinsValue.get()) {
        const std::string value = Format("{0}", CurrencyManager::Instance().Coins());
        if (coins->text != value) MenuText::Set(coins, value);
    }
}

}  // namespace vd
