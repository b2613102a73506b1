#include "platform/desktop/ui/RadialFill.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace vd {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kDegrees = kPi / 180.0f;
constexpr float kEpsilon = 1e-4f;

// Screen angles (y down): 0 right, 90 down, 180 left, 270 up; growing angles turn clockwise.
struct Sweep {
    glm::vec2 centre;  // 0..1 of the quad, y down
    float start;       // degrees, where a clockwise fill starts
    float range;       // degrees the full fill covers
};

Sweep SweepOf(UiFillMethod method, int origin) {
    origin = ((origin % 4) + 4) % 4;
    switch (method) {
        case UiFillMethod::Radial90: {
            // Origins: bottom-left, top-left, top-right, bottom-right corners.
            static constexpr glm::vec2 kCorners[] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
            static constexpr float kStarts[] = {270.0f, 0.0f, 90.0f, 180.0f};
            return {kCorners[origin], kStarts[origin], 90.0f};
        }
        case UiFillMethod::Radial180: {
            // Origins: the middle of the bottom, left, top and right edges.
            static constexpr glm::vec2 kEdges[] = {{0.5f, 1}, {0, 0.5f}, {0.5f, 0}, {1, 0.5f}};
            static constexpr float kStarts[] = {180.0f, 270.0f, 0.0f, 90.0f};
            return {kEdges[origin], kStarts[origin], 180.0f};
        }
        default: {
            // Origins: the sweep starts pointing at the bottom, right, top or left.
            static constexpr float kStarts[] = {90.0f, 0.0f, 270.0f, 180.0f};
            return {{0.5f, 0.5f}, kStarts[origin], 360.0f};
        }
    }
}

// Where the ray from `c` at `angle` leaves the unit square.
glm::vec2 Exit(glm::vec2 c, float angle) {
    const glm::vec2 d{std::cos(angle * kDegrees), std::sin(angle * kDegrees)};
    float t = 1e9f;
    if (d.x > kEpsilon) t = std::min(t, (1.0f - c.x) / d.x);
    if (d.x < -kEpsilon) t = std::min(t, -c.x / d.x);
    if (d.y > kEpsilon) t = std::min(t, (1.0f - c.y) / d.y);
    if (d.y < -kEpsilon) t = std::min(t, -c.y / d.y);
    return c + d * t;
}

}  // namespace

std::vector<RadialFill::Vertex> RadialFill::Triangles(const UiPixelRect& rect, glm::vec2 uvMin, glm::vec2 uvMax,
                                                      const UiFill& fill) {
    std::vector<Vertex> out;
    if (fill.method != UiFillMethod::Radial90 && fill.method != UiFillMethod::Radial180 &&
        fill.method != UiFillMethod::Radial360) {
        return out;
    }
    const float amount = std::clamp(fill.amount, 0.0f, 1.0f);
    if (amount <= 0.0f) return out;
    const Sweep sweep = SweepOf(fill.method, fill.origin);
    // Angles from a to b, increasing; an anticlockwise fill starts at the range's far end.
    const float length = sweep.range * amount;
    const float a = fill.clockwise ? sweep.start : sweep.start + sweep.range - length;
    const float b = a + length;

    // The outline: the start ray's exit, the square's corners within the sweep, the end ray's exit.
    std::vector<glm::vec2> rim{Exit(sweep.centre, a)};
    struct Corner {
        float angle;
        glm::vec2 p;
    };
    std::vector<Corner> corners;
    for (glm::vec2 p : {glm::vec2{0, 0}, glm::vec2{1, 0}, glm::vec2{1, 1}, glm::vec2{0, 1}}) {
        const glm::vec2 d = p - sweep.centre;
        if (glm::length(d) < kEpsilon) continue;
        float angle = std::atan2(d.y, d.x) / kDegrees;
        while (angle < a) angle += 360.0f;
        while (angle >= a + 360.0f) angle -= 360.0f;
        if (angle > a + kEpsilon && angle < b - kEpsilon) corners.push_back({angle, p});
    }
    std::sort(corners.begin(), corners.end(), [](const Corner& l, const Corner& r) { return l.angle < r.angle; });
    for (const Corner& c : corners) rim.push_back(c.p);
    rim.push_back(Exit(sweep.centre, b));

    auto vertex = [&](glm::vec2 unit) {
        return Vertex{rect.min + unit * (rect.max - rect.min), uvMin + unit * (uvMax - uvMin)};
    };
    const Vertex centre = vertex(sweep.centre);
    for (std::size_t i = 0; i + 1 < rim.size(); ++i) {
        out.push_back(centre);
        out.push_back(vertex(rim[i]));
        out.push_back(vertex(rim[i + 1]));
    }
    return out;
}

}  // namespace vd
