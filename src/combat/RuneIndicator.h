#pragma once
// The floating timer over a rune spot, as values: the text it shows. It is visible while its
// object is active.

#include <string>

#include "engine/Component.h"

namespace vd {

class RuneIndicator : public Component {
public:
    std::string timer;  // whole seconds until the next rune, e.g. "12"
};

}  // namespace vd
