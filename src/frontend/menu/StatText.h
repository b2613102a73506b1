#pragma once
// How the stat and perk panels write their values: health and damage as whole numbers, speeds
// with one or two decimals, chances as nearest(value x 100) "%", regeneration as health points
// per tick.

#include <string>

namespace vd {

class StatText {
public:
    static constexpr const char* kHpsKey = "n_hps";
    static constexpr const char* kNoRegeneration = "0 hps";
    static constexpr const char* kNoChance = "0%";

    static std::string Whole(int value);
    static std::string OneDecimal(float value);
    static std::string TwoDecimals(float value);
    static std::string Percent(float fraction);
    // The translation of "n_hps" with nearest(regeneration x health).
    static std::string Regeneration(float regeneration, int health);
};

}  // namespace vd
