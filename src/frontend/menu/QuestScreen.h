#pragma once
// The quest screen: one row per active quest (five) and the coin balance.

#include "engine/Ref.h"
#include "frontend/menu/Screen.h"

namespace vd {

class GameObject;
class UIText;

class QuestScreen : public Screen {
public:
    Ref<GameObject> rows;  // children carry the QuestRows
    Ref<UIText> coinsValue;

    void Show() override;
    void Hide() override;
    void Update() override;
};

}  // namespace vd
