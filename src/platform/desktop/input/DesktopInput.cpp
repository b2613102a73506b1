/*
 * Turns SDL events into two outputs: game input sent straight to the static Input calls, and a
 * queue of UI events that waits for TakeUiEvents. Handle takes one event at a time and either
 * forwards it at once or records held state such as stick positions; EndOfEvents then merges that
 * state with the keyboard into one movement vector, so it belongs after the batch of Handle calls.
 * Gamepads and unmapped joysticks live in two maps keyed by SDL instance id, and button, axis and
 * hat events from an id not in the matching map are dropped. The text input flag, set through
 * SetTextInput, changes what keys and clicks do.
 */
#include "platform/desktop/input/DesktopInput.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "core/Input.h"
#include "core/InputBindings.h"
#include "core/Log.h"

namespace vd {
namespace {

constexpr const char* kControllerDbFile = "gamecontrollerdb.txt";
using Action = InputBindings::Action;

// The move actions and Back give nullopt: moves are polled as held keys in KeyboardAxes, and Key
// sends Back down its own path.
std::optional<Input::Button> ButtonOf(Action action) {
    switch (action) {
        case Action::Attack: return Input::Button::Attack;
        case Action::Ability1: return Input::Button::Ability1;
        case Action::Ability2: return Input::Button::Ability2;
        case Action::Ability3: return Input::Button::Ability3;
        default: return std::nullopt;
    }
}

// These keys are fixed and ignore the player's bindings, so one key press can both navigate here
// and trigger the action it is bound to in Key.
std::optional<UiNavigation> NavigationOfKey(SDL_Scancode key, bool shift) {
    switch (key) {
        case SDL_SCANCODE_UP: return UiNavigation::Up;
        case SDL_SCANCODE_DOWN: return UiNavigation::Down;
        case SDL_SCANCODE_LEFT: return UiNavigation::Left;
        case SDL_SCANCODE_RIGHT: return UiNavigation::Right;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER: return UiNavigation::Submit;
        case SDL_SCANCODE_TAB: return shift ? UiNavigation::Previous : UiNavigation::Next;
        default: return std::nullopt;
    }
}

// Left and Right are also in NavigationOfKey. Key asks this table first while text input is on, so
// there they move the caret and not the focus.
std::optional<UiEditKey> EditKeyOf(SDL_Scancode key) {
    switch (key) {
        case SDL_SCANCODE_BACKSPACE: return UiEditKey::Backspace;
        case SDL_SCANCODE_DELETE: return UiEditKey::Delete;
        case SDL_SCANCODE_LEFT: return UiEditKey::CaretLeft;
        case SDL_SCANCODE_RIGHT: return UiEditKey::CaretRight;
        case SDL_SCANCODE_HOME: return UiEditKey::Home;
        case SDL_SCANCODE_END: return UiEditKey::End;
        default: return std::nullopt;
    }
}

// A Sint16 reaches -32768 but only 32767 the other way, so the clamp keeps a raw value beyond
// kRawAxisMax from giving more than a full push.
float StickValue(Sint16 raw) {
    const float v = std::clamp(static_cast<float>(raw) / static_cast<float>(DesktopInput::kRawAxisMax), -1.0f, 1.0f);
    return v;
}

// The stick's axes with a radial dead zone, rescaled so its edge reads 0 (y up).
glm::vec2 DeadZoned(glm::vec2 v) {
    const float length = std::sqrt(v.x * v.x + v.y * v.y);
    // Measuring the length and not each axis makes the dead zone a circle. Returning here for a
    // centred stick also keeps a zero length out of the division below.
    if (length < DesktopInput::kStickDeadZone) return {0.0f, 0.0f};
    // Were the dead zone 0.2, a push of 0.6 would give (0.6 - 0.2) / 0.8 = 0.5. The cap at 1
    // matters in the corners, where both axes near 1 give a length of about 1.4.
    const float scaled = std::min((length - DesktopInput::kStickDeadZone) / (1.0f - DesktopInput::kStickDeadZone), 1.0f);
    return v / length * scaled;
}

// The larger component picks the direction and a tie goes to the vertical, so a push of (1, 1)
// reads as Up. Expects y up, as the callers store it.
std::optional<UiNavigation> NavigationOfPush(glm::vec2 v) {
    if (std::max(std::abs(v.x), std::abs(v.y)) < DesktopInput::kStickNavigateAt) return std::nullopt;
    if (std::abs(v.x) > std::abs(v.y)) return v.x > 0 ? UiNavigation::Right : UiNavigation::Left;
    return v.y > 0 ? UiNavigation::Up : UiNavigation::Down;
}

}  // namespace

struct DesktopInput::Impl {
    // The handles in both maps are owned here: Open adds them, and Close or the destructor gives
    // them back to SDL.
    std::map<SDL_JoystickID, SDL_GameController*> pads;
    std::map<SDL_JoystickID, SDL_Joystick*> rawSticks;  // joysticks without a mapping
    std::map<SDL_FingerID, int> fingers;                // SDL finger -> pointer id
    std::vector<UiInputEvent> events;
    // Kept without the dead zone, which EndOfEvents applies when it reads the stick. There is one
    // value for all pads, so the latest axis event wins.
    glm::vec2 padStick{0.0f};   // y up
    glm::vec2 padDpad{0.0f};
    glm::vec2 rawStick{0.0f};
    glm::vec2 rawHat{0.0f};
    // The vector last passed to Input::SetAxes, which EndOfEvents compares against. It starts at
    // zero, so nothing is sent until a direction is first pushed.
    glm::vec2 lastAxes{0.0f};
    std::optional<UiNavigation> stickPush;  // the navigation the stick is held in
    bool textInput = false;
    bool ignoreMouse = false;

