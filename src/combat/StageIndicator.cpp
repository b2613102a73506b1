/*
 * Raises the flags of cleared arenas, then lets a timed sequence hide the panel and call back.
 */
#include "combat/StageIndicator.h"

#include "engine/GameObject.h"
#include "progression/LeagueManager.h"

namespace vd {

void StageIndicator::Show(std::function<void()> action) {
    onHide = std::move(action);
    const std::int32_t cleared = LeagueManager::Instance().ActiveArenaIndex();
    for (size_t i = 0; i < flags.size(); ++i) {
        // With 2 arenas cleared, flags 0 and 1 are up.
        if (GameObject* flag = flags[i].get()) flag->SetActive(static_cast<std::int32_t>(i) < cleared);
    }
    gameObject().SetActive(true);
    // An earlier timer left running would hide the new showing too soon.
    if (hiding_ != 0) StopSequence(hiding_);
    hiding_ = StartSequence(HideLater());
}

bool StageIndicator::IsShown() const { return gameObject().activeSelf(); }

Sequence StageIndicator::HideLater() {
    co_await Wait(kShowTime);
    // Cleared first, so a Show from the callback does not stop this running sequence.
    hiding_ = 0;
    gameObject().SetActive(false);
    // Taken out first: the callback may show the panel again.
    std::function<void()> action = std::move(onHide);
    onHide = nullptr;
    if (action) action();
}

}  // namespace vd
