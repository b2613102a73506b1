/*
 * Feeds a fighter's focus from a sphere query on each physics step. FixedUpdate first hands over
 * the nearest of the targets stored one step earlier, then empties the list and refills it from
 * the new query. Distances are measured from the fighter, while the query is centred on this
 * object.
 */
#include "arena/FocusArea.h"

#include <limits>

#include "arena/Player.h"
#include "engine/GameObject.h"
#include "engine/Layers.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

namespace vd {

void FocusArea::Awake() {
    player = gameObject().GetComponentInParent<vd::Player>();
}

void FocusArea::FixedUpdate() {
    vd::Player* self = player.get();
    if (!self) return;
    // Clearing here keeps targets seen before death from becoming the focus on the first step
    // after a return.
    if (self->IsDead) {
        // a fallen (or pooled) fighter takes no focus; it looks again once it is back
        targets.clear();
        return;
    }
    const glm::vec3 from = self->transform().position();
    // Nearest gives null for an empty list, so the focus is dropped when nothing was seen.
    self->Focus(Nearest(targets, from));
    targets.clear();

    constexpr LayerMask mask = Layers::MaskOf(Layers::Character) | Layers::MaskOf(Layers::Chest);
    Physics::OverlapSphereNonAlloc(transform().position(), kRadius, hits_, mask);
    for (Collider* hit : hits_) {
        GameObject& object = hit->gameObject();
        // a fighter's own body is not a target; chests always are
        if (object.layer() == Layers::Character && BelongsTo(object, *self)) continue;
        targets.emplace_back(&object);
    }
}

bool FocusArea::BelongsTo(const GameObject& object, const vd::Player& fighter) {
    // Walks up the parents, so a collider on a nested body part still counts as the fighter's own.
    const Transform* own = &fighter.transform();
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        if (t == own) return true;
    }
    return false;
}

GameObject* FocusArea::Nearest(const std::vector<Ref<GameObject>>& candidates, const glm::vec3& from) {
    GameObject* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (const Ref<GameObject>& candidate : candidates) {
        GameObject* object = candidate.get();
        // A target may have been destroyed since the step that stored it, which leaves its
        // reference empty.
        if (!object) continue;
        const glm::vec3 d = object->transform().position() - from;
        const float distance = glm::dot(d, d);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = object;
        }
    }
    return best;
}

}  // namespace vd
