/*
 * Casts one ray per viewed frame from its own object to the player and keeps hiddenObjects in step
 * with the hits. A first pass switches newly hit walls to their see-through look and records them;
 * a second restores and drops those no longer hit, with seen_ as this frame's list of hit objects.
 */
#include "arena/HideWalls.h"

#include <algorithm>

#include "arena/Player.h"
#include "arena/TransparentWall.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

namespace vd {

void HideWalls::Start() {
    hiddenObjects.clear();
    if (!player) player = world().FindWithTag(Player::kPlayerTag);
}

void HideWalls::Update() {
    // the looks are all it changes: with nobody watching there is nothing to do
    if (!world().viewed()) return;
    const GameObject* target = player.get();
    if (!target) return;
    const glm::vec3 from = transform().position();
    const glm::vec3 v = target->transform().position() - from;
    const float length = glm::length(v);
    seen_.clear();
    // At zero distance v / length would divide by zero; with the hits cleared instead, the hidden
    // walls get their own look back.
    if (length > 0.0f) {
        Physics::RaycastAllNonAlloc(from, v / length, length, hits_, layerMask);
    } else {
        hits_.clear();
    }
    for (const RaycastHit& hit : hits_) {
        if (!hit.collider) continue;
        GameObject& object = hit.collider->gameObject();
        seen_.push_back(&object);
        TransparentWall* wall = object.GetComponent<TransparentWall>();
        if (!wall) continue;
        if (std::find(hiddenObjects.begin(), hiddenObjects.end(), &object) != hiddenObjects.end()) continue;
        hiddenObjects.emplace_back(&object);
        wall->Hide(true);
    }
    std::erase_if(hiddenObjects, [this](const Ref<GameObject>& entry) {
        GameObject* object = entry.get();
        // An object destroyed in the meantime leaves an empty Ref, which is dropped with nothing
        // to restore.
        if (!object) return true;
        if (std::find(seen_.begin(), seen_.end(), object) != seen_.end()) return false;
        if (TransparentWall* wall = object->GetComponent<TransparentWall>()) wall->Hide(false);
        return true;
    });
}

}  // namespace vd
