#pragma once
// One league's marker over the league map: larger and white for the active league, grey for the
// others.

#include "engine/Component.h"
#include "engine/Ref.h"
#include "frontend/menu/LeagueZone.h"

namespace vd {

class UiImage;

class LeagueIndicator : public Component {
public:
    using State = LeagueZone::State;
    static constexpr float kActiveScale = 1.2f;

    Ref<UiImage> icon;

    void UpdateState(State state);
};

}  // namespace vd
