/*
 * Looks the arena up by its component type, not by object name.
 */
#include "arena/layout/ArenaScene.h"

#include "engine/World.h"

namespace vd {

ArenaScene* ArenaScene::Find(const World& world) { return world.FindObjectOfType<ArenaScene>(); }

}  // namespace vd
