#pragma once
// The navigation mesh of the current world, for game code and scene builders.
//
//   auto built = NavMesh::Build(source);
//   Navigation::SetActiveMesh(built.mesh);  // agents now walk on it
//
// Agents (NavMeshAgent) walk on the active mesh; a scene change clears it.

#include <memory>

namespace vd {

class NavMesh;

class Navigation {
public:
    static void SetActiveMesh(std::shared_ptr<const NavMesh> mesh);
    // The active mesh of the current world, or null.
    static const NavMesh* ActiveMesh();
};

}  // namespace vd
