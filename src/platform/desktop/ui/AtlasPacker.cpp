#include "platform/desktop/ui/AtlasPacker.h"

namespace vd {
namespace {

// A shelf takes images from this fraction of its height up to its height, so small glyphs do
// not waste tall rows.
constexpr float kShelfFit = 0.7f;

}  // namespace

std::optional<glm::ivec2> AtlasPacker::Place(glm::ivec2 size) {
    if (size.x <= 0 || size.y <= 0 || size.x > size_ || size.y > size_) return std::nullopt;
    for (Shelf& shelf : shelves_) {
        if (size.y <= shelf.height && static_cast<float>(size.y) >= kShelfFit * static_cast<float>(shelf.height) &&
            shelf.nextX + size.x <= size_) {
            glm::ivec2 at{shelf.nextX, shelf.y};
            shelf.nextX += size.x + kGap;
            return at;
        }
    }
    if (nextY_ + size.y > size_) {
        // No new shelf fits: any shelf tall enough with room left takes it.
        for (Shelf& shelf : shelves_) {
            if (size.y <= shelf.height && shelf.nextX + size.x <= size_) {
                glm::ivec2 at{shelf.nextX, shelf.y};
                shelf.nextX += size.x + kGap;
                return at;
            }
        }
        return std::nullopt;
    }
    shelves_.push_back({nextY_, size.y, size.x + kGap});
    const glm::ivec2 at{0, nextY_};
    nextY_ += size.y + kGap;
    return at;
}

}  // namespace vd
