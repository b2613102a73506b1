#pragma once
// The revive offer shown when the player's fighter falls: a five-second countdown over the
// selected character's picture. Watching a rewarded advert brings the fighter back; letting
// the countdown run out or declining ends the match. The countdown halts while an advert is
// on and goes on from where it stopped when the advert was not watched to the end.
//
// The panel is this component's object: shown and hidden through its active flag. Its two
// buttons call Close (decline) and Revive (watch the advert); the simulator presses them the
// same way.

#include <cstdint>
#include <functional>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "services/AdPlacement.h"

namespace vd {

class AdsLoader;
class HudImage;
class UIText;

class ReviveController : public Component {
public:
    static constexpr float TotalTime = 5.0f;              // seconds the offer lasts
    static constexpr const char* kPlacement = AdPlacement::Revive;  // the advert placement

    bool pause = false;       // the countdown is halted while an advert is on
    float time = 0.0f;        // seconds left, TotalTime down to 0
    std::function<void(bool revive)> onResult;  // the offer's outcome; empty once it is given

    Ref<HudImage> countdownImage;  // fill: time / TotalTime
    Ref<UIText> countdownText;     // nearest(time)
    Ref<HudImage> characters;      // the selected character's picture (sprite named like it)
    Ref<vd::AdsLoader> adsLoader;  // serves the rewarded advert

    // Opens the offer: the character's picture, a full countdown, and `action` for the outcome.
    void Show(std::function<void(bool revive)> action);
    // The decline button: the outcome is false.
    void Close();
    // The watch button: halts the countdown and starts the rewarded advert; a watched advert
    // gives the outcome true, any other end resumes the countdown.
    void Revive();

    bool IsShown() const;
    // An advert asked for by Revive has not answered yet.
    bool IsWaitingForAdvert() const { return pause; }

    void Update() override;

private:
    void Finish(bool revive);
    void OnAdvert(bool watched);
    void ShowTime();
    std::int32_t shownSeconds_ = -1;  // the whole seconds the text was last set to
};

}  // namespace vd
