#pragma once
// The game window: SDL2 with an OpenGL ES 3 context (or OpenGL 3.3 core when ES is not
// offered), functions loaded through libepoxy, resizable, high-DPI drawable sizes, vsync when
// the driver allows it. F11 or Alt+Enter switches fullscreen on the display the window is on.
// Input events go to DesktopInput (keyboard, mouse, touch, gamepads); closing the window asks
// the app to quit.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace vd {

class DesktopInput;

class DesktopWindow {
public:
    struct Config {
        std::string title = "Vorndaggers";
        int width = 1280;   // pixels, before the desktop scales it
        int height = 720;
        bool vsync = true;
        bool hidden = false;  // tests render without showing a window
    };
    enum class OpenStatus {
        Opened,
        NoDisplay,  // no display to open a window on: run headless instead
        Failed,     // a display, but no window or GL context; `message` says why
    };
    struct OpenResult {
        OpenStatus status = OpenStatus::Failed;
        std::unique_ptr<DesktopWindow> window;
        std::string message;
    };

    static OpenResult Open(const Config& config);
    ~DesktopWindow();
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    // Handles the pending window and input events (once per frame, before the game's frame).
    void PollEvents();
    // The size of the back buffer in pixels.
    glm::ivec2 DrawableSize() const;
    // Drawable pixels per window coordinate (above 1 on high-DPI displays).
    glm::vec2 WindowToPixels() const;
    bool IsFullscreen() const;
    void SetFullscreen(bool on);
    // The input devices, fed by PollEvents.
    DesktopInput& input();
    // Reads the back buffer (call before Present): RGBA rows, bottom row first.
    std::vector<std::uint8_t> ReadBackBuffer() const;
    void Present();
    // The window's title bar text.
    void SetTitle(const std::string& title);

    bool IsEs() const;
    bool HasVsync() const;
    // "OpenGL ES 3.2 Mesa 22.3.6 (llvmpipe ...)"
    std::string Description() const;

private:
    struct Impl;
    explicit DesktopWindow(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace vd
