#pragma once
// A script of timed input steps (--input FILE), one step a line; blank lines and lines starting
// with '#' are skipped:
//
//   wait S                      let S seconds of game time pass
//   tap PATH | tap X Y          press and release an element's centre (its object path, as
//                               --dump-ui prints it) or a window point (pixels, y down)
//   drag X1 Y1 X2 Y2 [S]        press at one point, move to the other over S seconds (0.25),
//   drag PATH DX DY [S]         release; or from an element's centre by DX, DY pixels
//   key NAME                    press and release a key (Up, Down, Left, Right, Return,
//                               Escape, Tab, Backspace, Delete, Home, End, Space, F11, A-Z, 0-9)
//   stick X Y S                 hold the stick's axes (-1..1, y up) for S seconds
//   pad BUTTON                  press and release a gamepad button (A, B, X, Y, Back, Start,
//                               DPadUp, DPadDown, DPadLeft, DPadRight, LeftShoulder, RightShoulder)
//   text "..."                  type UTF-8 text (\" and \\ escape a quote and a backslash)
//   screenshot PATH             write a PNG of the window as it stands at this step, before any
//                               later step's input (the desktop app; headless notes it)
//   expect-text "..."           fail (exit status 1) unless a visible element shows that text
//
// UiScriptPlayer runs the steps frame by frame and hands each action to a UiScriptSink: the
// headless app turns them into UiInput events, the desktop app into SDL events on the real
// queue, so both apps see the same input.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/ui/UiInput.h"

namespace vd {

class UiSystem;

struct UiScriptStep {
    enum class Kind { Wait, Tap, Drag, Key, Stick, Pad, Text, Screenshot, ExpectText };
    Kind kind = Kind::Wait;
    int line = 0;             // in the file, from 1
    std::string path;         // Tap / Drag by path; Screenshot's file
    std::string text;         // Key / Pad name, Text, ExpectText
    glm::vec2 from{0.0f};     // Tap / Drag point (when no path); Stick axes
    glm::vec2 to{0.0f};       // Drag end point, or offset with a path
    float seconds = 0.0f;     // Wait, Drag, Stick
};

class UiScript {
public:
    static constexpr float kDefaultDragSeconds = 0.25f;

    struct Parsed {
        std::vector<UiScriptStep> steps;
        std::string error;  // "script.txt:3: ..." when a line is wrong (steps then empty)
    };
    static Parsed Parse(std::string_view source, const std::string& name);
    static Parsed Load(const std::string& file);

    static bool IsKeyName(std::string_view name);
    static bool IsPadButton(std::string_view name);
};

// Where the player's actions go.
class UiScriptSink {
public:
    virtual ~UiScriptSink() = default;
    virtual void Pointer(const UiPointerEvent& e) = 0;
    virtual void Key(const std::string& name) = 0;
    virtual void Pad(const std::string& button) = 0;
    virtual void Text(const std::string& utf8) = 0;
    virtual void Stick(glm::vec2 axes) = 0;
    // Returns an error message, or empty when it was written (or noted).
    virtual std::string Screenshot(const std::string& path) = 0;
};

class UiScriptPlayer {
public:
    // The finger scripts press with (the mouse would hover between steps).
    static constexpr int kScriptPointer = kFirstFingerId;

    UiScriptPlayer(std::vector<UiScriptStep> steps, std::string name);

    // Runs the steps due before the next frame of `dt` seconds. Returns false once a step failed
    // (error() says why); finished() tells when every step has run.
    bool BeforeFrame(float dt, UiSystem& ui, UiScriptSink& sink);
    bool finished() const { return next_ >= steps_.size() && !busy_; }
    // A wait step is running: nothing is pressed until it ends (an idle stretch of the script).
    bool idle() const { return busy_ && pending_ == Pending::Wait; }
    const std::string& error() const { return error_; }

private:
    bool Fail(const UiScriptStep& step, const std::string& why);
    // The window point of a step's target, or none (error set).
    std::optional<glm::vec2> PointOf(const UiScriptStep& step, UiSystem& ui);

    std::vector<UiScriptStep> steps_;
    std::string name_;
    size_t next_ = 0;
    std::string error_;
    // A step that spans frames: a wait, a drag, a held stick or a tap's release.
    bool busy_ = false;
    float left_ = 0.0f;     // seconds still to go
    float total_ = 0.0f;
    glm::vec2 dragFrom_{0.0f};
    glm::vec2 dragTo_{0.0f};
    enum class Pending { None, Wait, TapUp, Drag, Stick } pending_ = Pending::None;
};

}  // namespace vd
