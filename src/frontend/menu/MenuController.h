#pragma once
// The menu scene's controller, on the object tagged "MenuController". It keeps the stack of
// open screens (the main menu at the bottom, never popped), answers the back key, starts a
// death match, owns the showcase fighter, the exit confirmation, the outline effect of the
// menu camera, the consent panel's actions and the rewarded advert for coins.
//
// Screens open three ways: NavigateForward (a full screen: the one below hides, and a pop-up
// with the screen under it), NavigateOver (a pop-up: the screen below stays shown) and
// NavigateReplace (the top screen leaves the stack). NavigateBack closes the top screen and
// shows again what it covered; on the main menu it opens the exit confirmation.
//
// When the scene starts: the lobby music, the outline effect looked up, the quests refreshed,
// the main menu opened, the daily reward over it when one is due, the reminders checked.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "services/OutlineSwitch.h"

namespace vd {

class AdsLoader;
class Camera;
class GameObject;
class LoadingScreen;
class NotEnoughCoins;
class OutlineEffect;
class Screen;
class UiScrollView;
class World;

class MenuController : public Component, public OutlineSwitch {
public:
    static constexpr const char* kTag = "MenuController";
    static constexpr std::int32_t kAdvertCoins = 300;  // coins a watched advert pays
    static constexpr const char* kAdvertCategory = "reward";
    static constexpr const char* kAdvertItemId = "ads_watch";
    // How far the background creeps down each frame (of its whole scroll range).
    static constexpr float kBackgroundCreep = 0.0001f;

    Ref<Camera> cam;
    Ref<GameObject> character;  // the showcase of the player's fighter
    Ref<LoadingScreen> loadingScreen;
    Ref<Screen> menuScreen;
    Ref<Screen> weaponScreen;
    Ref<Screen> characterScreen;
    Ref<Screen> leagueScreen;
    Ref<Screen> dailyReward;
    Ref<AdsLoader> adsLoader;
    Ref<GameObject> exitDialog;
    Ref<UiScrollView> backgroundScroll;
    Ref<OutlineEffect> outlineEffect;
    Ref<NotEnoughCoins> notEnoughCoins;  // the back key closes it first while it is open
    std::vector<Ref<Screen>> screenStack;  // last is the top

    // The controller of the world's menu scene, found by its tag; null outside the menu.
    static MenuController* Find(const World& world);

    void Start() override;
    void Update() override;

    void NavigateForward(Screen* screen);
    void NavigateOver(Screen* screen);
    void NavigateReplace(Screen* screen);
    void NavigateBack();
    void DisplayCharacter();

    void ExitPressed(bool open);
    void ExitApplication();
    void StartDeathMatch();
    void GetMoreCoins(const std::string& placement);
    void AcceptGdpr();
    void OpenTerms();
    void HideOutline(bool hide) override;

    Screen* Top() const;

private:
    void StartSequenceOfScene();
    void ConnectConsentPanel();
    bool ConsentOpen() const;
};

}  // namespace vd
