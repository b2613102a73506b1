/*
 * Turns each scripted step into SDL input. Finger, key and text steps are built as SDL events and
 * pushed straight onto the queue, while pad and stick steps change the state of a virtual
 * joystick, which SDL turns into events when it next polls the device. The constructor attaches
 * that joystick and the destructor removes it. If it could not be opened, pad and stick steps do
 * nothing and the other steps still work.
 */
#include "platform/desktop/input/SdlScriptSink.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/Log.h"

namespace vd {
namespace {

constexpr SDL_TouchID kScriptTouchDevice = 1;  // the touch screen the script's fingers are on
constexpr float kAxisRange = 32767.0f;

// SDL copies the event into its queue, so callers can pass a local. Only a negative result is a
// failure; 0 means an event filter dropped it, which is not logged.
void Push(SDL_Event& e) {
    e.common.timestamp = SDL_GetTicks();
    if (SDL_PushEvent(&e) < 0) Log::Warn("input", std::string("a scripted event was not queued: ") + SDL_GetError());
}

// Names must match the table exactly, including case: "DPadUp" is found, "dpadup" gives
// SDL_CONTROLLER_BUTTON_INVALID.
SDL_GameControllerButton PadButtonOf(const std::string& name) {
    struct Entry {
        const char* name;
        SDL_GameControllerButton button;
    };
    static constexpr Entry kButtons[] = {
        {"A", SDL_CONTROLLER_BUTTON_A},
        {"B", SDL_CONTROLLER_BUTTON_B},
        {"X", SDL_CONTROLLER_BUTTON_X},
        {"Y", SDL_CONTROLLER_BUTTON_Y},
        {"Back", SDL_CONTROLLER_BUTTON_BACK},
        {"Start", SDL_CONTROLLER_BUTTON_START},
        {"DPadUp", SDL_CONTROLLER_BUTTON_DPAD_UP},
        {"DPadDown", SDL_CONTROLLER_BUTTON_DPAD_DOWN},
        {"DPadLeft", SDL_CONTROLLER_BUTTON_DPAD_LEFT},
        {"DPadRight", SDL_CONTROLLER_BUTTON_DPAD_RIGHT},
        {"LeftShoulder", SDL_CONTROLLER_BUTTON_LEFTSHOULDER},
        {"RightShoulder", SDL_CONTROLLER_BUTTON_RIGHTSHOULDER},
    };
    for (const Entry& e : kButtons) {
        if (name == e.name) return e.button;
    }
    return SDL_CONTROLLER_BUTTON_INVALID;
}

}  // namespace

SdlScriptSink::SdlScriptSink(glm::ivec2 drawable) : drawable_(drawable) {
    // SDL drops a pad's events while the window has no focus; a script plays whatever window
    // has it (another program's window may take it meanwhile).
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    // The axis and button counts cover SDL's whole controller enums, so their values serve
    // directly as raw indices in PressPadButton and Stick. There are no hats: the d-pad is four
    // buttons.
    device_ = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                        SDL_CONTROLLER_BUTTON_MAX, 0);
    if (device_ >= 0) pad_ = SDL_JoystickOpen(device_);
    if (!pad_) Log::Warn("input", std::string("no virtual gamepad for the script's pad steps: ") + SDL_GetError());
}

// The handle is closed before its device is detached; each step is skipped if the constructor did
// not get that far.
SdlScriptSink::~SdlScriptSink() {
    if (pad_) SDL_JoystickClose(pad_);
    if (device_ >= 0) SDL_JoystickDetachVirtual(device_);
}

