#pragma once
// The install-attribution and social-network services, started with the game. Neither gives
// the game anything it waits for: the attribution service calls back with texts the game logs,
// and the social service is only initialised.

#include <functional>
#include <string>

namespace vd {

// What the attribution service calls back with; each takes one text. An unset one is skipped.
struct AttributionCallbacks {
    std::function<void(const std::string& conversionData)> didReceiveConversionData;
    std::function<void(const std::string& error)> didReceiveConversionDataWithError;
    std::function<void(const std::string& validateResult)> onAppOpenAttribution;
    std::function<void(const std::string& error)> onAppOpenAttributionFailure;
    std::function<void(const std::string& link)> onInviteLinkGenerated;
    std::function<void(const std::string& link)> onOpenStoreLinkGenerated;
};

class AttributionService {
public:
    virtual ~AttributionService() = default;
    virtual void SetDevKey(const std::string& devKey) = 0;
    // Starts the service. `receiverName` names the object that receives the callbacks.
    virtual void Start(const std::string& devKey, const std::string& receiverName, AttributionCallbacks callbacks) = 0;
};

class SocialService {
public:
    virtual ~SocialService() = default;
    // Initialises the SDK; the game asks for no callbacks.
    virtual void Init() = 0;
    virtual bool IsInitialized() const = 0;
};

}  // namespace vd
