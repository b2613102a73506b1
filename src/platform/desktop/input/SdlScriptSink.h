#pragma once
// Plays an --input script's actions through SDL's real event queue, so the desktop app sees
// them exactly as it sees a player: taps and drags as touch-screen fingers, keys as key
// presses by their scancode name, text as text input, and the gamepad steps on a virtual
// gamepad that SDL's game-controller layer reports like a plugged-in one. A screenshot step
// is taken after the next frame is drawn (DesktopRunner asks TakeScreenshotRequest).

#include <optional>
#include <string>

#include <glm/vec2.hpp>

#include "engine/ui/UiScript.h"

struct _SDL_Joystick;

namespace vd {

class SdlScriptSink : public UiScriptSink {
public:
    // `drawable` gives the window's drawable size in pixels (finger positions are 0..1 of it).
    explicit SdlScriptSink(glm::ivec2 drawable);
    ~SdlScriptSink() override;
    SdlScriptSink(const SdlScriptSink&) = delete;
    SdlScriptSink& operator=(const SdlScriptSink&) = delete;

    void SetDrawableSize(glm::ivec2 drawable) { drawable_ = drawable; }

    void Pointer(const UiPointerEvent& e) override;
    void Key(const std::string& name) override;
    void Pad(const std::string& button) override;
    void Text(const std::string& utf8) override;
    void Stick(glm::vec2 axes) override;
    std::string Screenshot(const std::string& path) override;

    // The path of a screenshot step waiting for the next drawn frame (once).
    std::optional<std::string> TakeScreenshotRequest();
    bool HasScreenshotRequest() const { return screenshot_.has_value(); }

private:
    void PressPadButton(int button);

    glm::ivec2 drawable_;
    int device_ = -1;                   // the virtual gamepad's device index
    _SDL_Joystick* pad_ = nullptr;
    std::optional<std::string> screenshot_;
};

}  // namespace vd