    void Navigate(UiNavigation n) { events.emplace_back(UiNavigationEvent{n}); }
    // Reports the press twice, once to the game's input and once to the UI queue. Both the bound
    // keys and the pad's buttons come through here.
    void Back() {
        Input::PressBackKey();
        Navigate(UiNavigation::Back);
    }

    // Takes SDL's device index, which is just a position in the current device list. Later events
    // carry the instance id instead, and that is read from the opened handle, so the device must
    // be opened before duplicates can be detected.
    void Open(int deviceIndex) {
        if (SDL_IsGameController(deviceIndex)) {
            SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
            if (!pad) return;
            const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
            // The same device can arrive several times: from the loop in LoadControllerMappings,
            // and as both a joystick and a controller event. SDL counts opens of one device, so
            // closing here drops just the extra reference and the stored handle stays valid.
            if (pads.count(id)) {
                SDL_GameControllerClose(pad);
                return;
            }
            pads[id] = pad;
            const char* name = SDL_GameControllerName(pad);
            Log::Info("input", std::string("gamepad connected: ") + (name ? name : "unnamed"));
            return;
        }
        SDL_Joystick* stick = SDL_JoystickOpen(deviceIndex);
        if (!stick) return;
        const SDL_JoystickID id = SDL_JoystickInstanceID(stick);
        if (rawSticks.count(id) || pads.count(id)) {
            SDL_JoystickClose(stick);
            return;
        }
        rawSticks[id] = stick;
        const char* name = SDL_JoystickName(stick);
        Log::Info("input", std::string("joystick without a mapping connected (moves and attacks only): ") +
                               (name ? name : "unnamed"));
    }

    // Both kinds of removal event lead here, so a second call for the same id finds nothing and
    // does nothing. The stored directions are zeroed because a device unplugged while pushed sends
    // no release, and the fighter would keep walking.
    void Close(SDL_JoystickID id) {
        if (auto it = pads.find(id); it != pads.end()) {
            SDL_GameControllerClose(it->second);
            pads.erase(it);
            padStick = padDpad = {0.0f, 0.0f};
            Log::Info("input", "gamepad disconnected");
        }
        if (auto it = rawSticks.find(id); it != rawSticks.end()) {
            SDL_JoystickClose(it->second);
            rawSticks.erase(it);
            rawStick = rawHat = {0.0f, 0.0f};
        }
    }

