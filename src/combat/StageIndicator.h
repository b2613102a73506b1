#pragma once
// The stage panel shown when the player reaches the bonus stage between two arenas of a league
// zone: one flag per arena of the zone, the cleared ones raised. It shows for two seconds, then
// hides and calls back (the fighter then stops its victory dance).
//
// The panel is this component's object: shown and hidden through its active flag.

#include <functional>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Sequence.h"

namespace vd {

class GameObject;

class StageIndicator : public Component {
public:
    static constexpr float kShowTime = 2.0f;  // seconds the panel stays

    std::vector<Ref<GameObject>> flags;  // one per arena of a zone, in order (content)
    std::function<void()> onHide;        // called once when the panel hides

    // Raises flag i exactly when i < the arenas cleared in this zone run, shows the panel and
    // hides it again after kShowTime, then calls `action`.
    void Show(std::function<void()> action);
    bool IsShown() const;

private:
    Sequence HideLater();
    SequenceId hiding_ = 0;
};

}  // namespace vd
