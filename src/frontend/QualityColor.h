#pragma once
// Each item quality keeps one colour everywhere it is shown (carousel frames and tabs, quality
// labels, the HUD's reward cells, the daily reward): common, rare, epic, legendary.

#include <array>
#include <cstddef>

#include <glm/vec4.hpp>

#include "combat/Quality.h"

namespace vd {

inline glm::vec4 QualityColor(Quality quality) {
    constexpr std::array<glm::vec4, 4> kColors = {
        glm::vec4{0.78f, 0.8f, 0.84f, 1.0f}, glm::vec4{0.32f, 0.62f, 1.0f, 1.0f},
        glm::vec4{0.72f, 0.42f, 1.0f, 1.0f}, glm::vec4{1.0f, 0.66f, 0.16f, 1.0f}};
    const auto index = static_cast<std::size_t>(quality);
    return index < kColors.size() ? kColors[index] : kColors[0];
}

}  // namespace vd
