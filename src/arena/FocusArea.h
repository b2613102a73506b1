#pragma once
// The target sensor of a fighter: on each physics step it hands the fighter the nearest target
// it saw at the previous step (so the focus lags one step), then looks again for fighters
// (layer "Character", not its own) and chests (layer "Chest") within kRadius of itself. Dead
// fighters have their collider switched off and are not seen. Only bots act on the focus.

#include <vector>

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace vd {

class Collider;
class GameObject;
class Player;

class FocusArea : public Component {
public:
    static constexpr float kRadius = 6.0f;  // world units: how far the sensor sees

    Ref<vd::Player> player;                // the fighter this sensor belongs to (on this object or a parent)
    std::vector<Ref<GameObject>> targets;  // objects seen at the last physics step, in query order

    void Awake() override;
    void FixedUpdate() override;

    // The object is the fighter's own or one of its parts.
    static bool BelongsTo(const GameObject& object, const vd::Player& fighter);
    // The target nearest to `from`; ties go to the first. Null when none is left.
    static GameObject* Nearest(const std::vector<Ref<GameObject>>& candidates, const glm::vec3& from);

private:
    std::vector<Collider*> hits_;  // reused query buffer
};

}  // namespace vd
