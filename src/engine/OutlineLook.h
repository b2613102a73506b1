#pragma once
// An outline the desktop renderer draws round one object's models and shapes (its children's
// too) while the main camera's object carries this component, enabled: the menu's showcase
// fighter. The outline is the models' own surfaces pushed out by `width` and seen from behind,
// in one flat colour, so it shows only round the silhouette. Plain values; the headless app
// draws nothing.

#include <glm/vec4.hpp>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace vd {

class GameObject;

class OutlineLook : public Component {
public:
    Ref<GameObject> target;                     // what is outlined; empty: nothing
    glm::vec4 color{1.0f, 0.85f, 0.35f, 1.0f};  // opaque
    float width = 0.025f;                       // world units the outline stands out, > 0
};

}  // namespace vd
