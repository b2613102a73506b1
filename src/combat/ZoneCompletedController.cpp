/*
 * Shows the window for a passed zone and runs a stored action when it closes. Show picks text and
 * picture by the active zone's index, then activates the object; Close takes the action out, calls
 * it and deactivates the object.
 */
#include "combat/ZoneCompletedController.h"

#include "arena/HudImage.h"
#include "engine/GameObject.h"
#include "engine/ui/UIText.h"
#include "progression/LeagueManager.h"
#include "progression/Localization.h"

namespace vd {

void ZoneCompletedController::Show(std::function<void()> action) {
    finishAction = std::move(action);
    const std::int32_t activeZone = LeagueManager::Instance().ActiveZone();
    // The table covers indexes 0 to 3. For zone 4 or a negative one the window still opens, with
    // its previous contents.
    if (activeZone >= 0 && activeZone < static_cast<std::int32_t>(kZoneLooks.size())) {
        const ZoneLook& look = kZoneLooks[static_cast<size_t>(activeZone)];
        if (zone) zone->text = Localization::Instance().Translate(look.textKey);
        if (spritesHolder) spritesHolder->sprite = look.sprite;
    }
    gameObject().SetActive(true);
}

void ZoneCompletedController::Close() {
    // The action leaves the member before it runs, so a second Close, even from inside the action,
    // can't call it again. The explicit null is needed because a moved-from std::function has an
    // unspecified state.
    std::function<void()> action = std::move(finishAction);
    finishAction = nullptr;
    if (action) action();
    gameObject().SetActive(false);
}

bool ZoneCompletedController::IsShown() const { return gameObject().activeSelf(); }

}  // namespace vd
