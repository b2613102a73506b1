#pragma once
// Player input as the game reads it: the on-screen joystick's two axes, the buttons, and the
// device's back key. The desktop app feeds it from keyboard, mouse, touch and gamepad; the
// headless app from an autopilot or a script.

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

    // Called by the frame loop at the end of each frame: clears the one-frame flags.
    static void EndFrame();
};

}  // namespace vd
