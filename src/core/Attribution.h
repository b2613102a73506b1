#pragma once
// The install-attribution and social-network services, started with the game.

#include <functional>
#include <map>
#include <string>

namespace vd {

class AttributionService {
public:
    virtual ~AttributionService() = default;
    // Starts the service with the developer key; the callbacks report conversion data.
    virtual void Start(const std::string& devKey, const std::string& appId,
                       std::function<void(const std::map<std::string, std::string>&)> onConversionData,
                       std::function<void(const std::string& error)> onConversionFailed) = 0;
};

class SocialService {
public:
    virtual ~SocialService() = default;
    virtual bool IsInitialized() const = 0;
    virtual void Init(std::function<void()> onInitialized) = 0;
    virtual void ActivateApp() = 0;
};

}  // namespace vd
