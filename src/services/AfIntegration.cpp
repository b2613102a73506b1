/*
 * Connects the attribution service to this component. Awake reads the key, wraps each handler in a
 * callback and starts the service; from then on control comes back only through those callbacks.
 * Five of the handlers just log, while the store link is also checked and passed on to the
 * platform to open.
 */
#include "services/AfIntegration.h"

#include <string_view>
#include <utility>

#include "core/AppSystem.h"
#include "core/Attribution.h"
#include "core/Log.h"
#include "core/Services.h"
#include "core/Settings.h"

namespace vd {
namespace {

constexpr std::string_view kAfIntegrationLog = "attribution";
constexpr std::string_view kWebSchemes[] = {"https://", "http://"};

void LogCallback(std::string_view name, const std::string& text) {
    Log::Info(kAfIntegrationLog, std::string(name) + ": " + text);
}

bool IsWebAddress(std::string_view link) {
    for (const std::string_view scheme : kWebSchemes) {
        if (link.size() > scheme.size() && link.substr(0, scheme.size()) == scheme) return true;
    }
    return false;
}

}  // namespace

void AfIntegration::Awake() {
    // When the claim fails another instance already holds the role, and returning here keeps the
    // service from being started a second time.
    if (!ClaimInstance()) return;
    devKey = Settings::GetString(kDevKeySetting);
    // A missing key is only warned about and the setup goes on. Neither log line contains the key.
    if (devKey.empty()) {
        Log::Warn(kAfIntegrationLog, std::string("attribution developer key missing: set ") + kDevKeySetting +
                                    " in assets/settings.json");
    } else {
        Log::Info(kAfIntegrationLog, "attribution developer key set");
    }
    AttributionService* service = Services::Attribution();
    if (!service) {
        Log::Info(kAfIntegrationLog, "no attribution service installed");
        return;
    }
    // The callbacks capture a Ref rather than `this`, and each tests it first, so a callback that
    // arrives after the component is gone does nothing.
    Ref<AfIntegration> self(this);
    AttributionCallbacks callbacks;
    callbacks.didReceiveConversionData = [self](const std::string& t) {
        if (self) self->didReceiveConversionData(t);
    };
    callbacks.didReceiveConversionDataWithError = [self](const std::string& t) {
        if (self) self->didReceiveConversionDataWithError(t);
    };
    callbacks.onAppOpenAttribution = [self](const std::string& t) {
        if (self) self->onAppOpenAttribution(t);
    };
    callbacks.onAppOpenAttributionFailure = [self](const std::string& t) {
        if (self) self->onAppOpenAttributionFailure(t);
    };
    callbacks.onInviteLinkGenerated = [self](const std::string& t) {
        if (self) self->onInviteLinkGenerated(t);
    };
    callbacks.onOpenStoreLinkGenerated = [self](const std::string& t) {
        if (self) self->onOpenStoreLinkGenerated(t);
    };
    // The key is set before the start, and the callbacks go in with the start call itself, so they
    // are in place for whatever the service reports first.
    service->SetDevKey(devKey);
    service->Start(devKey, kReceiverName, std::move(callbacks));
}

void AfIntegration::didReceiveConversionData(const std::string& conversionData) {
    LogCallback("didReceiveConversionData", conversionData);
}

void AfIntegration::didReceiveConversionDataWithError(const std::string& error) {
    LogCallback("didReceiveConversionDataWithError", error);
}

void AfIntegration::onAppOpenAttribution(const std::string& validateResult) {
    LogCallback("onAppOpenAttribution", validateResult);
}

void AfIntegration::onAppOpenAttributionFailure(const std::string& error) {
    LogCallback("onAppOpenAttributionFailure", error);
}

void AfIntegration::onInviteLinkGenerated(const std::string& link) { LogCallback("onInviteLinkGenerated", link); }

void AfIntegration::onOpenStoreLinkGenerated(const std::string& link) {
    LogCallback("onOpenStoreLinkGenerated", link);
    if (!IsWebAddress(link)) {
        Log::Warn(kAfIntegrationLog, "store link not opened: only http and https addresses are opened");
        return;
    }
    Services::App().OpenUrl(link);
}

}  // namespace vd
