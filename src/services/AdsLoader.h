#pragma once
// The waiting overlay of an advert offer. It sits on an overlay panel in each screen that
// offers a rewarded advert, shows while no advert is ready, looks again every two seconds, and
// starts the advert as soon as one is ready. Its close button gives up and tells the caller.
//
//   adsLoader->Show([](bool watched) { if (watched) Revive(); }, AdPlacement::Revive);
//
// The callback runs exactly once per offer: with the advert's outcome (true only when it was
// watched to the end), or with false when the player closes the overlay, or when a new offer
// replaces one still waiting. Before the first launch's consent is given no advert ever gets
// ready, so the overlay waits until it is closed.

#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/Sequence.h"

namespace vd {

class AdsLoader : public Component {
public:
    using ResultAction = std::function<void(bool watched)>;

    static constexpr float kPollSeconds = 2.0f;  // game seconds between looks for a ready advert

    ResultAction onResult;  // the offer being served; empty when none waits

    // Serves an offer: shows the overlay and starts the advert once one is ready.
    void Show(ResultAction action, const std::string& placement);
    // The overlay's close button: hides the overlay and reports false to the waiting offer.
    void Close();
    // The overlay (this component's object) is shown.
    bool IsShown() const;

private:
    Sequence WaitForAdvert(std::string placement);
    void StopWaiting();

    SequenceId waitLoop_ = 0;  // 0: no wait loop running
};

}  // namespace vd
