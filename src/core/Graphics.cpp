/*
 * Maps graphics qualities to names and back through one table, whose order is also the order of
 * Names.
 */
#include "core/Graphics.h"

namespace vd {
namespace {

struct Entry {
    GraphicsQuality quality;
    const char* name;
};

constexpr Entry kNames[] = {
    {GraphicsQuality::Low, "low"},
    {GraphicsQuality::Medium, "medium"},
    {GraphicsQuality::High, "high"},
};

}  // namespace

std::string_view GraphicsService::Name(GraphicsQuality quality) {
    for (const Entry& e : kNames) {
        if (e.quality == quality) return e.name;
    }
    // A value outside the table gets the default's name; the recursion ends there because Medium
    // has an entry.
    return Name(kDefault);
}

// The match is exact, so "High" gives none.
std::optional<GraphicsQuality> GraphicsService::Parse(std::string_view name) {
    for (const Entry& e : kNames) {
        if (name == e.name) return e.quality;
    }
    return std::nullopt;
}

std::vector<std::string> GraphicsService::Names() {
    std::vector<std::string> names;
    for (const Entry& e : kNames) names.emplace_back(e.name);
    return names;
}

}  // namespace vd
