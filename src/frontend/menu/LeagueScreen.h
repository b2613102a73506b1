#pragma once
// The league screen: the active league's title, one marker per league, and the zones on a paged
// map that opens on the zone that is due. A zone's play button starts its first arena; until all
// leagues are completed only the due zone can be started.

#include <cstdint>

#include "engine/Ref.h"
#include "frontend/menu/Screen.h"

namespace vd {

class GameObject;
class InfiniteScrollSnap;
class LoadingScreen;
class UIText;

class LeagueScreen : public Screen {
public:
    static constexpr const char* kLeagueKeys[] = {"bronze_league", "silver_league", "gold_league"};
    static constexpr const char* kPlayButton = "Play";  // under each zone marker

    Ref<LoadingScreen> loadingScreen;
    Ref<UIText> leagueTitle;
    Ref<GameObject> leagueIndicators;
    Ref<GameObject> zoneIndicators;  // children: the zones, each with its LeagueZone on its first child
    Ref<InfiniteScrollSnap> scrollSnap;

    void Show() override;
    void Hide() override { Activate(false); }
    // The play action of a zone: `zone` is the zone's object, a child of zoneIndicators.
    void StartBattle(GameObject* zone);
};

}  // namespace vd
