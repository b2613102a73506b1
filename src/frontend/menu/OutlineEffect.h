#pragma once
// The outline highlight of the menu camera: drawn round the showcase fighter while enabled.
// Panels that cover the menu switch it off through the menu controller.

#include "engine/Component.h"

namespace vd {

class OutlineEffect : public Component {};

}  // namespace vd
