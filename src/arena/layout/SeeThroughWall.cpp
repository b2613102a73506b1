/*
 * Remembers the wall's state and recolours its DebugShape, if it has one.
 */
#include "arena/layout/SeeThroughWall.h"

#include "engine/DebugShape.h"

namespace vd {

void SeeThroughWall::Hide(bool hide) {
    hidden_ = hide;
    if (auto* shape = GetComponent<DebugShape>()) shape->color = hide ? transparentColor : defaultColor;
}

}  // namespace vd
