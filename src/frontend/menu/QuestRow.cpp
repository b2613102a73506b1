/*
 * Draws one quest row from a quest and collects its reward. Display keeps a copy of the quest, and
 * CollectReward hands that copy to the quest manager, then draws the row again, so Display has to
 * run before a reward is collected.
 */
#include "frontend/menu/QuestRow.h"

#include <algorithm>

#include "core/Format.h"
#include "engine/GameObject.h"
#include "engine/ui/UIText.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "frontend/UiSoundsManager.h"
#include "frontend/menu/MenuText.h"
#include "progression/QuestManager.h"

namespace vd {

void QuestRow::Display(const Quest& quest) {
    currentQuest = quest;
    MenuText::Set(task.get(), QuestManager::Description(quest));
    const std::int32_t goal = QuestManager::Goal(quest);
    const bool completed = QuestManager::Completed(quest);
    MenuText::Set(progress.get(), Format("{0}/{1}", QuestManager::ShownProgress(quest), goal));
    // The row has three looks: notCompleted while the quest is open, the collect button once it is
    // completed, and completeImg as well once the reward is collected.
    if (GameObject* open = notCompleted.get()) open->SetActive(!completed);
    if (UiButton* button = collectBtn.get()) {
        button->gameObject().SetActive(completed);
        // This depends on collected alone; the button of an open quest is out of reach because its
        // object is inactive.
        button->interactable = !quest.collected;
    }
    const glm::vec4 color = completed ? kDoneColor : kOpenColor;
    if (UIText* t = progress.get()) t->color = color;
    if (UIText* t = collectText.get()) {
        t->color = color;
        t->gameObject().SetActive(!quest.collected);
    }
    if (UIText* reward = rewardValue.get()) {
        MenuText::Set(reward, Format("{0}", QuestManager::QuestReward));
        reward->gameObject().SetActive(completed);
    }
    if (UiImage* coin = coinImg.get()) {
        coin->sprite = completed ? colorCoin : greyscaleCoin;
        coin->color = completed ? glm::vec4(1.0f) : kOpenColor;  // one coin icon, greyed by its tint
    }
    if (GameObject* done = completeImg.get()) done->SetActive(completed && quest.collected);
}

void QuestRow::CollectReward() {
    QuestManager& quests = QuestManager::Instance();
    quests.CollectReward(currentQuest);
    // the row shows the manager's copy, now marked collected
    for (const Quest& q : quests.GetActiveQuests()) {
        // If no active quest has this id, the old copy stays and is drawn again.
        if (q.id == currentQuest.id) currentQuest = q;
    }
    Display(currentQuest);
    if (UiSoundsManager* s = UiSoundsManager::Instance()) s->Upgrade();
}

}  // namespace vd
