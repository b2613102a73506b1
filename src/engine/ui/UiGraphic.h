#pragma once
// The base of every UI element that draws (UIText, UiImage): a colour, whether the pointer can
// land on it, and the tint a selectable (button, slider...) puts on it for its current look.
// The UI tree calls Draw once per frame for each graphic on an active object.

#include <glm/vec4.hpp>

#include "engine/Component.h"
#include "engine/ui/UiDrawList.h"

namespace vd {

class RectTransform;

class UiGraphic : public Component {
public:
    glm::vec4 color{1.0f};       // RGBA, each 0..1
    bool raycastTarget = true;   // the pointer lands on it (and so on its object's handlers)
    glm::vec4 tint{1.0f};        // multiplied into color; set by the selectable it is the look of

    glm::vec4 drawColor() const { return color * tint; }
    // Appends this graphic's drawing for `rect`.
    virtual void Draw(UiDrawList& list, const RectTransform& rect) = 0;
};

}  // namespace vd
