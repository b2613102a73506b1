#pragma once
// Shrinks the pages of the page-snapping list on the same object to half size when it starts.

#include "engine/Component.h"

namespace vd {

class ScrollScale : public Component {
public:
    static constexpr float kPageScale = 0.5f;
    void Start() override;
};

}  // namespace vd
