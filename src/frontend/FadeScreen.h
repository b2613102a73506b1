#pragma once
// The fade panel: fades out first, then loads a scene at once (nothing is loaded in advance).
// FadeToScreen fires "FadeOut" on the panel's animator; the fade-out clip ends by calling
// OnFadeComplete, which replaces the current scene with screenToLoad.

#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/animation/Animator.h"

namespace vd {

class FadeScreen : public Component {
public:
    // The panel animator's fade-out trigger.
    static constexpr int FadeOut = Animator::StringToHash("FadeOut");

    Ref<Animator> animator;    // the panel's animator, found on the same object
    std::string screenToLoad;  // the scene to load after the fade

    void Awake() override;

    void FadeToScreen(const std::string& screenName);
    // Called by the fade-out clip when it ends.
    void OnFadeComplete();

private:
    Animator* PanelAnimator();
};

}  // namespace vd
