#pragma once
// Numbers read from JSON text, kept to the range of the type they go into. A JSON number may
// hold anything up to the double range (1e300 parses fine); converting one that does not fit a
// float or a 32-bit integer is undefined, so every reader goes through these instead of get<>().

#include <cstdint>
#include <optional>

#include <nlohmann/json_fwd.hpp>

namespace vd {

// The value as a float: none unless it is a finite number within the float range.
std::optional<float> JsonFloat(const nlohmann::json& value);
// The value as a 32-bit integer: none unless it is a whole number (written without a fraction)
// within the 32-bit range.
std::optional<std::int32_t> JsonInt32(const nlohmann::json& value);

}  // namespace vd
