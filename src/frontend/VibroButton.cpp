#include "frontend/VibroButton.h"

#include "core/Analytics.h"
#include "core/Services.h"
#include "frontend/VibrationHandler.h"
#include "progression/Preferences.h"
#include "progression/RankManager.h"

namespace vd {

void VibroButton::Start() { sprite = VibrationHandler::isOn ? on : off; }

void VibroButton::OnBtnClick() {
    VibrationHandler::isOn = !VibrationHandler::isOn;
    sprite = VibrationHandler::isOn ? on : off;
    Preferences::Instance().SetVibro(VibrationHandler::isOn);
    Services::AnalyticsService().Report(
        AnalyticsEvent{kEvent, {}}
            .Add("vibro", std::int64_t{VibrationHandler::isOn ? 1 : 0})
            .Add("account_level", static_cast<std::int64_t>(RankManager::Instance().Rank()) + 1));
}

}  // namespace vd
