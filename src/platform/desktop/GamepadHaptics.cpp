/*
 * Finds a connected game controller when one is needed, keeps it open between calls and sends it
 * rumbles.
 */
#include "platform/desktop/GamepadHaptics.h"

#include <SDL.h>

#include <algorithm>

namespace vd {
namespace {
constexpr float kHighMotorShare = 0.6f;  // the small motor runs a little softer: a firmer, less buzzy feel
}

GamepadHaptics::GamepadHaptics() { ready_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0; }

GamepadHaptics::~GamepadHaptics() {
    if (controller_) SDL_GameControllerClose(controller_);
    if (ready_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// Looks again on each call, so a pad plugged in later is found and an unplugged one is closed and
// replaced. Null when there is none.
SDL_GameController* GamepadHaptics::Controller() {
    if (!ready_) return nullptr;
    if (controller_ && SDL_GameControllerGetAttached(controller_)) return controller_;
    if (controller_) {
        SDL_GameControllerClose(controller_);
        controller_ = nullptr;
    }
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i)) continue;
        controller_ = SDL_GameControllerOpen(i);
        if (controller_) break;
    }
    return controller_;
}

bool GamepadHaptics::HasGamepad() { return Controller() != nullptr; }

void GamepadHaptics::Rumble(float strength, int milliseconds) {
    SDL_GameController* pad = Controller();
    // A negative duration would turn into a huge unsigned one below.
    if (!pad || milliseconds <= 0) return;
    const float s = std::clamp(strength, 0.0f, 1.0f);
    // The motors take 0 to 65535: strength 0.5 gives 32767 for low and 19660 for high.
    const auto low = static_cast<Uint16>(s * 0xffff);
    const auto high = static_cast<Uint16>(s * kHighMotorShare * 0xffff);
    SDL_GameControllerRumble(pad, low, high, static_cast<Uint32>(milliseconds));
}

}  // namespace vd
