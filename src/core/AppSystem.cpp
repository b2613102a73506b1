/*
 * Provides the basic app's version and URL logging, and reads the language from the environment.
 */
#include "core/AppSystem.h"

#include <cstdlib>

#include "core/Log.h"

namespace vd {

std::string BasicAppSystem::Version() const { return VD_VERSION; }

void BasicAppSystem::OpenUrl(const std::string& url) { Log::Info("app", "open in browser: " + url); }

std::string LocaleLanguage() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(name);
        // An empty variable counts as unset.
        if (v && *v) return v;
    }
    return "en";
}

}  // namespace vd