    // A button with a meaning in both the arena and the menus sends both, whichever is showing.
    // The d-pad also records its held direction for EndOfEvents, while its navigation goes out
    // once per press.
    void PadButton(SDL_GameControllerButton button) {
        switch (button) {
            case SDL_CONTROLLER_BUTTON_A:
                Input::PressButton(Input::Button::Attack);
                Navigate(UiNavigation::Submit);
                break;
            case SDL_CONTROLLER_BUTTON_B:  // casts the third ability in the arena, goes back in the menus
                Input::PressButton(Input::Button::Ability3);
                Input::PressCancelKey();
                Navigate(UiNavigation::Cancel);
                break;
            case SDL_CONTROLLER_BUTTON_BACK:
            case SDL_CONTROLLER_BUTTON_START:
                Back();
                break;
            case SDL_CONTROLLER_BUTTON_X: Input::PressButton(Input::Button::Ability1); break;
            case SDL_CONTROLLER_BUTTON_Y: Input::PressButton(Input::Button::Ability2); break;
            case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: Navigate(UiNavigation::Previous); break;
            case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
                Input::PressButton(Input::Button::Ability3);
                Navigate(UiNavigation::Next);
                break;
            case SDL_CONTROLLER_BUTTON_DPAD_UP: padDpad.y = 1.0f; Navigate(UiNavigation::Up); break;
            case SDL_CONTROLLER_BUTTON_DPAD_DOWN: padDpad.y = -1.0f; Navigate(UiNavigation::Down); break;
            case SDL_CONTROLLER_BUTTON_DPAD_LEFT: padDpad.x = -1.0f; Navigate(UiNavigation::Left); break;
            case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: padDpad.x = 1.0f; Navigate(UiNavigation::Right); break;
            default: break;
        }
    }

    // Just the d-pad has held state to undo; the other buttons act on the press alone.
    void PadButtonUp(SDL_GameControllerButton button) {
        switch (button) {
            case SDL_CONTROLLER_BUTTON_DPAD_UP:
            case SDL_CONTROLLER_BUTTON_DPAD_DOWN: padDpad.y = 0.0f; break;
            case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: padDpad.x = 0.0f; break;
            default: break;
        }
    }

    // The stick navigates once per push past the threshold, not every frame it is held.
    void StickMoved(glm::vec2 v) {
        const auto push = NavigationOfPush(v);
        // Rolling from Right to Up without passing the centre navigates again, since the direction
        // differs from the stored one.
        if (push && push != stickPush) Navigate(*push);
        // Storing nullopt when the stick falls back below the threshold lets the next push in the
        // same direction count as new.
        stickPush = push;
    }

    // The order of the checks is the priority: text editing, then key capture, then the repeat
    // filter, and last navigation and bindings. Each of the first three can end the handling of
    // the key.
    void Key(const SDL_KeyboardEvent& k) {
        const SDL_Scancode code = k.keysym.scancode;
        if (textInput) {
            // Comes before the repeat filter, so a held Backspace keeps deleting. Keys outside the
            // edit table fall through, so Tab and Enter still navigate out of a text field.
            if (auto edit = EditKeyOf(code)) {
                events.emplace_back(UiEditKeyEvent{*edit});
                return;
            }
        }
        // A rebinding waits for a key: it takes this one, nothing else sees it.
        if (Input::KeyCaptureOn()) {
            // Repeats are swallowed without being captured, so a key still held down from before
            // the capture began is not taken as the new binding.
            if (!k.repeat) Input::CaptureKey(SDL_GetScancodeName(code));
            return;
        }
        // Tab and Shift+Tab pass this filter as well, since they map to a navigation other than
        // Submit. A held Enter does not submit again and again.
        if (k.repeat) {
            // Held arrows keep moving the focus; nothing else repeats.
            if (auto n = NavigationOfKey(code, (k.keysym.mod & KMOD_SHIFT) != 0); n && n != UiNavigation::Submit) Navigate(*n);
            return;
        }
        if (auto n = NavigationOfKey(code, (k.keysym.mod & KMOD_SHIFT) != 0)) Navigate(*n);
        const InputBindings& bindings = InputBindings::Instance();
        const char* name = SDL_GetScancodeName(code);
        // Bindings are stored as SDL scancode names, the same form CaptureKey receives. The loop
        // goes on after a match, so a key bound to two actions triggers both.
        for (int a = 0; a < InputBindings::kActionCount; ++a) {
            const auto action = static_cast<Action>(a);
            const auto& keys = bindings.Keys(action);
            if (std::find(keys.begin(), keys.end(), name) == keys.end()) continue;
            if (action == Action::Back) Back();
            // Typing into a field does not swing the sword.
            if (auto button = ButtonOf(action); button && !textInput) Input::PressButton(*button);
        }
    }

