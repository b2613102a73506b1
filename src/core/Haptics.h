#pragma once
// Haptics: a vibration of a number of milliseconds, a light and a stronger system tap (the
// phones), and a gamepad rumble of a strength and a duration (the desktop).

namespace vd {

class HapticsService {
public:
    virtual ~HapticsService() = default;
    virtual void Vibrate(int milliseconds) = 0;
    virtual void LightTap() = 0;
    virtual void StrongTap() = 0;
    // Rumbles the connected gamepad at `strength` 0..1 for `milliseconds`; nothing without one.
    virtual void Rumble(float strength, int milliseconds) = 0;
};

class NoHaptics final : public HapticsService {
public:
    void Vibrate(int) override {}
    void LightTap() override {}
    void StrongTap() override {}
    void Rumble(float, int) override {}
};

}  // namespace vd
