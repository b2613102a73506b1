/*
 * Reads a UI test script and plays it back over successive frames. Parse turns each line into a
 * UiScriptStep, or gives up at the first bad line with an error and no steps.
 * UiScriptPlayer::BeforeFrame then walks the steps, looks up element paths in the current layout
 * and passes presses, keys, text and stick positions to the sink. A step that lasts longer than
 * one call leaves its state in busy_, pending_ and left_ for the following calls. The first
 * failure is kept in error_ and ends playback.
 */
#include "engine/ui/UiScript.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/ui/UIText.h"
#include "engine/ui/UiSystem.h"

namespace vd {
namespace {

// Names are matched exactly, case included. The error texts in Parse spell out this list and the
// pad buttons again, so a new name belongs in both places.
constexpr std::array<std::string_view, 13> kNamedKeys = {"Up",     "Down", "Left", "Right", "Return", "Escape", "Tab",
                                                         "Backspace", "Delete", "Home", "End", "Space", "F11"};
constexpr std::array<std::string_view, 12> kPadButtons = {"A",      "B",        "X",        "Y",
                                                          "Back",   "Start",    "DPadUp",   "DPadDown",
                                                          "DPadLeft", "DPadRight", "LeftShoulder", "RightShoulder"};
constexpr float kMaxSeconds = 3600.0f;  // a step longer than an hour is a typo
constexpr float kFrameSlack = 0.5f;     // of a frame: rounding of step times

// The casts matter because std::isspace is undefined for negative char values, which UTF-8 bytes
// can be. Trimming also drops the carriage return of a CRLF line, as Load reads in binary mode.
std::string_view TrimView(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// Splits on spaces; a double-quoted word keeps its spaces (with \" and \\ inside).
bool Words(std::string_view line, std::vector<std::string>& out, std::vector<bool>& quoted, std::string& why) {
    // `out` and `quoted` grow together, so quoted[i] tells whether out[i] was written in quotes.
    size_t i = 0;
    while (i < line.size()) {
        if (std::isspace(static_cast<unsigned char>(line[i]))) {
            ++i;
            continue;
        }
        std::string word;
        if (line[i] == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                const char c = line[i++];
                // A backslash before any other character is kept as it stands, so "a\n" is a,
                // backslash, n and not a line break.
                if (c == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) {
                    word += line[i++];
                } else if (c == '"') {
                    closed = true;
                    break;
                } else {
                    word += c;
                }
            }
            if (!closed) {
                why = "a quoted text is not closed";
                return false;
            }
            // An empty pair of quotes still counts as a word, since the word is added whatever its
            // length.
            quoted.push_back(true);
        } else {
            while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) word += line[i++];
            quoted.push_back(false);
        }
        out.push_back(std::move(word));
    }
    return true;
}

std::optional<float> Number(const std::string& s) {
    float v = 0.0f;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The whole word has to be a finite number: "12px" fails on its leftover characters, and "inf"
    // or "nan" fail the last test.
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

}  // namespace

bool UiScript::IsKeyName(std::string_view name) {
    if (std::find(kNamedKeys.begin(), kNamedKeys.end(), name) != kNamedKeys.end()) return true;
    // Single letters count only in upper case: "A" is a key name, "a" is not.
    return name.size() == 1 && (std::isupper(static_cast<unsigned char>(name[0])) ||
                                std::isdigit(static_cast<unsigned char>(name[0])));
}

bool UiScript::IsPadButton(std::string_view name) {
    return std::find(kPadButtons.begin(), kPadButtons.end(), name) != kPadButtons.end();
}

UiScript::Parsed UiScript::Load(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return {{}, file + ": cannot be read"};
    std::stringstream ss;
    ss << in.rdbuf();
    return Parse(ss.str(), file);
}

UiScript::Parsed UiScript::Parse(std::string_view source, const std::string& name) {
    Parsed out;
    int lineNo = 0;
    size_t pos = 0;
    // The <= allows for an empty tail, so a source ending in a line break or with no text at all
    // goes through the blank-line branch.
    while (pos <= source.size()) {
        const size_t eol = std::min(source.find('\n', pos), source.size());
        const std::string_view line = TrimView(source.substr(pos, eol - pos));
        pos = eol + 1;
        ++lineNo;
        if (line.empty() || line.front() == '#') {
            if (eol == source.size()) break;
            continue;
        }
        // Clears the steps already read, so a caller gets either the full script or an error, and
        // returns a copy of `out` for the branches below to hand straight back.
        auto fail = [&](const std::string& why) {
            out.steps.clear();
            out.error = name + ":" + std::to_string(lineNo) + ": " + why + " (in \"" + std::string(line) + "\")";
            return out;
        };
        std::vector<std::string> w;
        std::vector<bool> quoted;
        std::string why;
        if (!Words(line, w, quoted, why)) return fail(why);
        const std::string& cmd = w[0];
        UiScriptStep step;
        step.line = lineNo;
        // The line is not blank here, so there is at least one word and w[0] exists.
        const size_t argc = w.size() - 1;
        // Does not check the index, so the conditions below test argc before they call it or
        // `seconds`.
        auto num = [&](size_t i) { return Number(w[i]); };
        auto seconds = [&](size_t i) -> std::optional<float> {
            auto v = num(i);
            if (!v || *v < 0.0f || *v > kMaxSeconds) return std::nullopt;
            return v;
        };
        if (cmd == "wait") {
            if (argc != 1 || !seconds(1)) return fail("wait takes a number of seconds");
            step.kind = UiScriptStep::Kind::Wait;
            step.seconds = *seconds(1);
        } else if (cmd == "tap") {
            step.kind = UiScriptStep::Kind::Tap;
            // Two numbers are a point and leave the path empty, which is how PointOf later tells
            // the two forms apart. A single word is taken as a path even if it looks like a
            // number.
            if (argc == 2 && num(1) && num(2)) {
                step.from = {*num(1), *num(2)};
            } else if (argc == 1) {
                step.path = w[1];
            } else {
                return fail("tap takes an element path or X Y");
            }
        } else if (cmd == "drag") {
            step.kind = UiScriptStep::Kind::Drag;
            step.seconds = kDefaultDragSeconds;
            // Four arguments fit both forms, so the first word decides: "drag 10 20 30 40" runs
            // between two points, while "drag Menu/List 0 -80 0.5" starts at an element and lasts
            // half a second.
            if ((argc == 4 || argc == 5) && num(1) && num(2) && num(3) && num(4)) {
                step.from = {*num(1), *num(2)};
                step.to = {*num(3), *num(4)};
                if (argc == 5) {
                    if (!seconds(5)) return fail("drag's last number is seconds, 0 or more");
                    step.seconds = *seconds(5);
                }
            } else if ((argc == 3 || argc == 4) && num(2) && num(3)) {
                step.path = w[1];
                // In this form `to` holds a distance from the element and not an end point;
                // BeforeFrame adds the two.
                step.to = {*num(2), *num(3)};
                if (argc == 4) {
                    if (!seconds(4)) return fail("drag's last number is seconds, 0 or more");
                    step.seconds = *seconds(4);
                }
            } else {
                return fail("drag takes X1 Y1 X2 Y2 [S] or PATH DX DY [S]");
            }
        } else if (cmd == "key") {
            if (argc != 1 || !IsKeyName(w[1])) {
                return fail("key takes one key name: Up, Down, Left, Right, Return, Escape, Tab, Backspace, "
                            "Delete, Home, End, Space, F11, A-Z or 0-9");
            }
            step.kind = UiScriptStep::Kind::Key;
            step.text = w[1];
        } else if (cmd == "pad") {
            if (argc != 1 || !IsPadButton(w[1])) {
                return fail("pad takes one button: A, B, X, Y, Back, Start, DPadUp, DPadDown, DPadLeft, "
                            "DPadRight, LeftShoulder or RightShoulder");
            }
            step.kind = UiScriptStep::Kind::Pad;
            step.text = w[1];
        } else if (cmd == "stick") {
            if (argc != 3 || !num(1) || !num(2) || !seconds(3) || std::abs(*num(1)) > 1.0f ||
                std::abs(*num(2)) > 1.0f) {
                return fail("stick takes X Y (each -1 to 1) and seconds");
            }
            step.kind = UiScriptStep::Kind::Stick;
            step.from = {*num(1), *num(2)};
            step.seconds = *seconds(3);
        } else if (cmd == "text" || cmd == "expect-text") {
            // The quotes are required even for one word, so bare text is refused.
            if (argc != 1 || !quoted[1]) return fail(cmd + " takes one text in double quotes");
            step.kind = cmd == "text" ? UiScriptStep::Kind::Text : UiScriptStep::Kind::ExpectText;
            step.text = w[1];
        } else if (cmd == "screenshot") {
            if (argc != 1) return fail("screenshot takes a file path");
            step.kind = UiScriptStep::Kind::Screenshot;
            step.path = w[1];
        } else {
            return fail("unknown step \"" + cmd +
                        "\" (steps: wait, tap, drag, key, stick, pad, text, screenshot, expect-text)");
        }
        out.steps.push_back(std::move(step));
        if (eol == source.size()) break;
    }
    return out;
}

UiScriptPlayer::UiScriptPlayer(std::vector<UiScriptStep> steps, std::string name)
    : steps_(std::move(steps)), name_(std::move(name)) {}

// Moving next_ to the end leaves no step to run. The false result lets callers fail and return in
// one statement.
bool UiScriptPlayer::Fail(const UiScriptStep& step, const std::string& why) {
    error_ = name_ + ":" + std::to_string(step.line) + ": " + why;
    next_ = steps_.size();
    busy_ = false;
    return false;
}

// Gives the window point a step presses. On failure it has already recorded the error through
// Fail, so the caller only has to return false.
std::optional<glm::vec2> UiScriptPlayer::PointOf(const UiScriptStep& step, UiSystem& ui) {
    if (step.path.empty()) return step.from;
    // Brings the element rectangles up to date before one is read.
    ui.Layout();
    GameObject* go = ui.FindByPath(step.path);
    const UiSystem::Element* e = go ? ui.ElementOf(*go) : nullptr;
    if (!e || !ui.IsVisible(*e)) {
        Fail(step, "no visible element \"" + step.path + "\" to press");
        return std::nullopt;
    }
    UiPixelRect r = e->screenRect;
    // Aims at the middle of the part that shows: an element from y 100 to 200, clipped at 140, is
    // pressed at 120 and not at 150, where the mask hides it.
    if (e->clipped) r = r.Intersect(e->clip);
    return (r.min + r.max) * 0.5f;
}

// Continues the step in progress, if there is one, then starts further steps until one needs the
// frame to itself. Returns false only once the script has failed; a script that has run out of
// steps keeps returning true.
bool UiScriptPlayer::BeforeFrame(float dt, UiSystem& ui, UiScriptSink& sink) {
    if (!error_.empty()) return false;
    if (busy_) {
        // A press ends with its release, and the next step waits a frame so it sees what the
        // press did; a wait or a held stick hands over to the next step at once.
        bool pressEnded = false;
        switch (pending_) {
            case Pending::TapUp:
                busy_ = false;
                pressEnded = true;
                // Released at the point that was pressed, one call later, even if the element has
                // moved since.
                sink.Pointer({kScriptPointer, UiPointerPhase::Up, dragFrom_});
                break;
            case Pending::Drag: {
                left_ -= dt;
                // Half a frame of tolerance keeps a rounding remainder from costing an extra
                // frame.
                const bool last = left_ <= dt * kFrameSlack;
                // A drag of 0.5 s at 0.1 s a frame moves to 0.2, 0.4, 0.6, 0.8 and then 1 of the
                // way. The last move is set to 1 outright, which also covers a drag of 0 s without
                // dividing by it.
                const float t = total_ > 0.0f && !last ? std::clamp(1.0f - left_ / total_, 0.0f, 1.0f) : 1.0f;
                const glm::vec2 at = dragFrom_ + (dragTo_ - dragFrom_) * t;
                sink.Pointer({kScriptPointer, UiPointerPhase::Move, at});
                if (last) {
                    // The release follows a move to the end point in the same call, so the full
                    // distance is reported before the pointer lifts.
                    sink.Pointer({kScriptPointer, UiPointerPhase::Up, dragTo_});
                    busy_ = false;
                    pressEnded = true;
                }
                break;
            }
            case Pending::Wait:
            case Pending::Stick:
                // The frame before this one has passed. A step ends on the frame that reaches
                // its time (half a frame of rounding is let go).
                left_ -= dt;
                // At 60 frames a second a wait of 0.1 s ends on the sixth call after the one that
                // started it.
                if (left_ <= dt * kFrameSlack) {
                    busy_ = false;
                    // Centres the stick when its time is up. A stick step straight after sets its
                    // own value in this same call.
                    if (pending_ == Pending::Stick) sink.Stick(glm::vec2(0.0f));
                }
                break;
            case Pending::None:
                busy_ = false;
                break;
        }
        if (busy_) return true;
        pending_ = Pending::None;
        if (pressEnded) return true;
    }
    // Steps that take no time run together; one that spans frames starts and holds the rest.
    while (next_ < steps_.size()) {
        // The step counts as taken before it runs, so the next call goes on with the one after it.
        const UiScriptStep& step = steps_[next_++];
        switch (step.kind) {
            case UiScriptStep::Kind::Wait:
                // This break leaves the switch and not the loop, so a wait of 0 goes straight on
                // to the next step.
                if (step.seconds <= 0.0f) break;
                busy_ = true;
                pending_ = Pending::Wait;
                left_ = step.seconds;
                return true;
            case UiScriptStep::Kind::Tap: {
                const auto p = PointOf(step, ui);
                if (!p) return false;
                sink.Pointer({kScriptPointer, UiPointerPhase::Down, *p});
                // Kept for the release, which the TapUp case sends on the next call.
                dragFrom_ = *p;
                busy_ = true;
                pending_ = Pending::TapUp;
                return true;
            }
            case UiScriptStep::Kind::Drag: {
                const auto p = PointOf(step, ui);
                if (!p) return false;
                dragFrom_ = *p;
                // From an element centred at (200, 300), a distance of 50 -20 ends at (250, 280),
                // which is to the right and up, as window y grows down.
                dragTo_ = step.path.empty() ? step.to : *p + step.to;
                sink.Pointer({kScriptPointer, UiPointerPhase::Down, dragFrom_});
                busy_ = true;
                pending_ = Pending::Drag;
                left_ = total_ = step.seconds;
                return true;
            }
            case UiScriptStep::Kind::Key:
                sink.Key(step.text);
                // A key, a pad button or a text uses up the call, so the next step starts a frame
                // later.
                return true;
            case UiScriptStep::Kind::Pad:
                sink.Pad(step.text);
                return true;
            case UiScriptStep::Kind::Text:
                sink.Text(step.text);
                return true;
            case UiScriptStep::Kind::Stick:
                // Sent once; the value stands until the Stick case above sends zero. Even a time
                // of 0 holds it until the next call.
                sink.Stick(step.from);
                busy_ = true;
                pending_ = Pending::Stick;
                left_ = step.seconds;
                return true;
            case UiScriptStep::Kind::Screenshot: {
                const std::string why = sink.Screenshot(step.path);
                // The sink answers with an error text, and an empty one means success.
                if (!why.empty()) return Fail(step, why);
                break;
            }
            case UiScriptStep::Kind::ExpectText: {
                ui.Layout();
                bool seen = false;
                for (const UiSystem::Element& e : ui.elements()) {
                    const auto* t = e.object->GetComponent<UIText>();
                    // Finds the wanted text anywhere inside an element's text, case included, and
                    // one visible match is enough. Disabled and empty texts do not count.
                    if (t && t->enabled && !t->text.empty() && t->text.find(step.text) != std::string::npos &&
                        ui.IsVisible(e)) {
                        seen = true;
                        break;
                    }
                }
                if (!seen) return Fail(step, "expect-text \"" + step.text + "\": no visible element shows that text");
                break;
            }
        }
    }
    return true;
}

}  // namespace vd
