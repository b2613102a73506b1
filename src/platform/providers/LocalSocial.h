#pragma once
// The social-network service of the desktop and headless apps: initialising it only records
// (and logs) that it was initialised. Nothing is sent anywhere.

#include "core/Attribution.h"

namespace vd {

class LocalSocial final : public SocialService {
public:
    void Init() override;
    bool IsInitialized() const override { return initialized_; }

private:
    bool initialized_ = false;
};

}  // namespace vd
