#pragma once
// The floating timer over a rune spot, as values: the text it shows. It is visible while its
// object is active; a label on the same object, when there is one, shows the same text.

#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace vd {

class UIText;

class RuneIndicator : public Component {
public:
    std::string timer;   // whole seconds until the next rune, e.g. "12"
    Ref<UIText> label;   // the drawn text; empty when nothing draws the timer

    void SetTimer(std::string text);
};

}  // namespace vd
