/*
 * Pushes key presses through SDL's queue into a hidden DesktopWindow and checks after each one
 * whether it is fullscreen. One window serves all the rows, so each row starts from the state the
 * one before left.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/desktop/DesktopWindow.h"

namespace vd {
namespace {

SDL_Event KeyDown(SDL_Scancode code, Uint16 mod) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.scancode = code;
    // Looked up in the current layout, so that sym and scancode name the same key.
    e.key.keysym.sym = SDL_GetKeyFromScancode(code);
    e.key.keysym.mod = mod;
    return e;
}

// F11 and Alt+Enter switch fullscreen and back; Enter alone does not.
TEST(Fullscreen, F11AndAltEnterToggleIt) {
    DesktopWindow::Config config;
    config.width = 320;
    config.height = 180;
    config.hidden = true;
    config.vsync = false;
    auto opened = DesktopWindow::Open(config);
    if (opened.status == DesktopWindow::OpenStatus::NoDisplay) GTEST_SKIP() << "no display: " << opened.message;
    ASSERT_EQ(opened.status, DesktopWindow::OpenStatus::Opened) << opened.message;
    DesktopWindow& window = *opened.window;
    ASSERT_FALSE(window.IsFullscreen());
    struct Case {
        SDL_Scancode code;
        Uint16 mod;
        bool fullscreenAfter;
    };
    // The states run on, off, on, on, off, so the order of the rows matters. Plain Return comes
    // while the window is fullscreen, where a wrong toggle would show as false. The last row
    // covers the keypad's Enter and the right Alt.
    const Case cases[] = {
        {SDL_SCANCODE_F11, KMOD_NONE, true},
        {SDL_SCANCODE_F11, KMOD_NONE, false},
        {SDL_SCANCODE_RETURN, KMOD_LALT, true},
        {SDL_SCANCODE_RETURN, KMOD_NONE, true},
        {SDL_SCANCODE_KP_ENTER, KMOD_RALT, false},
    };
    for (const Case& c : cases) {
        SDL_Event e = KeyDown(c.code, c.mod);
        SDL_PushEvent(&e);
        window.PollEvents();
        EXPECT_EQ(window.IsFullscreen(), c.fullscreenAfter) << SDL_GetScancodeName(c.code) << " mod " << c.mod;
    }
}

}  // namespace
}  // namespace vd
