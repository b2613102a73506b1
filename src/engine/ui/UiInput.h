#pragma once
// What the platform hands the UI each frame: the window's size and safe area, and the input
// events since the last frame, in the order they happened. The desktop app fills it from SDL
// (mouse, every finger, wheel, keys and gamepad buttons mapped to navigation, text input and
// IME editing); the headless app from an --input script (UiScript). UiSystem::Feed consumes
// it before the frame runs, so the components' Update sees this frame's clicks.
//
// Positions are window pixels (the drawable's physical pixels), origin at the top left, y down,
// the same space as UiDrawList.
//
// What the UI answers back for the platform (UiSystem::textInput()): whether a text field
// wants text, and where its caret is, so the desktop can start SDL text input and place the
// IME candidate window.

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/ui/UiDrawList.h"

namespace vd {

// The mouse is one pointer; each finger on a touch screen is its own, numbered by the platform
// from kFirstFingerId up (a finger keeps its id from down to up; ids may be reused afterwards).
inline constexpr int kMousePointerId = -1;
inline constexpr int kFirstFingerId = 0;

enum class UiPointerPhase : std::uint8_t {
    Down = 0,    // a press (left mouse button, or a finger touching)
    Move = 1,    // moved, pressed or not (a mouse hovers; a finger moves only while down)
    Up = 2,      // released
    Cancel = 3,  // the system took the pointer away (treated as an up that clicks nothing)
};

struct UiPointerEvent {
    int pointerId = kMousePointerId;
    UiPointerPhase phase = UiPointerPhase::Move;
    glm::vec2 position{0.0f};  // window pixels, y down
};

// A mouse wheel (or two-finger scroll) over the pointer's position.
struct UiWheelEvent {
    glm::vec2 position{0.0f};  // window pixels, y down: where the mouse is
    glm::vec2 delta{0.0f};     // notches; +x right, +y away from the user (content moves down)
};

// Focus navigation: arrow keys, the d-pad and the left stick's pushes, Enter / gamepad A,
// Escape / the device's back key (Back), the gamepad's B (Cancel: the same to a focused element,
// but unused it presses the cancel key, not the back key). Next and Previous are Tab and Shift+Tab.
enum class UiNavigation : std::uint8_t {
    Up = 0,
    Down = 1,
    Left = 2,
    Right = 3,
    Submit = 4,
    Back = 5,
    Next = 6,
    Previous = 7,
    Cancel = 8,
};

struct UiNavigationEvent {
    UiNavigation action = UiNavigation::Submit;
};

// Text the user typed or an IME committed (UTF-8), for the focused text field.
struct UiTextEvent {
    std::string text;
};

// Text an IME is still composing (UTF-8), shown at the caret until it is committed (a
// UiTextEvent follows) or cleared (an empty composition).
struct UiEditingEvent {
    std::string composition;
    int cursor = 0;  // in code points, within the composition
};

// Editing keys for the focused text field.
enum class UiEditKey : std::uint8_t {
    Backspace = 0,
    Delete = 1,
    CaretLeft = 2,
    CaretRight = 3,
    Home = 4,
    End = 5,
};

struct UiEditKeyEvent {
    UiEditKey key = UiEditKey::Backspace;
};

// A key or a gamepad button went down, whatever it does (a move, a swing): the player works the
// keys or the pad, so the selected element shows its focus ring from now on.
struct UiKeyPressEvent {};

using UiInputEvent = std::variant<UiPointerEvent, UiWheelEvent, UiNavigationEvent, UiTextEvent, UiEditingEvent,
                                  UiEditKeyEvent, UiKeyPressEvent>;

// Everything the platform feeds for one frame.
struct UiFrameInput {
    glm::ivec2 screenSize{1920, 1080};  // window pixels (drawable size)
    // The part of the window nothing covers (notch, rounded corners, home bar), window pixels
    // y down. Empty (min == max): the whole window.
    UiPixelRect safeArea;
    std::vector<UiInputEvent> events;
};

// What the UI asks of the platform after a frame.
struct UiTextInputRequest {
    bool active = false;  // a text field has focus: start text input (and the IME)
    UiPixelRect caret;    // where the caret is, for the IME candidate window
};

}  // namespace vd
