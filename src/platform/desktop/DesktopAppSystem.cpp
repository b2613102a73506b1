/*
 * Opens an address in the browser through SDL; a failure is logged, not returned.
 */
#include "platform/desktop/DesktopAppSystem.h"

#include <SDL.h>

#include "core/Log.h"

namespace vd {

void DesktopAppSystem::OpenUrl(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) != 0) Log::Warn("app", "could not open " + url + " in the browser: " + SDL_GetError());
}

}  // namespace vd
