#pragma once
// Applies the saved switches when the app starts: the target frame rate, then the vibration,
// sound and music switches, then asks the audio manager to apply sound and music. It sits in
// the first scene and survives scene changes; a later copy removes itself.

#include "engine/SurvivingComponent.h"

namespace vd {

class GameSettings : public SurvivingComponent<GameSettings> {
public:
    static constexpr int kTargetFrameRate = 60;  // frames per second

    void Awake() override;
};

}  // namespace vd
