#pragma once
// Whether a physics query reports trigger colliders.

namespace vd {

enum class QueryTriggerInteraction {
    Collide,  // triggers are reported like solid colliders (the default)
    Ignore,   // triggers are left out
};

}  // namespace vd
