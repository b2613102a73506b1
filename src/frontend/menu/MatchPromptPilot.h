#pragma once
// When the autopilot plays the menu's matches (the headless app, or a scripted window run), a
// match started from the menu answers its revive offer, windows and result screen as the
// simulator's player does (FlowPilot: adverts taken where offered, windows closed, the result
// continued or left for home), so every match comes back to the menu. When a person plays, the
// match's own screens wait for their presses. It lives on a surviving object placed by the menu scene and looks at the arena's flow
// once per frame; outside a match it does nothing. When an arena scene loads it also puts the
// rate-us prompt behind the rank-up window (RateUsPrompt).

#include "arena/sim/FlowPilot.h"
#include "engine/SurvivingComponent.h"

namespace vd {

class MatchPromptPilot : public SurvivingComponent<MatchPromptPilot> {
public:
    static constexpr const char* kObjectName = "MatchPromptPilot";

    // Whether matches started from the menu have their prompts answered here (the autopilot
    // plays them) or wait for the player's presses on the match screens.
    static void SetAnswersPrompts(bool answers) { answersPrompts_ = answers; }

    void Awake() override;
    void Update() override;

private:
    FlowPilot pilot_;
    int sceneLoads_ = -1;  // a new scene gets a fresh pilot
    static inline bool answersPrompts_ = true;
};

}  // namespace vd
