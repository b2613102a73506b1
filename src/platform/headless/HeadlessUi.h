#pragma once
// The UI tools of the headless loop (both apps without a window): each frame it feeds the UI
// tree a 1920×1080 window and the --input script's actions as UI events, and at the end
// --dump-ui prints the visible elements. The window's safe area follows --safe-area. Keys and
// gamepad buttons become what the desktop makes of them: arrows and the d-pad move the focus
// (the arrows move a focused text field's caret), Return and A press, Escape, Back and Start go
// back (the back key too), B cancels (the menus' back, not the arena's), Tab and the shoulders
// step the focus, the keys bound to attack and the abilities (InputBindings: Space/J, 1/K, 2/L,
// 3/; by default) press the arena's buttons, and on a gamepad A, X, Y and B or the right
// shoulder; the stick sets the joystick axes.
// While a rebinding captures keys (Input::KeyCaptureOn), every key goes to it instead.
// It marks its world viewed (World::viewed), as the window does.

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <glm/vec2.hpp>

#include "engine/ui/UiInput.h"
#include "engine/ui/UiScript.h"
#include "platform/headless/HeadlessRunner.h"

namespace vd {

class World;
struct AppOptions;

class HeadlessUi : public HeadlessRunner::FrameHooks {
public:
    static constexpr glm::ivec2 kScreenSize{1920, 1080};

    // Runs a loaded world with no window and the UI tools `options` ask for (--input, --dump-ui):
    // prints the run's summary line after `label` and the dump, and returns the exit status
    // (1 when the script cannot be read or a step failed, with the reason on stderr).
    static int RunWorld(World& world, const AppOptions& options, std::int64_t defaultFrames, const std::string& program,
                        const std::string& label);

    // Reads the --input script `options` name into `player` (left empty without one). False,
    // with the reason on stderr after `program`, when the file cannot be read or parsed.
    static bool LoadScript(const AppOptions& options, const std::string& program, std::unique_ptr<UiScriptPlayer>& player);

    // Without a script it only feeds the window's size, so the tree lays out.
    HeadlessUi(World& world, std::unique_ptr<UiScriptPlayer> script, UiPixelRect safeArea = {});
    ~HeadlessUi() override;

    bool BeforeFrame(float dt) override;
    bool Done() const override;

    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }
    // Prints --dump-ui's lines.
    void Dump(std::FILE* out);

    // A match's frame step with these tools around it: the script's steps before each frame
    // (`inner`, or a plain world frame without one), and the match stops once the script is done
    // or failed.
    using FrameStep = std::function<bool(World& world, float dt)>;
    FrameStep AroundFrame(FrameStep inner);
    // After the match: prints the dump when `dumpUi`, and a failed script's reason on stderr
    // after `program`. False when the script failed.
    bool Finish(bool dumpUi, const char* program);

private:
    class Sink;
    World& world_;
    std::unique_ptr<UiScriptPlayer> script_;
    std::unique_ptr<Sink> sink_;
    std::string error_;
    UiPixelRect safeArea_;  // window pixels; empty: the whole window
    std::int64_t framesRun_ = 0;
};

}  // namespace vd
