#pragma once
// Haptics of the desktop app: rumbles of the first connected gamepad (SDL game controllers).
// Without a gamepad, or one that cannot rumble, nothing happens. The phone vibrations and taps
// have no desktop form.

#include "core/Haptics.h"

struct _SDL_GameController;

namespace vd {

class GamepadHaptics final : public HapticsService {
public:
    GamepadHaptics();
    ~GamepadHaptics() override;
    GamepadHaptics(const GamepadHaptics&) = delete;
    GamepadHaptics& operator=(const GamepadHaptics&) = delete;

    void Vibrate(int) override {}
    void LightTap() override {}
    void StrongTap() override {}
    void Rumble(float strength, int milliseconds) override;

    // True when a gamepad is connected (opened on first need).
    bool HasGamepad();

private:
    _SDL_GameController* Controller();

    _SDL_GameController* controller_ = nullptr;
    bool ready_ = false;  // the game-controller subsystem started
};

}  // namespace vd
