#pragma once
// One day of the five-day reward cycle in the daily-reward pop-up: coins, or an item shown by its
// own icon, its name and its quality; a tick on the days already collected in this cycle and a glow on today's. It fills
// itself once, the first time it shows.

#include <cstdint>

#include "combat/Quality.h"
#include "engine/Component.h"
#include "engine/Ref.h"

namespace vd {

class GameObject;
class UIText;
class UiImage;

class DailyRewardCell : public Component {
public:
    static constexpr const char* kDayKey = "day_n";

    std::int32_t day = 0;  // 0..4
    Ref<UIText> dayText;
    Ref<GameObject> check;
    Ref<GameObject> coins;
    Ref<GameObject> coinsGlow;
    Ref<UIText> coinsAmount;
    Ref<GameObject> special;  // may be unset: the cell then always shows coins
    Ref<GameObject> specialGlow;
    Ref<UIText> qualityText;
    Ref<UiImage> itemImage;  // optional: the item's own icon (its family's picture when it has none)
    Ref<UIText> itemName;    // optional: the item's shown name

    void Start() override { Fill(); }
    void Fill();
    void SetQuality(Quality quality);

    // The localisation key of a quality: "common", "rare", "epic", "legendary".
    static const char* QualityKey(Quality quality);
};

}  // namespace vd
