#pragma once
// Device vibration for combat: a short, light buzz when the player's fighter deals damage and a
// longer, stronger one when it takes damage. Android vibrates, iOS taps, the desktop rumbles a
// connected gamepad; only while the vibration switch is on (saved as "vibro"; copied from the
// save when the app starts).

namespace vd {

class VibrationHandler {
public:
    static constexpr int kDealDamageMilliseconds = 100;  // buzz when dealing damage
    static constexpr int kTakeDamageMilliseconds = 300;  // buzz when taking damage
    static constexpr float kDealDamageStrength = 0.35f;  // gamepad rumble 0..1: the light one
    static constexpr float kTakeDamageStrength = 0.8f;   // gamepad rumble 0..1: the strong one

    static inline bool isOn = true;

    // The player's fighter dealt more than 0 damage: 100 ms (Android), a light tap (iOS), a light rumble (desktop).
    static void DealDamage();
    // The player's fighter took damage: 300 ms (Android), a stronger tap (iOS), a strong rumble (desktop).
    static void TakeDamage();
};

}  // namespace vd
