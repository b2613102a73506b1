#pragma once
// The sounds of the menus, all on one source: a new one cuts the one before it. Nothing plays
// while sounds are switched off.

#include <string>

#include "core/Audio.h"
#include "engine/SurvivingComponent.h"

namespace vd {

class UiSoundsManager : public SurvivingComponent<UiSoundsManager> {
public:
    void Awake() override;

    void Click();
    void Play();
    void SelectMode();
    void Upgrade();
    // A random clip of the character or weapon selection sounds.
    void SelectCharacter();
    void SelectWeapon();

    // Plays a clip on the menus' source (only while sounds are on).
    void PlayClip(const std::string& clip);

private:
    AudioVoice source_ = kNoVoice;  // what the source plays now
};

}  // namespace vd
