#pragma once
// The placement names of the rewarded-advert offers, reported with every advert event. The
// result screen and the revive offer use fixed names; the others are the scenes' defaults.

namespace vd {

struct AdPlacement {
    static constexpr const char* DoubleReward = "double_reward";  // result screen: doubled reward
    static constexpr const char* Revive = "revive";               // revive offer
    static constexpr const char* MenuCoins = "menu_coins";        // the menus' coin offer
    static constexpr const char* PromptCoins = "not_enough_coins";  // the not-enough-coins prompt
    static constexpr const char* BonusPerk = "bonus_perk";        // bonus stage: one more perk
    static constexpr const char* BonusHeal = "bonus_heal";        // bonus stage: a full heal
};

}  // namespace vd