    // Polls the state of the keys and does not track events. Opposite keys cancel out (1 - 1 = 0),
    // and Right with Up gives (1, 1), which EndOfEvents shortens to unit length.
    glm::vec2 KeyboardAxes() const {
        const Uint8* state = SDL_GetKeyboardState(nullptr);
        auto held = [&](Action a) {
            for (const std::string& name : InputBindings::Instance().Keys(a)) {
                const SDL_Scancode code = SDL_GetScancodeFromName(name.c_str());
                // A name SDL does not recognise gives SDL_SCANCODE_UNKNOWN and is skipped, so the
                // action's other keys still work.
                if (code != SDL_SCANCODE_UNKNOWN && state[code]) return true;
            }
            return false;
        };
        if (textInput) return {0.0f, 0.0f};
        return {static_cast<float>(held(Action::MoveRight)) - static_cast<float>(held(Action::MoveLeft)),
                static_cast<float>(held(Action::MoveUp)) - static_cast<float>(held(Action::MoveDown))};
    }

    // Gives a finger a small pointer id that stays the same from down to up. A negative result
    // marks a move or release without a known start.
    int FingerPointer(SDL_FingerID finger, bool down) {
        if (auto it = fingers.find(finger); it != fingers.end()) return it->second;
        if (!down) return -2;  // a finger we never saw go down
        // Takes the lowest free id: with two fingers down on the first two ids, lifting the first
        // one lets the next touch reuse its id.
        int id = kFirstFingerId;
        while (std::any_of(fingers.begin(), fingers.end(), [id](const auto& f) { return f.second == id; })) ++id;
        fingers[finger] = id;
        return id;
    }
};

DesktopInput::DesktopInput() : impl_(std::make_unique<Impl>()) {
    // Touches come as finger events only; mouse events come from the mouse only.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // SDL starts with text input on; it runs only while a text field has focus, so the IME
    // never takes the keys that move the fighter.
    SDL_StopTextInput();
    // A failure here is only logged, and keyboard, mouse and touch go on without gamepads.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        Log::Warn("input", std::string("gamepads are unavailable: ") + SDL_GetError());
    }
}

DesktopInput::~DesktopInput() {
    for (auto& [id, pad] : impl_->pads) SDL_GameControllerClose(pad);
    for (auto& [id, stick] : impl_->rawSticks) SDL_JoystickClose(stick);
}

// Mappings are added before the devices are opened because Open asks SDL whether a device has one,
// and that decides between full gamepad and raw joystick. A missing file or empty folder just
// skips the first step.
void DesktopInput::LoadControllerMappings(const std::filesystem::path& folder) {
    std::error_code ec;
    const auto file = folder / kControllerDbFile;
    if (!folder.empty() && std::filesystem::is_regular_file(file, ec)) {
        const int added = SDL_GameControllerAddMappingsFromFile(file.c_str());
        if (added < 0) {
            Log::Warn("input", file.string() + " could not be read: " + SDL_GetError());
        } else {
            Log::Info("input", "gamepad mappings from " + file.string() + ": " + std::to_string(added));
        }
    }
    for (int i = 0; i < SDL_NumJoysticks(); ++i) impl_->Open(i);
}

