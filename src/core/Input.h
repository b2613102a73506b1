#pragma once
// Player input as the game reads it: the on-screen joystick's two axes, the buttons, and the
// device's back key. The desktop app feeds it from keyboard, mouse, touch and gamepad; the
// headless app from an autopilot or a script.

#include <string>

namespace vd {

class Input {
public:
    // The joystick's axes, each -1..1 (x right, y up on screen).
    static float Horizontal();
    static float Vertical();
    static void SetAxes(float horizontal, float vertical);

    // The arena screen's buttons.
    enum class Button : int { Attack = 0, Ability1 = 1, Ability2 = 2, Ability3 = 3 };
    static constexpr int kButtonCount = 4;
    // True during the frame the button went down.
    static bool ButtonDown(Button button);
    static void PressButton(Button button);

    // The back key (Escape): true during the frame it went down.
    static bool BackKeyDown();
    static void PressBackKey();

    // The gamepad's B when no focused element took it: back in the menus, but in the arena B
    // casts, so the arena's own back (its in-match menu) answers only the back key.
    static bool CancelKeyDown();
    static void PressCancelKey();

    // Key capture (the settings' rebinding): while the game asks for one, the platform hands
    // the physical name of every key that goes down ("W", "Left Shift", "Escape") here instead
    // of to the menus and the arena. The game takes them in its next frame.
    static void SetKeyCapture(bool on);
    static bool KeyCaptureOn();
    static void CaptureKey(const std::string& name);  // the platform's side; ignored while off
    // The first key captured since the last take, or empty; clears it.
    static std::string TakeCapturedKey();

    // Called by the frame loop at the end of each frame: clears the one-frame flags.
    static void EndFrame();
};

}  // namespace vd
