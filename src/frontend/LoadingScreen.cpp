/*
 * Loads a scene behind a panel and swaps to it after a fade. The sequence holds the load's
 * activation and polls it frame by frame; at the held progress it fires the fade, and the clip's
 * event reaches OnFadeComplete, which lets the scene in.
 */
#include "frontend/LoadingScreen.h"

#include "core/Log.h"
#include "core/Random.h"
#include "engine/GameObject.h"

namespace vd {
namespace {

constexpr const char* kFadeCompleteEvent = "OnFadeComplete";

}  // namespace

std::string LoadingScreen::RandomGameScreen() {
    // The upper bound is exclusive: 15 names give an index from 0 to 14.
    const int i = Random::Engine().Range(0, static_cast<int>(GameScreens.size()));
    return std::string(GameScreens[static_cast<size_t>(i)]);
}

void LoadingScreen::Awake() { PanelAnimator(); }

void LoadingScreen::Start() {
    // Tries again for an animator that was not yet on the object in Awake.
    PanelAnimator();
    if (loadOnStart) StartSequence(LoadSceneAsync());
}

Animator* LoadingScreen::PanelAnimator() {
    if (!animator) {
        animator = GetComponent<Animator>();
        if (animator) {
            Ref<LoadingScreen> self(this);
            animator->SetEventSink([self](const AnimationEvent& e) {
                if (self && e.functionName == kFadeCompleteEvent) self->OnFadeComplete();
            });
        }
    }
    return animator.get();
}

void LoadingScreen::LoadScene(const std::string& strName) {
    screenName = strName;
    StartSequence(LoadSceneAsync());
}

Sequence LoadingScreen::LoadSceneAsync() {
    co_await Wait(kLoadDelay);
    operation = SceneManager::LoadSceneAsync(screenName);
    if (!operation) co_return;  // unknown scene, already logged
    // Held before the first poll; otherwise the new scene could replace this one before the fade
    // has played.
    operation->allowSceneActivation = false;
    while (true) {
        if (operation->isDone) co_return;
        // An exact comparison, so it relies on a held load reporting this very value.
        if (operation->progress == kHeldProgress) {
            StartFadeOut();
            co_return;
        }
        co_await NextFrame();
    }
}

void LoadingScreen::StartFadeOut() {
    if (Animator* a = PanelAnimator()) {
        a->SetTrigger(FadeOut);
        return;
    }
    // Without a panel animation nothing would ever release the load: go on at once.
    Log::Warn("frontend", "loading panel \"" + gameObject().name + "\" has no animator; switching without a fade");
    OnFadeComplete();
}

void LoadingScreen::OnFadeComplete() {
    if (operation) operation->allowSceneActivation = true;
}

}  // namespace vd
