#pragma once
// Places rectangles on a square page in shelves (rows of similar height), left to right, with
// a gap between neighbours so filtering never bleeds one image into the next. CPU only; the
// UI atlas keeps one packer per texture page.

#include <optional>
#include <vector>

#include <glm/vec2.hpp>

namespace vd {

class AtlasPacker {
public:
    static constexpr int kGap = 1;  // pixels between two images

    explicit AtlasPacker(int size) : size_(size) {}

    // The top-left corner for an image of `size` pixels, or none when the page is full.
    std::optional<glm::ivec2> Place(glm::ivec2 size);
    void Clear() { shelves_.clear(); nextY_ = 0; }
    int size() const { return size_; }
    // Fraction of the page's height the shelves take (0..1).
    float Used() const { return static_cast<float>(nextY_) / static_cast<float>(size_); }

private:
    struct Shelf {
        int y = 0;
        int height = 0;
        int nextX = 0;
    };
    int size_;
    int nextY_ = 0;
    std::vector<Shelf> shelves_;
};

}  // namespace vd
