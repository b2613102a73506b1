#pragma once
// The two audio channels (sounds and music) and the mixer behind them. The switches live for
// the whole run here and in the save; the settings component copies the saved ones at start.

#include "engine/SurvivingComponent.h"

namespace vd {

class AudioManager : public SurvivingComponent<AudioManager> {
public:
    static constexpr const char* kSoundsGroup = "Sounds";  // exposed mixer parameter
    static constexpr const char* kMusicGroup = "Music";    // exposed mixer parameter
    static constexpr float kOnDecibels = 0.0f;             // full volume
    static constexpr float kOffDecibels = -80.0f;          // silence

    static inline bool isSoundsOn = true;
    static inline bool isMusicOn = true;

    void Awake() override;

    // Sets the "Sounds" / "Music" mixer parameter to 0 dB when on and -80 dB when off.
    static void ControlSounds();
    static void ControlMusic();
};

}  // namespace vd
