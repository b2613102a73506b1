#pragma once
// The outline highlight of the menu camera: drawn round the showcase fighter (its `target`)
// while enabled. Panels that cover the menu switch it off through the menu controller.

#include "engine/OutlineLook.h"

namespace vd {

class OutlineEffect : public OutlineLook {};

}  // namespace vd
