/*
 * Drives a world's UI without a window, turning the steps of an input script into the events and
 * button presses a window would produce. Before each frame the script acts on a sink, which queues
 * UI events and passes game input straight to Input; the queue is then fed to the UI system and
 * the frame runs. The same steps serve the runner's loop, through its hooks, and a match that
 * brings its own frame step. A script error is remembered, stops the run and becomes the result at
 * the end.
 */
#include "platform/headless/HeadlessUi.h"

#include <map>

#include "core/Input.h"
#include "core/InputBindings.h"
#include "engine/World.h"
#include "engine/ui/UiDump.h"
#include "engine/ui/UiSystem.h"
#include "platform/headless/AppOptions.h"
#include "platform/headless/ExitCode.h"

namespace vd {
namespace {

const std::map<std::string, UiNavigation, std::less<>>& KeyNavigation() {
    static const std::map<std::string, UiNavigation, std::less<>> m = {
        {"Up", UiNavigation::Up},         {"Down", UiNavigation::Down},     {"Left", UiNavigation::Left},
        {"Right", UiNavigation::Right},   {"Return", UiNavigation::Submit}, {"Escape", UiNavigation::Back},
        {"Tab", UiNavigation::Next},
    };
    return m;
}

// B is Cancel while Back and Start are Back, a difference Pad relies on to choose which key to
// press in Input.
const std::map<std::string, UiNavigation, std::less<>>& PadNavigation() {
    static const std::map<std::string, UiNavigation, std::less<>> m = {
        {"DPadUp", UiNavigation::Up},           {"DPadDown", UiNavigation::Down},
        {"DPadLeft", UiNavigation::Left},       {"DPadRight", UiNavigation::Right},
        {"A", UiNavigation::Submit},            {"B", UiNavigation::Cancel},
        {"Back", UiNavigation::Back},           {"Start", UiNavigation::Back},
        {"LeftShoulder", UiNavigation::Previous},
        {"RightShoulder", UiNavigation::Next},
    };
    return m;
}

// The arena's buttons on a gamepad, as the desktop maps them: A swings, X and Y cast the first two
// abilities, B or the right shoulder the third.
const std::map<std::string, Input::Button, std::less<>>& PadButtons() {
    // A, B and RightShoulder are in PadNavigation too. Pad looks in both tables, so one press can
    // move the menus and act in the arena.
    static const std::map<std::string, Input::Button, std::less<>> m = {
        {"A", Input::Button::Attack},
        {"X", Input::Button::Ability1},
        {"Y", Input::Button::Ability2},
        {"B", Input::Button::Ability3},
        {"RightShoulder", Input::Button::Ability3},
    };
    return m;
}

const std::map<std::string, UiEditKey, std::less<>>& EditKeys() {
    static const std::map<std::string, UiEditKey, std::less<>> m = {
        {"Backspace", UiEditKey::Backspace}, {"Delete", UiEditKey::Delete}, {"Home", UiEditKey::Home},
        {"End", UiEditKey::End},
    };
    return m;
}

// The arena's buttons and the back key by the player's key bindings, as the desktop presses them.
void PressBound(const std::string& name) {
    using Action = InputBindings::Action;
    constexpr std::pair<Action, Input::Button> kButtons[] = {
        {Action::Attack, Input::Button::Attack},
        {Action::Ability1, Input::Button::Ability1},
        {Action::Ability2, Input::Button::Ability2},
        {Action::Ability3, Input::Button::Ability3},
    };
    // A key bound to nothing is ignored. Back has no entry in the table above, so it presses the
    // back key and the loop then finds no match.
    const std::optional<Action> action = InputBindings::Instance().ActionOf(name);
    if (!action) return;
    if (*action == Action::Back) Input::PressBackKey();
    for (const auto& [bound, button] : kButtons) {
        if (bound == *action) Input::PressButton(button);
    }
}

}  // namespace

// Collects one frame's UI events in the order the script makes them. BeforeFrame empties the list
// and refreshes `textField` before the script runs.
class HeadlessUi::Sink : public UiScriptSink {
public:
    std::vector<UiInputEvent> events;

    void Pointer(const UiPointerEvent& e) override { events.emplace_back(e); }
    bool textField = false;  // a text field has focus: the arrows move its caret

