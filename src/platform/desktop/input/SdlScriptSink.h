#pragma once
// Plays an --input script's actions through SDL's real event queue, so the desktop app sees
// them exactly as it sees a player: taps and drags as touch-screen fingers, keys as key
// presses by their scancode name, text as text input, and the gamepad steps on a virtual
// gamepad that SDL's game-controller layer reports like a plugged-in one. A screenshot step
// is handed at once to the picture taker (DesktopRunner draws the world as it stands, before
// any later step's event is on the queue).

#include <functional>
#include <string>
#include <utility>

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

    // Writes a picture of the window to a path; returns an error message, or empty.
    using PictureTaker = std::function<std::string(const std::string& path)>;
    void SetPictureTaker(PictureTaker taker) { takePicture_ = std::move(taker); }

private:
    void PressPadButton(int button);

    glm::ivec2 drawable_;
    int device_ = -1;                   // the virtual gamepad's device index
    _SDL_Joystick* pad_ = nullptr;
    PictureTaker takePicture_;
};

}  // namespace vd
