#pragma once
// One item cell of the rank-up window: the item the new rank makes available, with its
// quality label. Each cell's object is named exactly like a catalogue item; the window
// initialises the cells of the items whose rank was just reached, and a cell shows itself then.

#include <string>

#include "combat/Quality.h"
#include "engine/Component.h"
#include "engine/Ref.h"

namespace vd {

struct CharacterData;
class UIText;
struct WeaponData;

class RankRewardCell : public Component {
public:
    Ref<UIText> qualityText;  // the translated quality name

    void InitWeaponReward(const WeaponData& weaponData);
    void InitCharacterReward(const CharacterData& characterData);

    // The localisation key of a quality: "common", "rare", "epic", "legendary".
    static const char* QualityKey(Quality quality);

private:
    void Init(Quality quality);
};

}  // namespace vd
