#pragma once
// The not-enough-coins pop-up of the character and weapon screens: it offers a rewarded advert
// for 300 coins. A watched advert pays and closes the pop-up; a failed one leaves it open. It
// does not retry the buy or upgrade: the player presses the button again.

#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace vd {

class AdsLoader;

class NotEnoughCoins : public Component {
public:
    Ref<AdsLoader> adsLoader;

    void Show();
    void WatchAds(const std::string& placement);
    void Close();
    bool IsShown() const;
};

}  // namespace vd
