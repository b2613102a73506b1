#pragma once
// The app and its system: version, identifiers, platform, language, network, browser, quit
// and the target frame rate.

#include <functional>
#include <string>

namespace vd {

enum class PlatformKind { Desktop, Android, IPhone, Headless };

class AppSystem {
public:
    virtual ~AppSystem() = default;
    virtual std::string Version() const = 0;
    virtual std::string PackageId() const = 0;
    virtual PlatformKind Platform() const = 0;
    // The system's language as an ISO 639-1 code ("en", "ru", "zh"...), possibly with region.
    virtual std::string SystemLanguage() const = 0;
    virtual bool IsNetworkReachable() const = 0;
    virtual void OpenUrl(const std::string& url) = 0;
    virtual void Quit() = 0;
    virtual bool QuitRequested() const = 0;
    virtual void SetTargetFrameRate(int fps) = 0;
    virtual int TargetFrameRate() const = 0;
};

// A plain implementation shared by both apps; the desktop app overrides the browser. Whether the
// network is reachable comes from a probe the platform installs (none: never reachable).
class BasicAppSystem : public AppSystem {
public:
    using NetworkProbe = std::function<bool()>;

    BasicAppSystem(PlatformKind platform, std::string language) : platform_(platform), language_(std::move(language)) {}
    std::string Version() const override;
    std::string PackageId() const override { return "com.vorndaggers.game"; }
    PlatformKind Platform() const override { return platform_; }
    std::string SystemLanguage() const override { return language_; }
    bool IsNetworkReachable() const override { return networkProbe_ && networkProbe_(); }
    void OpenUrl(const std::string& url) override;
    void Quit() override { quit_ = true; }
    bool QuitRequested() const override { return quit_; }
    void SetTargetFrameRate(int fps) override { fps_ = fps; }
    int TargetFrameRate() const override { return fps_; }
    void SetSystemLanguage(std::string language) { language_ = std::move(language); }
    void SetNetworkProbe(NetworkProbe probe) { networkProbe_ = std::move(probe); }
    bool HasNetworkProbe() const { return static_cast<bool>(networkProbe_); }

private:
    PlatformKind platform_;
    std::string language_;
    bool quit_ = false;
    int fps_ = 60;
    NetworkProbe networkProbe_;
};

// The system language from the locale environment (LC_ALL, LC_MESSAGES, LANG), e.g. "ru_RU".
std::string LocaleLanguage();

}  // namespace vd
