#pragma once
// The loading panel: loads a scene in the background while the panel shows, fades out, then
// lets the loaded scene replace the current one.
//
// The caller shows the panel's object, then calls LoadScene(name) (or sets screenName and
// starts LoadSceneAsync on the panel: `panel->StartSequence(panel->LoadSceneAsync())`). The
// sequence waits a second, starts the background load with its activation held, and once the
// load waits at 0.9 fires "FadeOut" on the panel's animator. The fade-out clip ends by calling
// OnFadeComplete, which releases the activation.

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/SceneManager.h"
#include "engine/Sequence.h"
#include "engine/animation/Animator.h"

namespace vd {

class LoadingScreen : public Component {
public:
    // The fifteen arena scenes, zone by zone.
    static constexpr std::array<std::string_view, 15> GameScreens = {
        "Arena_1_1", "Arena_1_2", "Arena_1_3", "Arena_2_1", "Arena_2_2", "Arena_2_3", "Arena_3_1", "Arena_3_2",
        "Arena_3_3", "Arena_4_1", "Arena_4_2", "Arena_4_3", "Arena_5_1", "Arena_5_2", "Arena_5_3"};
    // The panel animator's fade-out trigger.
    static constexpr int FadeOut = Animator::StringToHash("FadeOut");
    // Seconds the panel shows before the background load begins.
    static constexpr float kLoadDelay = 1.0f;
    // Progress at which a load with held activation waits.
    static constexpr float kHeldProgress = 0.9f;

    std::string screenName = "MenuScreen";  // the scene to load
    bool loadOnStart = false;               // start loading when the panel first runs
    Ref<Animator> animator;                 // the panel's animator, found on the same object
    std::shared_ptr<AsyncOperation> operation;  // the background load in progress

    // One of GameScreens, each equally likely (the engine random source).
    static std::string RandomGameScreen();

    void Awake() override;
    void Start() override;

    // Sets screenName and starts the loading sequence on this panel.
    void LoadScene(const std::string& strName);
    // The loading sequence.
    Sequence LoadSceneAsync();
    // Called by the panel's fade-out clip when it ends: the loaded scene takes over.
    void OnFadeComplete();

private:
    Animator* PanelAnimator();
    void StartFadeOut();
};

}  // namespace vd