void SdlScriptSink::Pointer(const UiPointerEvent& p) {
    SDL_Event e{};
    // Any phase other than Down or Move lifts the finger.
    e.type = p.phase == UiPointerPhase::Down ? SDL_FINGERDOWN
             : p.phase == UiPointerPhase::Move ? SDL_FINGERMOTION
                                               : SDL_FINGERUP;
    e.tfinger.touchId = kScriptTouchDevice;
    e.tfinger.fingerId = p.pointerId;
    // Pixels become fractions of the drawable: x = 480 on a 1920 wide drawable gives 0.25. The
    // lower bound of 1 avoids dividing by zero when the size is 0.
    e.tfinger.x = p.position.x / static_cast<float>(std::max(drawable_.x, 1));
    e.tfinger.y = p.position.y / static_cast<float>(std::max(drawable_.y, 1));
    e.tfinger.pressure = p.phase == UiPointerPhase::Up ? 0.0f : 1.0f;
    Push(e);
}

void SdlScriptSink::Key(const std::string& name) {
    const SDL_Scancode code = SDL_GetScancodeFromName(name.c_str());
    if (code == SDL_SCANCODE_UNKNOWN) {
        Log::Warn("input", "the script names a key SDL does not know: " + name);
        return;
    }
    // One step queues the press and its release together, so a script cannot hold a key down.
    for (Uint32 type : {static_cast<Uint32>(SDL_KEYDOWN), static_cast<Uint32>(SDL_KEYUP)}) {
        SDL_Event e{};
        e.type = type;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.scancode = code;
        // The key symbol follows the current keyboard layout, while the scancode stays the one
        // named.
        e.key.keysym.sym = SDL_GetKeyFromScancode(code);
        e.key.windowID = 0;
        Push(e);
    }
}

void SdlScriptSink::PressPadButton(int button) {
    if (!pad_) return;
    // Down now, up on SDL's next look at the pad: both reach the next frame's events.
    SDL_JoystickSetVirtualButton(pad_, button, SDL_PRESSED);
    // This poll makes SDL see the button down. Without it the release below would overwrite the
    // press before SDL looked, and no event would come.
    SDL_JoystickUpdate();
    SDL_JoystickSetVirtualButton(pad_, button, SDL_RELEASED);
}

void SdlScriptSink::Pad(const std::string& button) {
    const SDL_GameControllerButton b = PadButtonOf(button);
    if (b == SDL_CONTROLLER_BUTTON_INVALID) {
        Log::Warn("input", "the script names an unknown gamepad button: " + button);
        return;
    }
    PressPadButton(b);
}

void SdlScriptSink::Text(const std::string& utf8) {
    // SDL's text event holds a few bytes: whole characters at a time.
    constexpr std::size_t kCapacity = sizeof(SDL_TextInputEvent::text) - 1;
    std::size_t i = 0;
    while (i < utf8.size()) {
        // The cut moves back while it would land on a UTF-8 continuation byte. With a 31-byte
        // capacity, eleven 3-byte characters (33 bytes) first cut at 31, inside the last one, then
        // back up to 30, giving events of 30 and 3 bytes. The zeroed event supplies the
        // terminator.
        std::size_t end = std::min(i + kCapacity, utf8.size());
        while (end > i && end < utf8.size() && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80) --end;
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        std::memcpy(e.text.text, utf8.data() + i, end - i);
        Push(e);
        i = end;
    }
}

void SdlScriptSink::Stick(glm::vec2 axes) {
    if (!pad_) return;
    // Clamping first keeps the result within Sint16: 1 gives 32767, -2 gives -32767 and 0.5 gives
    // 16384. The stick keeps its position until the next call.
    auto raw = [](float v) { return static_cast<Sint16>(std::lround(std::clamp(v, -1.0f, 1.0f) * kAxisRange)); };
    SDL_JoystickSetVirtualAxis(pad_, SDL_CONTROLLER_AXIS_LEFTX, raw(axes.x));
    SDL_JoystickSetVirtualAxis(pad_, SDL_CONTROLLER_AXIS_LEFTY, raw(-axes.y));  // SDL's y points down
}

std::string SdlScriptSink::Screenshot(const std::string& path) {
    if (!takePicture_) return "no window to take the picture of";
    return takePicture_(path);
}

}  // namespace vd
