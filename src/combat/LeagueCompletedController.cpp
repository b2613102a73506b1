/*
 * Shows which league was passed and holds a callback until the window is closed, when it runs
 * once.
 */
#include "combat/LeagueCompletedController.h"

#include "arena/HudImage.h"
#include "engine/GameObject.h"
#include "engine/ui/UIText.h"
#include "progression/LeagueManager.h"
#include "progression/Localization.h"

namespace vd {

void LeagueCompletedController::Show(std::function<void()> action) {
    finishAction = std::move(action);
    const std::int32_t activeLeague = LeagueManager::Instance().ActiveLeague();
    for (const LeagueLook& look : kLeagueLooks) {
        if (look.activeLeague != activeLeague) continue;
        if (notice) notice->text = Localization::Instance().Translate(look.noticeKey);
        if (spritesHolder) spritesHolder->sprite = look.sprite;
    }
    gameObject().SetActive(true);
}

void LeagueCompletedController::Close() {
    // The action is moved out and cleared before it runs, so a Close called from inside it cannot
    // run it again; the window is hidden only after it returns.
    std::function<void()> action = std::move(finishAction);
    finishAction = nullptr;
    if (action) action();
    gameObject().SetActive(false);
}

bool LeagueCompletedController::IsShown() const { return gameObject().activeSelf(); }

}  // namespace vd
