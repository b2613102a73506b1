/*
 * Opens the SDL window with a GL context, turns SDL's event queue into quit requests, fullscreen
 * switches and input, and shows or reads back the drawn frame. Open is the way in: it fills an
 * Impl step by step and hands it to a DesktopWindow on success, while on failure the Impl's
 * destructor releases what was made so far. The later methods work on that Impl and take its
 * window, context and input as present. The GL calls here rely on the context that Open left
 * current on the calling thread.
 */
#include "platform/desktop/DesktopWindow.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <optional>

#include "core/AppSystem.h"
#include "core/Log.h"
#include "core/Services.h"
#include "platform/desktop/input/DesktopInput.h"

namespace vd {
namespace {

constexpr int kColorBits = 8;   // per channel
constexpr int kDepthBits = 24;
constexpr int kAdaptiveVsync = -1;  // swap interval: late frames tear instead of waiting
constexpr int kVsync = 1;

// The contexts tried, best first.
struct ContextAttempt {
    int profile;
    int major;
    int minor;
    bool es;
};
// The order matters: Open stops at the first entry that gives a context, so desktop GL is reached
// when ES 3.0 has failed.
constexpr ContextAttempt kAttempts[] = {
    {SDL_GL_CONTEXT_PROFILE_ES, 3, 0, true},
    {SDL_GL_CONTEXT_PROFILE_CORE, 3, 3, false},
};

// A variable that is set but empty counts as not set.
bool HasEnv(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

}  // namespace

struct DesktopWindow::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool es = false;
    bool vsync = false;
    std::unique_ptr<DesktopInput> input;

    // F11 and Alt+Enter switch between a window and the whole display the window is on.
    static bool IsFullscreenKey(const SDL_KeyboardEvent& k) {
        // Key repeats are ignored, or holding the key down would flip the window back and forth.
        if (k.repeat) return false;
        const SDL_Scancode code = k.keysym.scancode;
        return code == SDL_SCANCODE_F11 ||
               ((code == SDL_SCANCODE_RETURN || code == SDL_SCANCODE_KP_ENTER) && (k.keysym.mod & KMOD_ALT));
    }

    // The video subsystem stays up until the process ends: quitting it unloads the window
    // system's libraries, which gains nothing at exit and hides their allocations from leak
    // reports. Opening another window later reuses it.
    ~Impl() {
        // Teardown runs in reverse order of creation: the input first, then the context, then the
        // window it was made for. The null checks matter because Open can drop a half-filled Impl.
        input.reset();
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
    }
};

DesktopWindow::DesktopWindow(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
DesktopWindow::~DesktopWindow() = default;

// The status is set ahead of the steps it describes: an early return means NoDisplay until a
// display has been found, and Failed from there on. The caller can so tell a machine without a
// screen from one whose GL does not work.
DesktopWindow::OpenResult DesktopWindow::Open(const Config& config) {
    OpenResult result;
    result.status = OpenStatus::NoDisplay;
    // Without a display server SDL would fall back to drawing nowhere; a video driver chosen
    // by hand (SDL_VIDEODRIVER) is taken at its word.
    const char* chosen = std::getenv("SDL_VIDEODRIVER");
    const bool byHand = chosen && *chosen;
    if (!byHand && !HasEnv("DISPLAY") && !HasEnv("WAYLAND_DISPLAY")) {
        result.message = "neither DISPLAY nor WAYLAND_DISPLAY is set";
        return result;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        result.message = SDL_GetError();
        return result;
    }
    auto impl = std::make_unique<Impl>();
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string driverName = driver ? driver : "";
    // SDL can start successfully on a driver that shows nothing, so a zero result above does not
    // prove that there is a display. The same drivers are accepted when SDL_VIDEODRIVER names
    // them.
    if (!byHand && (driverName == "offscreen" || driverName == "dummy")) {
        result.message = "no display server answered (SDL fell back to its " + driverName + " driver)";
        return result;
    }
    if (SDL_GetNumVideoDisplays() < 1) {
        result.message = "the video driver reports no display";
        return result;
    }
    result.status = OpenStatus::Failed;
    // The GL library stays loaded for the rest of the process: unloading it at exit gains
    // nothing and would leave the driver's own allocations without a name in leak reports.
    static const bool glLoaded = SDL_GL_LoadLibrary(nullptr) == 0;
    (void)glLoaded;
    std::string errors;
    const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                         (config.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    // SDL reads these attributes when it creates the window, so they are set before
    // SDL_CreateWindow, and a new attempt needs a new window. The reset keeps values of the
    // previous attempt from leaking into the next.
    for (const ContextAttempt& a : kAttempts) {
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, kColorBits);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, kColorBits);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, kColorBits);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, kDepthBits);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, a.profile);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, a.major);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, a.minor);
        impl->window = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        config.width, config.height, flags);
        if (impl->window) impl->context = SDL_GL_CreateContext(impl->window);
        if (impl->context) {
            impl->es = a.es;
            break;
        }
        // SDL_GetError is read before the window is destroyed, since later SDL calls may replace
        // the message. With both attempts failed the text reads "OpenGL ES 3.0: reason; OpenGL
        // 3.3: reason".
        errors += std::string(errors.empty() ? "" : "; ") + (a.es ? "OpenGL ES " : "OpenGL ") +
                  std::to_string(a.major) + "." + std::to_string(a.minor) + ": " + SDL_GetError();
        if (impl->window) SDL_DestroyWindow(impl->window);
        // Cleared so that neither the next attempt nor the Impl's destructor touches the destroyed
        // window.
        impl->window = nullptr;
    }
    if (!impl->context) {
        result.message = "could not open a window with OpenGL ES 3.0 or OpenGL 3.3 (" + errors + ")";
        return result;
    }
    // Adaptive vsync is tried first and plain vsync when the driver refuses it; the flag stays
    // false if both are refused. The swap interval belongs to the current context, so this has to
    // follow its creation.
    impl->vsync = config.vsync &&
                  (SDL_GL_SetSwapInterval(kAdaptiveVsync) == 0 || SDL_GL_SetSwapInterval(kVsync) == 0);
    // Set explicitly because a driver may start with vsync switched on.
    if (!config.vsync) SDL_GL_SetSwapInterval(0);
    impl->input = std::make_unique<DesktopInput>();
    result.status = OpenStatus::Opened;
    // The constructor is private, so std::make_unique could not call it.
    result.window = std::unique_ptr<DesktopWindow>(new DesktopWindow(std::move(impl)));
    Log::Debug("render", result.window->Description());
    return result;
}

