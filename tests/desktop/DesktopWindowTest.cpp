/*
 * Pushes key and quit events onto SDL's queue and checks what DesktopWindow::PollEvents makes of
 * them in Input and in the app service. A pushed event has no effect until the window polls it, so
 * each push is followed by a poll.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>

#include "core/AppSystem.h"
#include "core/Input.h"
#include "core/Services.h"
#include "platform/desktop/DesktopWindow.h"

namespace vd {
namespace {

// A hidden window fed with synthetic events; skipped where there is no display.
TEST(DesktopWindow, EscapeIsTheBackKeyAndClosingAsksToQuit) {
    DesktopWindow::Config config;
    config.width = 64;
    config.height = 64;
    config.hidden = true;
    auto opened = DesktopWindow::Open(config);
    if (opened.status == DesktopWindow::OpenStatus::NoDisplay) GTEST_SKIP() << "no display: " << opened.message;
    ASSERT_EQ(opened.status, DesktopWindow::OpenStatus::Opened) << opened.message;
    // The quit request is read from this service, so it has to be in place before the quit event
    // is polled.
    Services::SetApp(std::make_shared<BasicAppSystem>(PlatformKind::Desktop, "en"));
    Input::EndFrame();

    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_ESCAPE;
    key.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
    key.key.repeat = 1;  // a held key repeating is not a new press
    SDL_PushEvent(&key);
    opened.window->PollEvents();
    EXPECT_FALSE(Input::BackKeyDown());
    // Only the repeat field differs between the two pushes, so it alone decides whether the press
    // counts.
    key.key.repeat = 0;
    SDL_PushEvent(&key);
    opened.window->PollEvents();
    EXPECT_TRUE(Input::BackKeyDown());
    EXPECT_FALSE(Services::App().QuitRequested());

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    opened.window->PollEvents();
    EXPECT_TRUE(Services::App().QuitRequested());
    Input::EndFrame();
    Services::Reset();
}

}  // namespace
}  // namespace vd
