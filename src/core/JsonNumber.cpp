/*
 * Narrows parsed JSON numbers by testing the range in the wide type first and converting only
 * afterwards, giving nothing instead of a clamped value.
 */
#include "core/JsonNumber.h"

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

namespace vd {

std::optional<float> JsonFloat(const nlohmann::json& value) {
    if (!value.is_number()) return std::nullopt;
    const double v = value.get<double>();
    if (!std::isfinite(v) || std::fabs(v) > static_cast<double>(std::numeric_limits<float>::max())) return std::nullopt;
    return static_cast<float>(v);
}

std::optional<std::int32_t> JsonInt32(const nlohmann::json& value) {
    constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
    constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
    // Must come before the signed test, which also accepts unsigned values: 18446744073709551615
    // read as int64 would become -1 and pass the range check.
    if (value.is_number_unsigned()) {
        const auto v = value.get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(kMax)) return std::nullopt;
        return static_cast<std::int32_t>(v);
    }
    if (value.is_number_integer()) {
        const auto v = value.get<std::int64_t>();
        if (v < kMin || v > kMax) return std::nullopt;
        return static_cast<std::int32_t>(v);
    }
    return std::nullopt;
}

}  // namespace vd
