#pragma once
// The panel a rewarded advert plays on in the desktop and headless apps: while the local
// advertising service shows an advert it covers the screen above every other canvas with the
// seconds still to play and a close button (closing early gives no reward; once the advert has
// played to the end it says the reward is earned). It draws the service's state and presses
// the service's Close(); it survives scene changes, placed once with the game's other survivors.
//
//   "AdvertOverlay" (canvas) > "Cover" > "Panel" > "Title", "Seconds", "Close" (button)

#include "engine/Ref.h"
#include "engine/SurvivingComponent.h"

namespace vd {

class GameObject;
class UIText;
class World;

class AdvertOverlay : public SurvivingComponent<AdvertOverlay> {
public:
    static constexpr const char* kName = "AdvertOverlay";
    static constexpr int kSortOrder = 100;  // above the HUD and the menus

    // Builds the overlay's canvas (once per process; later calls return the one there is).
    static AdvertOverlay* Place(World& world);

    void Awake() override;
    void LateUpdate() override;

private:
    Ref<GameObject> cover_;
    Ref<UIText> seconds_;
    Ref<UIText> title_;
    int shownSeconds_ = -1;
    bool shownReward_ = false;
};

}  // namespace vd