// `scale` turns the mouse's window coordinates into drawable pixels, while `drawable` does the
// same for fingers, which SDL reports as fractions of the window. UI pointer events thus share one
// pixel space.
void DesktopInput::Handle(const SDL_Event& e, glm::vec2 scale, glm::ivec2 drawable) {
    Impl& m = *impl_;
    switch (e.type) {
        case SDL_KEYDOWN:
            if (!e.key.repeat) m.events.emplace_back(UiKeyPressEvent{});  // the player is on the keys
            m.Key(e.key);
            break;
        case SDL_TEXTINPUT:
            m.events.emplace_back(UiTextEvent{e.text.text});
            break;
        case SDL_TEXTEDITING:
            m.events.emplace_back(UiEditingEvent{e.edit.text, e.edit.start});
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || m.ignoreMouse) break;
            m.events.emplace_back(UiPointerEvent{kMousePointerId, UiPointerPhase::Move,
                                                 glm::vec2(e.motion.x, e.motion.y) * scale});
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || m.ignoreMouse) break;
            // The left button also swings, like the attack button on a touch screen.
            if (e.type == SDL_MOUSEBUTTONDOWN && !m.textInput) Input::PressButton(Input::Button::Attack);
            m.events.emplace_back(UiPointerEvent{kMousePointerId,
                                                 e.type == SDL_MOUSEBUTTONDOWN ? UiPointerPhase::Down : UiPointerPhase::Up,
                                                 glm::vec2(e.button.x, e.button.y) * scale});
            break;
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID || m.ignoreMouse) break;
            int x = 0, y = 0;
            SDL_GetMouseState(&x, &y);
            // With flipped (natural) scrolling SDL reports the opposite sign, so this turns it
            // back and the UI sees one convention.
            const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            m.events.emplace_back(UiWheelEvent{glm::vec2(x, y) * scale,
                                               glm::vec2(e.wheel.preciseX, e.wheel.preciseY) * flip});
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const bool down = e.type == SDL_FINGERDOWN;
            const int id = m.FingerPointer(e.tfinger.fingerId, down);
            if (id < kFirstFingerId) break;
            // On a drawable 1920 pixels wide, a touch at x = 0.5 lands at pixel 960.
            const glm::vec2 at{e.tfinger.x * static_cast<float>(drawable.x), e.tfinger.y * static_cast<float>(drawable.y)};
            const UiPointerPhase phase = down ? UiPointerPhase::Down
                                         : e.type == SDL_FINGERUP ? UiPointerPhase::Up
                                                                  : UiPointerPhase::Move;
            m.events.emplace_back(UiPointerEvent{id, phase, at});
            // Erased after the Up event is queued, so that event still carries the finger's id;
            // from then on the id is free for another touch.
            if (e.type == SDL_FINGERUP) m.fingers.erase(e.tfinger.fingerId);
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_JOYDEVICEADDED:
            // In an added event `which` is a device index, as Open expects. In the removed events
            // below it is the instance id, as Close expects.
            m.Open(e.type == SDL_CONTROLLERDEVICEADDED ? e.cdevice.which : e.jdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            m.Close(e.cdevice.which);
            break;
        case SDL_JOYDEVICEREMOVED:
            m.Close(e.jdevice.which);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
            if (!m.pads.count(e.cbutton.which)) break;
            m.events.emplace_back(UiKeyPressEvent{});  // the player is on the pad
            m.PadButton(static_cast<SDL_GameControllerButton>(e.cbutton.button));
            break;
        case SDL_CONTROLLERBUTTONUP:
            if (m.pads.count(e.cbutton.which)) m.PadButtonUp(static_cast<SDL_GameControllerButton>(e.cbutton.button));
            break;
        case SDL_CONTROLLERAXISMOTION:
            if (!m.pads.count(e.caxis.which)) break;
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) m.padStick.x = StickValue(e.caxis.value);
            // SDL's stick axes grow downwards, so the sign is turned to match the y-up convention
            // of the stored vectors.
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) m.padStick.y = -StickValue(e.caxis.value);
            m.StickMoved(m.padStick);
            break;
        case SDL_JOYAXISMOTION:
            // A mapped gamepad also sends plain joystick events. Accepting just the ids in
            // rawSticks keeps its input from being counted twice.
            if (!m.rawSticks.count(e.jaxis.which)) break;
            if (e.jaxis.axis == 0) m.rawStick.x = StickValue(e.jaxis.value);
            if (e.jaxis.axis == 1) m.rawStick.y = -StickValue(e.jaxis.value);
            m.StickMoved(m.rawStick);
            break;
        case SDL_JOYHATMOTION:
            if (!m.rawSticks.count(e.jhat.which)) break;
            // A hat sets two bits on a diagonal, so right and up together give (1, 1).
            m.rawHat = {static_cast<float>((e.jhat.value & SDL_HAT_RIGHT) != 0) - static_cast<float>((e.jhat.value & SDL_HAT_LEFT) != 0),
                        static_cast<float>((e.jhat.value & SDL_HAT_UP) != 0) - static_cast<float>((e.jhat.value & SDL_HAT_DOWN) != 0)};
            m.StickMoved(m.rawHat);
            break;
        case SDL_JOYBUTTONDOWN:
            if (!m.rawSticks.count(e.jbutton.which)) break;
            m.events.emplace_back(UiKeyPressEvent{});
            // Without a mapping the button's meaning is unknown: the first attacks (and submits),
            // the next three cast the abilities.
            switch (e.jbutton.button) {
                case 0:
                    Input::PressButton(Input::Button::Attack);
                    m.Navigate(UiNavigation::Submit);
                    break;
                case 1: Input::PressButton(Input::Button::Ability1); break;
                case 2: Input::PressButton(Input::Button::Ability2); break;
                case 3: Input::PressButton(Input::Button::Ability3); break;
                default: break;
            }
            break;
        default:
            break;
    }
}

