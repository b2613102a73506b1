#pragma once
// Outside pages opened in the system browser. Their addresses are settings (assets/settings.json,
// "links.*"); only http and https addresses are handed to the browser, anything else is refused
// with a warning, so a changed setting can never start a program or open a local file.

#include <string>
#include <string_view>

namespace vd {

class BrowserLink {
public:
    static constexpr const char* kPrivacyPolicy = "links.privacyPolicy";
    static constexpr const char* kSocialPage = "links.socialPage";
    static constexpr const char* kStorePage = "links.storeAppDetails";

    // True for an address starting with "http://" or "https://" (any letter case) and holding
    // no control characters or spaces.
    static bool IsWebAddress(std::string_view url);
    // Opens the address of the setting (followed by `suffix`) when it is a web address.
    // Returns whether it was handed to the browser.
    static bool Open(const char* setting, const std::string& suffix = "");
};

}  // namespace vd
