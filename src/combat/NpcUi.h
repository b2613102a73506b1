#pragma once
// A vendor's name label as values: the name in the player's language (from the vendor's
// localisation key, content) and the world point the label floats at. The drawing reads them;
// the label follows `target` after every frame.

#include <string>

#include <glm/vec3.hpp>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace vd {

class GameObject;

class NpcUi : public Component {
public:
    static constexpr float kFallbackHeight = 2.6f;  // metres above the vendor's feet without a target

    std::string npcNameKey;  // localisation key of the vendor's name (content)
    Ref<GameObject> target;  // the anchor above the vendor's head

    // Label values.
    std::string nick;         // the translated name; empty until the label starts
    glm::vec3 anchor{0.0f};   // world position the label follows

    void Start() override;
    void LateUpdate() override;

private:
    glm::vec3 AnchorPosition() const;
};

}  // namespace vd
