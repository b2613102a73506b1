#pragma once
// The outcome of a navigation mesh build: the mesh, or a message saying what is wrong.

#include <memory>
#include <string>

namespace vd {

class NavMesh;

struct NavMeshBuildResult {
    std::shared_ptr<NavMesh> mesh;  // null when the build failed
    std::string error;              // empty on success
};

}  // namespace vd
