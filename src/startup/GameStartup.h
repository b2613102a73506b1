#pragma once
// How the game starts, the same in both apps: what the first scene of a phone build does when
// the app opens. An app keeps one GameStartup for its whole run. It puts in the local stand-ins
// of the outside services and arranges that the first scene of every world receives the
// components that live as long as the app:
//   - the audio object (AudioManager, MusicManager, UiSoundsManager), before the settings;
//   - GameSettings: the frame rate of 60 and the saved sound, music and vibration switches;
//   - MaxIntegration with its consent panel: starts the advertising service and, on the first
//     launch, shows the consent panel (the headless app accepts it, as its player would);
//   - AfIntegration and FbIntegration: start the attribution and social services.
// The first time the components are placed it also registers the daily-reward reminder channel
// and reports a launch from a reminder ("reward_notification"), as the menu's start does.
//
// The providers installed: LocalNotifications (told whether a reminder opened the app),
// LocalAttribution, LocalSocial and LocalAdvertising with the app's outcome. A run that needs
// other adverts (the simulator's --ads) replaces the advertising service before its first scene.

#include "platform/providers/LocalAdvertising.h"

namespace vd {

class World;

class GameStartup {
public:
    static constexpr const char* kObjectName = "GameServices";  // the surviving object
    static constexpr const char* kConsentPanelName = "ConsentPanel";

    struct Options {
        bool openedFromNotification = false;  // --from-notification: a reminder was tapped
        LocalAdvertising::Outcome adverts = LocalAdvertising::Outcome::Interactive;
        bool acceptConsent = false;  // the headless app's stand-in for the player's tap on accept
    };

    // Installs the providers and the first-scene hook. Made once the command line is read,
    // before any scene loads; going away takes the providers and the hook away again.
    explicit GameStartup(const Options& options);
    ~GameStartup();
    GameStartup(const GameStartup&) = delete;
    GameStartup& operator=(const GameStartup&) = delete;

    // What the hook does before a scene builds into `world`: places every surviving component
    // that has no instance yet and, the first time, does the start duties. Nothing when all
    // are in place.
    static void PlaceSurvivors(World& world);
};

}  // namespace vd
