#pragma once
// A timed effect object (blood, level-up, stun, rune glows...): activating it shows its object
// until a moment of game time; each frame while shown it hides itself once that moment has
// passed. Activating an effect that is already shown only moves its end time.

#include "engine/Component.h"

namespace vd {

class ReusableFx : public Component {
public:
    float lifeTime = 1.0f;   // seconds, >= 0: how long Activate() shows the effect (content)
    float timeToDie = 0.0f;  // game-clock seconds at which the effect hides

    // Shows the effect until now + lifeTime.
    void Activate();
    // Shows the effect until now + t seconds.
    void Activate(float t);
    // Hides the effect at once.
    void Deactivate();
    // The effect object is shown.
    bool IsShown() const;

    void Update() override;
};

}  // namespace vd
