#pragma once
// One value of a stat or perk panel: the kind of value it shows and its text, coloured for an
// active or an inactive value.

#include <string>

#include <glm/vec4.hpp>

#include "combat/Perk.h"
#include "engine/Component.h"
#include "engine/Ref.h"

namespace vd {

class UIText;

class StatCell : public Component {
public:
    Perk::Modificator perk = Perk::Modificator::Health;
    Ref<UIText> valueField;
    glm::vec4 activeColor{1.0f, 1.0f, 1.0f, 1.0f};
    glm::vec4 inactiveColor{0.55f, 0.57f, 0.62f, 1.0f};

    Perk::Modificator Modificator() const { return perk; }

    // The text, coloured active or inactive.
    void SetData(const std::string& value, bool active);
    // Shown only when active; the text in the active colour either way.
    void SetDataAndHide(const std::string& value, bool active);
};

}  // namespace vd
