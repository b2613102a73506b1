#include "core/Input.h"

namespace vd {
namespace {
struct InputState {
    float horizontal = 0.0f;
    float vertical = 0.0f;
    bool backDown = false;  // set by the platform before the frame, cleared after it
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
void Input::EndFrame() { S().backDown = false; }

}  // namespace vd
