#pragma once
// The choice of mode: the death match, and the league, whose button opens from the fifth rank
// (rank index 4) on; below it a lock notice shows. The outline effect is off while it shows.

#include <cstdint>

#include "engine/Ref.h"
#include "frontend/menu/Screen.h"

namespace vd {

class UIText;
class UiButton;

class ModeScreen : public Screen {
public:
    static constexpr std::int32_t kLeagueRankIndex = 4;  // the first rank index that opens the league

    Ref<UiButton> battleRoyaleBtn;
    Ref<UIText> battleRoyaleLockText;

    void Show() override;
    void Hide() override;
};

}  // namespace vd
