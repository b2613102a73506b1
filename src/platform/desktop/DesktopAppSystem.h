#pragma once
// The app system of the desktop app: the shared basic one, with the browser opened through SDL.

#include "core/AppSystem.h"

namespace vd {

class DesktopAppSystem final : public BasicAppSystem {
public:
    explicit DesktopAppSystem(std::string language) : BasicAppSystem(PlatformKind::Desktop, std::move(language)) {}
    void OpenUrl(const std::string& url) override;
};

}  // namespace vd
