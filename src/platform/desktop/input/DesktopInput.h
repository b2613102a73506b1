#pragma once
// Turns SDL's input events into what the game reads: the UI's events (pointer per mouse and
// finger, wheel, focus navigation, text and IME editing) and the arena's input (the joystick
// axes, the four buttons, the back key).
//
// - Keyboard by scancode through InputBindings, so AZERTY and other layouts move with the keys
//   in the same places; arrows, Enter, Tab and Escape also navigate the UI; while a text field
//   has focus the editing keys edit it instead.
// - Gamepads through SDL's game-controller layer, plugged in or out at any time, with SDL's
//   built-in mappings plus a gamecontrollerdb.txt in the data folder when there is one: the
//   left stick and d-pad move (and navigate), A attacks and submits, B, Back and Start go back,
//   X / Y / right shoulder cast the abilities, the shoulders also step the focus. A joystick SDL has no mapping for still moves
//   with its first two axes (or its hat) and attacks with its first button.
// - Touch: every finger is its own pointer; SDL's mouse events made up from touches are
//   dropped, so a tap is never seen twice.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/ui/UiInput.h"

union SDL_Event;

namespace vd {

class DesktopInput {
public:
    static constexpr float kStickDeadZone = 0.25f;     // of the stick's travel
    static constexpr float kStickNavigateAt = 0.6f;    // a push past this navigates once
    static constexpr int kRawAxisMax = 32767;

    DesktopInput();
    ~DesktopInput();
    DesktopInput(const DesktopInput&) = delete;
    DesktopInput& operator=(const DesktopInput&) = delete;

    // Loads `folder`/gamecontrollerdb.txt when present (and opens the pads already plugged in).
    void LoadControllerMappings(const std::filesystem::path& folder);

    // `windowToPixels` scales window coordinates to drawable pixels (high-DPI displays);
    // `drawable` is the drawable size, for touch positions (SDL gives them 0..1).
    void Handle(const SDL_Event& e, glm::vec2 windowToPixels, glm::ivec2 drawable);
    // After the frame's events: sets the joystick axes when a source changed them.
    void EndOfEvents();

    // Whether the UI wants text (a text field has focus): starts or stops SDL's text input and
    // places the IME's candidate window at the caret.
    void SetTextInput(const UiTextInputRequest& request, glm::vec2 pixelsToWindow);

    // While a script plays, the real mouse is left out (its hovering would change what the
    // script sees from one machine to the next).
    void IgnoreMouse(bool ignore);

    // The UI events gathered since the last call.
    std::vector<UiInputEvent> TakeUiEvents();

    int connectedPads() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace vd