// Reads the keyboard and the stored stick state once the events are in, so several axis events in
// one batch lead to at most one SetAxes call.
void DesktopInput::EndOfEvents() {
    Impl& m = *impl_;
    // The first source that is pushed wins: keys, then the pad's stick and d-pad, then a raw joystick.
    glm::vec2 axes = m.KeyboardAxes();
    // Sources are not mixed: with Right held on the keyboard, an upward stick adds nothing. The
    // dead zone matters for this order too, because a resting stick must read exactly zero to let
    // the later sources through.
    for (glm::vec2 source : {DeadZoned(m.padStick), m.padDpad, DeadZoned(m.rawStick), m.rawHat}) {
        if (axes != glm::vec2(0.0f)) break;
        axes = source;
    }
    const float length = std::sqrt(axes.x * axes.x + axes.y * axes.y);
    // Shortens (1, 1) to about (0.71, 0.71), so diagonals are no faster than straight moves, while
    // a half push keeps its smaller length.
    if (length > 1.0f) axes /= length;
    // Set only on a change, so the on-screen stick can set the axes too.
    if (axes != m.lastAxes) {
        // Letting go counts as a change as well, so one final (0, 0) is sent and stops the
        // movement.
        m.lastAxes = axes;
        Input::SetAxes(axes.x, axes.y);
    }
}

// Can be called repeatedly with the same request: the caret rectangle is refreshed each time, but
// SDL's text input is started or stopped only when the active state changes.
void DesktopInput::SetTextInput(const UiTextInputRequest& request, glm::vec2 pixelsToWindow) {
    Impl& m = *impl_;
    if (request.active) {
        // Converts from drawable pixels to window units, the opposite way to Handle's `scale`,
        // since SDL places the IME in window coordinates. A thin caret could truncate to 0 (0.4
        // becomes 0), so each side is at least 1.
        SDL_Rect caret{static_cast<int>(request.caret.min.x * pixelsToWindow.x),
                       static_cast<int>(request.caret.min.y * pixelsToWindow.y),
                       std::max(1, static_cast<int>(request.caret.width() * pixelsToWindow.x)),
                       std::max(1, static_cast<int>(request.caret.height() * pixelsToWindow.y))};
        SDL_SetTextInputRect(&caret);
        if (!m.textInput) SDL_StartTextInput();
    } else if (m.textInput) {
        SDL_StopTextInput();
    }
    m.textInput = request.active;
}

// While set, Handle drops mouse moves, left clicks and wheel events before they reach the queue,
// and a click no longer attacks either. Touch is unaffected.
void DesktopInput::IgnoreMouse(bool ignore) { impl_->ignoreMouse = ignore; }

// Swapping hands over the queue in arrival order and leaves it empty, so each event is delivered
// once.
std::vector<UiInputEvent> DesktopInput::TakeUiEvents() {
    std::vector<UiInputEvent> out;
    out.swap(impl_->events);
    return out;
}

int DesktopInput::connectedPads() const { return static_cast<int>(impl_->pads.size() + impl_->rawSticks.size()); }

}  // namespace vd
