#pragma once
// How an ability acts once it is cast.

#include <cstdint>

#include "core/EnumHelper.h"

namespace vd {

enum class Mechanics : std::int32_t {
    Range = 0,  // a projectile flies forward and hits what its volume meets
    Melee = 1,  // a strike in front of the caster, each fighter at most once per cast
    Aura = 2,   // a pulse around the caster every half second for the whole impact window
    Dash = 3,   // the caster is pushed forward and hits each fighter it passes once
    Buff = 4,   // the modifiers act on the caster itself, once per cast
    Trap = 5,   // laid where cast, it hits each opponent who steps in once for the whole impact window
};

template <>
struct EnumTable<Mechanics> {
    static constexpr EnumEntry<Mechanics> entries[] = {
        {Mechanics::Range, "Range", ""}, {Mechanics::Melee, "Melee", ""}, {Mechanics::Aura, "Aura", ""},
        {Mechanics::Dash, "Dash", ""},   {Mechanics::Buff, "Buff", ""},   {Mechanics::Trap, "Trap", ""},
    };
};

}  // namespace vd
