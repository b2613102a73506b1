/*
 * Remembers the requested look and recolours the wall's DebugShape when it has one.
 */
#include "arena/TransparentWall.h"

#include "engine/DebugShape.h"
#include "engine/GameObject.h"

namespace vd {

void TransparentWall::Hide(bool hide) {
    hidden_ = hide;
    if (DebugShape* shape = GetComponent<DebugShape>()) shape->color = hide ? transparentMaterial : defaultMaterial;
}

}  // namespace vd
