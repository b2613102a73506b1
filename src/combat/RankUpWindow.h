#pragma once
// The rank-up window: the new rank and, when the rank makes items available, their cells.
// `rewards` holds one cell per catalogue item, each named exactly like the item.
//
// The window is this component's object: shown and hidden through its active flag.

#include "engine/Component.h"
#include "engine/Ref.h"

namespace vd {

class GameObject;
class UIText;

class RankUpWindow : public Component {
public:
    Ref<UIText> rankValue;        // the new rank as shown ("{0}" of rank + 1)
    Ref<GameObject> rewardsBlock; // the panel of new items, shown only when there are some
    Ref<GameObject> rewards;      // container of the item cells (RankRewardCell), named like items

    // Fills the window for the current rank and shows it. With `reward`, every cell named like
    // a weapon, then a character, whose rank is the current rank is initialised and shown;
    // the other cells stay hidden.
    void Setup(bool reward);
    bool IsShown() const;
};

}  // namespace vd
