/*
 * Translates the name once, at start, and recomputes the anchor in each LateUpdate; without a
 * target it is a point 2.6 above this object.
 */
#include "combat/NpcUi.h"

#include "engine/GameObject.h"
#include "progression/Localization.h"

namespace vd {

void NpcUi::Start() {
    nick = npcNameKey.empty() ? std::string() : Localization::Instance().Translate(npcNameKey);
    anchor = AnchorPosition();
}

void NpcUi::LateUpdate() { anchor = AnchorPosition(); }

glm::vec3 NpcUi::AnchorPosition() const {
    if (const GameObject* t = target.get()) return t->transform().position();
    return transform().position() + glm::vec3(0.0f, kFallbackHeight, 0.0f);
}

}  // namespace vd