// Scale and drawable size are read once, before the loop, so the events of one call are converted
// with the same values.
void DesktopWindow::PollEvents() {
    const glm::vec2 scale = WindowToPixels();
    const glm::ivec2 drawable = DrawableSize();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                Services::App().Quit();
                break;
            case SDL_WINDOWEVENT:
                // Closing the last window normally makes SDL queue SDL_QUIT as well, so one close
                // can ask the app to quit twice.
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) Services::App().Quit();
                break;
            case SDL_KEYDOWN:
                // The press that switches the mode is not passed on; otherwise Alt+Enter would
                // also reach the input as an Enter press.
                if (Impl::IsFullscreenKey(e.key)) {
                    SetFullscreen(!IsFullscreen());
                    break;
                }
                impl_->input->Handle(e, scale, drawable);
                break;
            default:
                impl_->input->Handle(e, scale, drawable);
                break;
        }
    }
    // Runs on every call, even when no event was pending.
    impl_->input->EndOfEvents();
}

DesktopInput& DesktopWindow::input() { return *impl_->input; }

glm::vec2 DesktopWindow::WindowToPixels() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(impl_->window, &w, &h);
    const glm::ivec2 drawable = DrawableSize();
    // A window without a size gives a scale of 1 instead of a division by zero. Otherwise a
    // 1280-wide window with a 2560-pixel drawable gives 2.
    if (w <= 0 || h <= 0) return {1.0f, 1.0f};
    return {static_cast<float>(drawable.x) / static_cast<float>(w), static_cast<float>(drawable.y) / static_cast<float>(h)};
}

bool DesktopWindow::IsFullscreen() const {
    // SDL's desktop-fullscreen flag includes the bit of ordinary fullscreen, so the non-zero test
    // is true for either kind.
    return (SDL_GetWindowFlags(impl_->window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void DesktopWindow::SetFullscreen(bool on) {
    // The desktop's own mode on the display the window is on: no mode switch, no flicker.
    if (SDL_SetWindowFullscreen(impl_->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warn("render", std::string("fullscreen could not be switched: ") + SDL_GetError());
    }
}

glm::ivec2 DesktopWindow::DrawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(impl_->window, &w, &h);
    return {w, h};
}

std::vector<std::uint8_t> DesktopWindow::ReadBackBuffer() const {
    const glm::ivec2 size = DrawableSize();
    // Four bytes per pixel: 1280 x 720 needs 3,686,400 bytes.
    std::vector<std::uint8_t> pixels(static_cast<size_t>(size.x) * static_cast<size_t>(size.y) * 4);
    // The window's own framebuffer is bound in case another one was the current target. The
    // binding, read buffer and pack alignment are not restored afterwards.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

void DesktopWindow::Present() { SDL_GL_SwapWindow(impl_->window); }

void DesktopWindow::SetTitle(const std::string& title) { SDL_SetWindowTitle(impl_->window, title.c_str()); }

bool DesktopWindow::IsEs() const { return impl_->es; }
bool DesktopWindow::HasVsync() const { return impl_->vsync; }

std::string DesktopWindow::Description() const {
    auto text = [](GLenum name) {
        const auto* s = reinterpret_cast<const char*>(glGetString(name));
        return std::string(s ? s : "?");
    };
    std::string version = text(GL_VERSION);
    // ES version strings already start with "OpenGL ES", while desktop ones start with the number,
    // so "3.3 ..." becomes "OpenGL 3.3 ...".
    if (version.rfind("OpenGL", 0) != 0) version = "OpenGL " + version;
    return version + " (" + text(GL_RENDERER) + ")";
}

}  // namespace vd
