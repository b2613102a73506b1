#pragma once
// A perspective camera on a GameObject. It looks along its transform's forward (+z local),
// with +x to the right and +y up on screen.
//
// Matrices follow the OpenGL convention so the renderer can use them as they are:
// ViewMatrix() maps world points into a view space where the camera looks down -z (the
// camera's local z is negated), and ProjectionMatrix() maps that view space to clip space with
// depth in -1..1. Game code mostly needs WorldToViewportPoint ("is this point on screen").

#include <cstdint>

#include <glm/glm.hpp>

#include "engine/Component.h"

namespace vd {

class Camera : public Component {
public:
    // The tag that marks the game's main camera.
    static constexpr const char* kMainCameraTag = "MainCamera";

    // A ray from the camera through a point of the view.
    struct Ray {
        glm::vec3 origin{0.0f};     // world units
        glm::vec3 direction{0.0f};  // unit length
        glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
    };

    float fieldOfView = 60.0f;           // vertical, degrees, 1..179
    float aspect = 16.0f / 9.0f;         // view width / height, > 0
    float nearClipPlane = 0.3f;          // world units, > 0
    float farClipPlane = 1000.0f;        // world units, > nearClipPlane

    // The first enabled camera on an active object tagged "MainCamera" in the current world;
    // else the first enabled camera; else the first camera at all; null when there is none.
    static Camera* main();

    // World -> view space (camera looking down -z, OpenGL convention). Scale is ignored.
    glm::mat4 ViewMatrix() const;
    // View space -> clip space, from fieldOfView, aspect and the clip planes.
    glm::mat4 ProjectionMatrix() const;
    // ProjectionMatrix() * ViewMatrix().
    glm::mat4 ViewProjectionMatrix() const;

    // x and y: 0..1 across the view for visible points, origin at the bottom left (they fall
    // outside 0..1 off screen, and mirror through the centre for points behind the camera).
    // z: distance in world units in front of the camera along its forward (negative behind).
    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
    // The inverse for a point at distance z (world units) in front of the camera.
    glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;
    // The ray from the camera's position through viewport point (x, y) (z is ignored).
    Ray ViewportPointToRay(const glm::vec3& viewport) const;
    // True when the point is in front of the camera and inside the view rectangle.
    bool IsOnScreen(const glm::vec3& world) const;

private:
    // What projecting a point needs, kept while the camera's pose and view settings stay.
    struct View {
        std::uint64_t poseVersion = 0;  // the transform's, 0: never made
        float fieldOfView = 0.0f;
        float aspect = 0.0f;
        float nearClipPlane = 0.0f;
        float farClipPlane = 0.0f;
        glm::mat4 viewProjection{1.0f};
        glm::vec3 position{0.0f};
        glm::vec3 forward{0.0f};
    };
    const View& CurrentView() const;
    // Half the view height at one world unit in front of the camera.
    float HalfHeightAtUnitDistance() const;

    mutable View view_;
};

}  // namespace vd
