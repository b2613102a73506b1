#pragma once
// Device vibration for combat: a short buzz when the player's fighter deals damage and a longer
// one when it takes damage. Only the phone platforms vibrate, and only while the vibration
// switch is on (saved as "vibro"; copied from the save when the app starts).

namespace vd {

class VibrationHandler {
public:
    static constexpr int kDealDamageMilliseconds = 100;  // Android buzz when dealing damage
    static constexpr int kTakeDamageMilliseconds = 300;  // Android buzz when taking damage

    static inline bool isOn = true;

    // The player's fighter dealt more than 0 damage: 100 ms on Android, a light tap on iOS.
    static void DealDamage();
    // The player's fighter took damage: 300 ms on Android, a stronger tap on iOS.
    static void TakeDamage();
};

}  // namespace vd
