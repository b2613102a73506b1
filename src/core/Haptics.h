#pragma once
// Haptics: a vibration of a number of milliseconds, and a light and a stronger system tap.

namespace vd {

class HapticsService {
public:
    virtual ~HapticsService() = default;
    virtual void Vibrate(int milliseconds) = 0;
    virtual void LightTap() = 0;
    virtual void StrongTap() = 0;
};

class NoHaptics final : public HapticsService {
public:
    void Vibrate(int) override {}
    void LightTap() override {}
    void StrongTap() override {}
};

}  // namespace vd
