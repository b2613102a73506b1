#pragma once
// One star of the rate-us prompt: the rating it stands for and its filled look.

#include <cstdint>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace vd {

class GameObject;

class RatingStar : public Component {
public:
    Ref<GameObject> star;  // the filled look
    std::int32_t value = 1;

    void Activate(bool active);
};

}  // namespace vd
