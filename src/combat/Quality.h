#pragma once
// The quality band of an item, stored as a 32-bit integer. Bots draw their equipment by
// quality band; item tags name the quality by its member name ("{0:G}") or value ("{0:D}").

#include <cstdint>

#include "core/EnumHelper.h"

namespace vd {

enum class Quality : std::int32_t {
    Common = 0,
    Rare = 1,
    Epic = 2,
    Legend = 3,
};

template <>
struct EnumTable<Quality> {
    static constexpr EnumEntry<Quality> entries[] = {
        {Quality::Common, "Common", ""},
        {Quality::Rare, "Rare", ""},
        {Quality::Epic, "Epic", ""},
        {Quality::Legend, "Legend", ""},
    };
};

}  // namespace vd