    void Key(const std::string& name) override {
        events.emplace_back(UiKeyPressEvent{});  // as the window hears every key go down
        if (Input::KeyCaptureOn()) {  // a rebinding waits for a key: it takes this one
            Input::CaptureKey(name);
            return;
        }
        // This test must come before the navigation table, which also holds Left and Right and
        // would move the focus away from the field.
        if (textField && (name == "Left" || name == "Right")) {
            events.emplace_back(UiEditKeyEvent{name == "Left" ? UiEditKey::CaretLeft : UiEditKey::CaretRight});
        } else if (auto it = KeyNavigation().find(name); it != KeyNavigation().end()) {
            // Back goes out twice, as a key press for code that reads Input and as an event for
            // the UI tree.
            if (it->second == UiNavigation::Back) Input::PressBackKey();
            events.emplace_back(UiNavigationEvent{it->second});
        } else if (auto e = EditKeys().find(name); e != EditKeys().end()) {
            events.emplace_back(UiEditKeyEvent{e->second});
        } else {
            // Only a name that none of the tables above claims is looked up in the player's
            // bindings.
            PressBound(name);
        }
    }
    void Pad(const std::string& button) override {
        events.emplace_back(UiKeyPressEvent{});
        if (auto it = PadNavigation().find(button); it != PadNavigation().end()) {
            events.emplace_back(UiNavigationEvent{it->second});
            if (it->second == UiNavigation::Back) Input::PressBackKey();
            if (it->second == UiNavigation::Cancel) Input::PressCancelKey();
        }
        // Not an else branch: A both submits in the menus and attacks in the arena.
        if (auto b = PadButtons().find(button); b != PadButtons().end()) Input::PressButton(b->second);
    }
    void Text(const std::string& utf8) override { events.emplace_back(UiTextEvent{utf8}); }
    void Stick(glm::vec2 axes) override { Input::SetAxes(axes.x, axes.y); }
    std::string Screenshot(const std::string& path) override {
        std::printf("screenshot %s: the headless loop draws nothing; skipped\n", path.c_str());
        return {};
    }
};

// Having no script is a success and leaves `player` as it was, so callers tell the cases apart by
// whether it is set.
bool HeadlessUi::LoadScript(const AppOptions& options, const std::string& program, std::unique_ptr<UiScriptPlayer>& player) {
    if (!options.inputScript) return true;
    const std::string file = options.inputScript->string();
    UiScript::Parsed parsed = UiScript::Load(file);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "%s: --input %s\n", program.c_str(), parsed.error.c_str());
        return false;
    }
    player = std::make_unique<UiScriptPlayer>(std::move(parsed.steps), file);
    return true;
}

// The returned function holds `this`, so these tools must outlive it. Input goes to the world
// given to the constructor while the frame runs on `w`, so both must be the same world. A given
// `inner` has to run the frame itself.
HeadlessUi::FrameStep HeadlessUi::AroundFrame(FrameStep inner) {
    return [this, inner = std::move(inner)](World& w, float dt) {
        if (!BeforeFrame(dt)) return false;
        if (inner) {
            if (!inner(w, dt)) return false;
        } else {
            w.Frame(dt);
        }
        // Tested after the frame, so the input of the script's last step is still played out.
        return !Done() && !failed();
    };
}

// The dump comes before the failure test, so a failed script still shows the tree it stopped at.
bool HeadlessUi::Finish(bool dumpUi, const char* program) {
    if (dumpUi) Dump(stdout);
    if (!failed()) return true;
    std::fprintf(stderr, "%s: --input %s\n", program, error().c_str());
    return false;
}

int HeadlessUi::RunWorld(World& world, const AppOptions& options, std::int64_t defaultFrames, const std::string& program,
                         const std::string& label) {
    std::unique_ptr<UiScriptPlayer> player;
    if (!LoadScript(options, program, player)) return ExitCode::kFailure;
    // Noted now because `player` is moved from on the next line and is null afterwards.
    const bool scripted = player != nullptr;
    HeadlessUi tools(world, std::move(player), options.SafeArea(kScreenSize));
    // A script runs to its end unless a frame count is given.
    std::optional<std::int64_t> frames = options.frames;
    // Without a script Done stays false, so a count is needed to end the run. With a script and no
    // count, `frames` stays none and the runner stops when Done says so.
    if (!frames && !scripted) frames = defaultFrames;
    const auto report = HeadlessRunner(world, &tools).Run(frames);
    std::printf("%s: %s\n", label.c_str(), report.SummaryLine().c_str());
    return tools.Finish(options.dumpUi, program.c_str()) ? ExitCode::kOk : ExitCode::kFailure;
}

HeadlessUi::HeadlessUi(World& world, std::unique_ptr<UiScriptPlayer> script, UiPixelRect safeArea)
    : world_(world), script_(std::move(script)), sink_(std::make_unique<Sink>()), safeArea_(safeArea) {
    // it lays out and reads what the window would draw, as a view of the world does
    world_.SetViewed(true);
}

// Defined here, where Sink is a complete type, because the unique_ptr to it cannot be destroyed
// from the header.
HeadlessUi::~HeadlessUi() = default;

bool HeadlessUi::BeforeFrame(float dt) {
    UiSystem& ui = world_.System<UiSystem>();
    // What the window draws after each frame is laid out here too (texts shaped, carets
    // placed), so the tree the next frame sees is the one the desktop app has.
    if (framesRun_++ > 0) ui.BuildDrawLists();
    // The screen is set before the script acts, since the script is handed this UI to work on.
    ui.SetScreen(kScreenSize, safeArea_);
    sink_->events.clear();
    sink_->textField = ui.textInput().active;
    // On a failed step the events queued so far are not fed, and false keeps the caller from
    // running the frame.
    if (script_ && !script_->BeforeFrame(dt, ui, *sink_)) {
        error_ = script_->error();
        return false;
    }
    UiFrameInput input;
    input.screenSize = kScreenSize;
    input.safeArea = safeArea_;
    // Moving leaves the sink's list in an unspecified state, which is why it is cleared at the
    // start of each call.
    input.events = std::move(sink_->events);
    ui.Feed(input);
    return true;
}

bool HeadlessUi::Done() const { return script_ && script_->finished(); }

void HeadlessUi::Dump(std::FILE* out) {
    // Lays out the last frame, which no later BeforeFrame will do. It is skipped when BeforeFrame
    // was never called.
    if (framesRun_ > 0) world_.System<UiSystem>().BuildDrawLists();
    for (const std::string& line : UiDump::Lines(world_.System<UiSystem>())) std::fprintf(out, "%s\n", line.c_str());
    std::fflush(out);
}

}  // namespace vd
