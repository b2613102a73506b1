#pragma once
// Starts the install-attribution service with the game and logs what it calls back. It sits
// in the first scene and survives scene changes; a later copy removes itself. Nothing in the
// game waits for the service.

#include <string>

#include "engine/SurvivingComponent.h"

namespace vd {

class AfIntegration : public SurvivingComponent<AfIntegration> {
public:
    static constexpr const char* kReceiverName = "AfIntegration";  // receives the callbacks
    static constexpr const char* kDevKeySetting = "attribution.DevKey";

    std::string devKey;  // the app's developer key at the service, from the settings; never logged

    // Reads the key, sets it at the service and starts the service.
    void Awake() override;

    // The service's callbacks: each writes one log line with its name and text.
    void didReceiveConversionData(const std::string& conversionData);
    void didReceiveConversionDataWithError(const std::string& error);
    void onAppOpenAttribution(const std::string& validateResult);
    void onAppOpenAttributionFailure(const std::string& error);
    void onInviteLinkGenerated(const std::string& link);
    // Logs the link and opens it in the browser; only web addresses (http, https) are opened.
    void onOpenStoreLinkGenerated(const std::string& link);
};

}  // namespace vd
