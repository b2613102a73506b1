#pragma once
// The app's settings (assets/settings.json): service keys and unit ids, outside addresses,
// font files. Secrets read from here are never logged.

#include <string>
#include <string_view>

namespace vd {

class Settings {
public:
    // The text under a dotted path ("ads.sdkKey"), or the fallback when absent.
    static std::string GetString(std::string_view path, std::string_view fallback = "");
    static int GetInt(std::string_view path, int fallback);
    static float GetFloat(std::string_view path, float fallback);
    // Forgets the loaded file so the next read loads it again (tests change the assets folder).
    static void Reload();
};

}  // namespace vd
