#pragma once
// Until the match's revive offer, windows and result screen are drawn, a match started from the
// menu answers them as the simulator's player does (FlowPilot: adverts taken where offered,
// windows closed, the result continued or left for home), so every match comes back to the
// menu. It lives on a surviving object placed by the menu scene and looks at the arena's flow
// once per frame; outside a match it does nothing. When an arena scene loads it also puts the
// rate-us prompt behind the rank-up window (RateUsPrompt).

#include "arena/sim/FlowPilot.h"
#include "engine/SurvivingComponent.h"

namespace vd {

class MatchPromptPilot : public SurvivingComponent<MatchPromptPilot> {
public:
    static constexpr const char* kObjectName = "MatchPromptPilot";

    void Awake() override;
    void Update() override;

private:
    FlowPilot pilot_;
    int sceneLoads_ = -1;  // a new scene gets a fresh pilot
};

}  // namespace vd
