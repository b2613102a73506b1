#pragma once
// The main menu's panel with the stats of the equipped character and weapon.

#include "engine/Component.h"
#include "engine/Ref.h"
#include "frontend/menu/StatCell.h"

namespace vd {

class StatList : public Component {
public:
    Ref<StatCell> healthCell;
    Ref<StatCell> speedCell;
    Ref<StatCell> damageCell;
    Ref<StatCell> attackSpeedCell;
    Ref<StatCell> critCell;
    Ref<StatCell> vampirismCell;
    Ref<StatCell> bleedCell;
    Ref<StatCell> evasionCell;
    Ref<StatCell> regenCell;

    // Fills the cells from the stat block of the saved character and weapon.
    void UpdateStats();
};

}  // namespace vd
