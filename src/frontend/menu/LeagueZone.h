#pragma once
// One zone of the league map: its three looks (active, passed, locked), the progress of the due
// zone ("best stage / stages") with one pip per arena, and its size, largest at the map's centre.

#include <cstdint>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace vd {

class GameObject;
class UIText;
class RectTransform;

class LeagueZone : public Component {
public:
    enum class State : std::int32_t { Active = 0, Locked = 1, Passed = 2 };
    static constexpr float kMinScale = 0.75f;
    static constexpr float kScaleReach = 3.0f;  // s = clamp((reach - |x|) / reach, min, 1)

    Ref<GameObject> stages;
    Ref<GameObject> active;
    Ref<GameObject> passed;
    Ref<GameObject> locked;
    Ref<UIText> progress;
    Ref<RectTransform> view;  // the map's view: x is measured from its centre, in pages x 0.75

    void UpdateState(State state);
    void LateUpdate() override;
};

}  // namespace vd
