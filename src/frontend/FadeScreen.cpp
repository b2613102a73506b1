/*
 * Runs a fade and then a scene load, joined by an animation event. FadeToScreen stores the scene
 * name and fires the trigger; the clip's event comes back through the sink set in PanelAnimator
 * and starts the load.
 */
#include "frontend/FadeScreen.h"

#include "core/Log.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"

namespace vd {
namespace {

constexpr const char* kFadeCompleteEvent = "OnFadeComplete";

}  // namespace

void FadeScreen::Awake() { PanelAnimator(); }

Animator* FadeScreen::PanelAnimator() {
    if (!animator) {
        animator = GetComponent<Animator>();
        if (animator) {
            Ref<FadeScreen> self(this);
            // The sink holds a Ref and tests it, so an event that arrives after this component is
            // gone does nothing.
            animator->SetEventSink([self](const AnimationEvent& e) {
                if (self && e.functionName == kFadeCompleteEvent) self->OnFadeComplete();
            });
        }
    }
    return animator.get();
}

void FadeScreen::FadeToScreen(const std::string& screenName) {
    // Stored before the trigger, because OnFadeComplete reads the name from here.
    screenToLoad = screenName;
    if (Animator* a = PanelAnimator()) {
        a->SetTrigger(FadeOut);
        return;
    }
    Log::Warn("frontend", "fade panel \"" + gameObject().name + "\" has no animator; loading without a fade");
    OnFadeComplete();
}

void FadeScreen::OnFadeComplete() {
    if (screenToLoad.empty()) {
        Log::Warn("frontend", "fade panel \"" + gameObject().name + "\" finished its fade with no scene to load");
        return;
    }
    SceneManager::LoadScene(screenToLoad);
}

}  // namespace vd
