/*
 * Start draws the current setting and hooks up the click; a click then flips the shared switch,
 * redraws, saves and reports.
 */
#include "frontend/VibroButton.h"

#include "core/Analytics.h"
#include "core/Services.h"
#include "engine/GameObject.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "frontend/VibrationHandler.h"
#include "progression/Preferences.h"
#include "progression/RankManager.h"

namespace vd {

void VibroButton::Start() {
    if (!img) img = Ref<UiImage>(GetComponent<UiImage>());
    // The handler holds a Ref, not a bare this, so a click after this component is gone does
    // nothing.
    if (UiButton* button = GetComponent<UiButton>()) button->onClick.Add([self = Ref<VibroButton>(this)] {
        if (self) self->OnBtnClick();
    });
    Show(VibrationHandler::isOn);
}

void VibroButton::Show(bool isOn) {
    shown_ = isOn ? on : off;
    if (UiImage* image = img.get()) image->sprite = shown_;
}

void VibroButton::OnBtnClick() {
    // Flipped first, because the steps below all read the new value.
    VibrationHandler::isOn = !VibrationHandler::isOn;
    Show(VibrationHandler::isOn);
    Preferences::Instance().SetVibro(VibrationHandler::isOn);
    // The level is sent as Rank() plus one, so rank 0 is reported as 1.
    Services::AnalyticsService().Report(
        AnalyticsEvent{kEvent, {}}
            .Add("vibro", std::int64_t{VibrationHandler::isOn ? 1 : 0})
            .Add("account_level", static_cast<std::int64_t>(RankManager::Instance().Rank()) + 1));
}

}  // namespace vd
