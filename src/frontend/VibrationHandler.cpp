/*
 * Chooses the haptic call for a hit by the platform the app runs on; both methods read the shared
 * isOn switch, which VibroButton flips.
 */
#include "frontend/VibrationHandler.h"

#include "core/AppSystem.h"
#include "core/Haptics.h"
#include "core/Services.h"

namespace vd {

void VibrationHandler::DealDamage() {
    if (!isOn) return;
    switch (Services::App().Platform()) {
        case PlatformKind::Android: Services::Haptics().Vibrate(kDealDamageMilliseconds); break;
        // The tap takes no length or strength, so the constants have no effect here.
        case PlatformKind::IPhone: Services::Haptics().LightTap(); break;
        case PlatformKind::Desktop: Services::Haptics().Rumble(kDealDamageStrength, kDealDamageMilliseconds); break;
        default: break;
    }
}

void VibrationHandler::TakeDamage() {
    if (!isOn) return;
    switch (Services::App().Platform()) {
        case PlatformKind::Android: Services::Haptics().Vibrate(kTakeDamageMilliseconds); break;
        case PlatformKind::IPhone: Services::Haptics().StrongTap(); break;
        // Strength comes first, then length: 0.8 for 300 ms, against 0.35 for 100 ms when dealing
        // damage.
        case PlatformKind::Desktop: Services::Haptics().Rumble(kTakeDamageStrength, kTakeDamageMilliseconds); break;
        default: break;
    }
}

}  // namespace vd
