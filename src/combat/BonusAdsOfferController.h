#pragma once
// The advert offer panel of one bonus-stage vendor: "watch an advert for one more perk" or
// "... for a full heal". The panel is this component's object, shown and hidden through its
// active flag; its decline button calls Close() and its watch button ProvideBonus() with the
// button's placement ("bonus_perk" or "bonus_heal"). The simulator presses them the same way.
//
//   offer->Show([](bool success) { if (success) GiveBonus(); });
//
// A watched advert answers true and hides the panel; an advert that was not watched to the end
// grants nothing and leaves the panel open, so the player may try again or decline; declining
// answers false. Each offer answers at most once.

#include <functional>
#include <string>

#include "combat/Vendor.h"
#include "engine/Component.h"
#include "engine/Ref.h"

namespace vd {

class AdsLoader;

class BonusAdsOfferController : public Component {
public:
    // What became of an offer, as the match trace reports it.
    static constexpr const char* kWatched = "watched";          // the advert paid: bonus given
    static constexpr const char* kNotWatched = "not_watched";   // the advert did not pay; the panel stays
    static constexpr const char* kDeclined = "declined";        // the player closed the panel

    Ref<vd::AdsLoader> adsLoader;               // serves the rewarded advert (scene-set)
    std::function<void(bool success)> onResult;  // the open offer's answer; empty when none is open
    Vendor::VendorType type = Vendor::VendorType::Perk;  // whose offer this panel is (for the trace)
    std::string placement;                       // the watch button's advert placement (content)

    // Opens the panel for an offer answered through `action`.
    void Show(std::function<void(bool success)> action);
    // The decline button: answers false and hides the panel.
    void Close();
    // The watch button: starts the rewarded advert for `advertPlacement`. Watched to the end:
    // answers true and hides the panel; otherwise nothing happens and the panel stays open.
    void ProvideBonus(const std::string& advertPlacement);
    // The watch button with the panel's own placement.
    void ProvideBonus() { ProvideBonus(placement); }

    bool IsShown() const;
    // An advert asked for by ProvideBonus has not answered yet.
    bool IsWaitingForAdvert() const { return waiting_; }
    // The last advert of the open offer was not watched to the end (the panel says so until
    // the next try).
    bool AdvertNotWatched() const { return notWatched_; }

private:
    void OnAdvert(bool watched);
    void Answer(bool success, const char* outcome);
    void Report(const char* outcome) const;

    bool waiting_ = false;
    bool notWatched_ = false;
};

}  // namespace vd
