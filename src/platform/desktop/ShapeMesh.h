#pragma once
// Triangle meshes of the debug shapes, built on the CPU: positions and outward normals, with
// triangles wound counter-clockwise seen from outside (right-handed). The box and the sphere
// are unit sized (box edges 1, sphere diameter 1) and scaled by the renderer; a capsule's
// hemispheres must stay round, so it is built at its own diameter and height.

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace vd {

struct ShapeMesh {
    struct Vertex {
        glm::vec3 position;  // object units
        glm::vec3 normal;    // unit length
    };

    static constexpr int kSphereSegments = 32;  // around the vertical axis
    static constexpr int kSphereRings = 16;     // pole to pole

    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;  // three per triangle

    // A cube of edge 1 centred on the origin.
    static ShapeMesh Box();
    // A sphere of diameter 1 centred on the origin.
    static ShapeMesh Sphere(int segments = kSphereSegments, int rings = kSphereRings);
    // A vertical capsule centred on the origin: `diameter` wide, `height` tall in all (a
    // height below the diameter gives a sphere).
    static ShapeMesh Capsule(float diameter, float height, int segments = kSphereSegments, int rings = kSphereRings);

    static constexpr int kPartSegments = 10;  // around the axis of a model part: chunky, low-poly

    // A vertical cylinder of diameter 1 and height 1 centred on the origin, flat-shaded caps.
    static ShapeMesh Cylinder(int segments = kPartSegments);
    // The cylinder's side alone: an open tube (walls seen from inside and out).
    static ShapeMesh Tube(int segments = kPartSegments);
    // A vertical cone of base diameter 1 and height 1 centred on the origin, apex up.
    static ShapeMesh Cone(int segments = kPartSegments);
    // A square of edge 1 in the xy plane facing +z (billboards).
    static ShapeMesh Quad();
    // A flat ring in the xz plane facing +y: outer diameter 1, inner diameter `inner` (0..1).
    static ShapeMesh Ring(float inner, int segments = kSphereSegments);
};

}  // namespace vd
