/*
 * Passes the active mesh to and from the current world's NavigationWorld; with no current world,
 * setting does nothing and reading gives null.
 */
#include "engine/navigation/Navigation.h"

#include "engine/World.h"
#include "engine/navigation/NavigationWorld.h"

namespace vd {

void Navigation::SetActiveMesh(std::shared_ptr<const NavMesh> mesh) {
    if (World::HasCurrent()) NavigationWorld::Of(World::Current()).SetActiveMesh(std::move(mesh));
}

const NavMesh* Navigation::ActiveMesh() {
    if (!World::HasCurrent()) return nullptr;
    const NavigationWorld* n = World::Current().FindSystem<NavigationWorld>();
    return n ? n->activeMesh() : nullptr;
}

}  // namespace vd
