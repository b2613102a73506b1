#pragma once
// Cycles its image through a list of sprites, animationTime seconds each; the first shows on the
// first frame.

#include <deque>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/UiImage.h"

namespace vd {

class ImageSwitcher : public Component {
public:
    std::vector<std::string> sprites;
    float animationTime = 1.0f;
    Ref<UiImage> image;
    float lastSwitch = 0.0f;  // game time of the next switch

    void Start() override;
    void Update() override;

private:
    std::deque<std::string> queue_;
};

}  // namespace vd
