/*
 * Keeps the player's input in one static state that the platform side writes and the game reads.
 * Axes hold their last value until SetAxes changes them, while presses last until EndFrame.
 * Presses must therefore be recorded before the game reads them in a frame, and EndFrame must run
 * after the last reader.
 */
#include "core/Input.h"

#include <array>
#include <cstddef>

namespace vd {
namespace {
struct InputState {
    float horizontal = 0.0f;
    float vertical = 0.0f;
    bool backDown = false;  // set by the platform before the frame, cleared after it
    bool cancelDown = false;  // the same, for the gamepad's B
    std::array<bool, Input::kButtonCount> buttonsDown{};  // the same, per arena button
    bool capturing = false;
    std::string captured;  // the first key captured and not taken yet
};
InputState& S() {
    static InputState s;
    return s;
}
}  // namespace

float Input::Horizontal() { return S().horizontal; }
float Input::Vertical() { return S().vertical; }
void Input::SetAxes(float horizontal, float vertical) {
    S().horizontal = horizontal;
    S().vertical = vertical;
}
bool Input::BackKeyDown() { return S().backDown; }
void Input::PressBackKey() { S().backDown = true; }
bool Input::CancelKeyDown() { return S().cancelDown; }
void Input::PressCancelKey() { S().cancelDown = true; }
bool Input::ButtonDown(Button button) {
    const int index = static_cast<int>(button);
    // The range test guards the array index, so a Button cast from an unknown number reads as not
    // pressed.
    return index >= 0 && index < kButtonCount && S().buttonsDown[static_cast<std::size_t>(index)];
}
void Input::PressButton(Button button) {
    const int index = static_cast<int>(button);
    if (index >= 0 && index < kButtonCount) S().buttonsDown[static_cast<std::size_t>(index)] = true;
}
void Input::SetKeyCapture(bool on) {
    S().capturing = on;
    // Cleared when switching on as well as off, so that a key left from an earlier capture is not
    // taken for the new one.
    S().captured.clear();
}
bool Input::KeyCaptureOn() { return S().capturing; }
void Input::CaptureKey(const std::string& name) {
    // The first key wins; later ones are dropped until TakeCapturedKey empties the slot.
    if (S().capturing && S().captured.empty()) S().captured = name;
}
std::string Input::TakeCapturedKey() {
    std::string key;
    // The swap hands the key over and empties the slot in one step; capture itself stays on.
    key.swap(S().captured);
    return key;
}
void Input::EndFrame() {
    // The axes and the captured key are left alone: the key has to survive until the game takes it
    // in a later frame.
    S().backDown = false;
    S().cancelDown = false;
    S().buttonsDown.fill(false);
}

}  // namespace vd
