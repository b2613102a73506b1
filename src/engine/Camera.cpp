#include "engine/Camera.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/GameObject.h"
#include "engine/World.h"

namespace vd {
namespace {

// Limits that keep the projection finite when a scene sets odd values.
constexpr float kMinFieldOfView = 1e-3f;    // degrees
constexpr float kMaxFieldOfView = 179.0f;   // degrees
constexpr float kMinAspect = 1e-4f;         // width / height
constexpr float kMinNearClip = 1e-4f;       // world units
constexpr float kMinClipRange = 1e-3f;      // world units between near and far
constexpr float kMinClipW = 1e-6f;          // smallest |w| divided by (points in the camera plane)

float SafeFov(float degrees) { return std::clamp(degrees, kMinFieldOfView, kMaxFieldOfView); }

// Bit for bit, so any write to a setting is seen.
bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof(float)) == 0; }

}  // namespace

Camera* Camera::main() {
    if (!World::HasCurrent()) return nullptr;
    // The cameras come in the order of a walk over the objects and their components, so the
    // first of each kind is the one such a walk would find.
    Camera* anyActive = nullptr;
    Camera* anyCamera = nullptr;
    for (Camera* c : World::Current().cameras()) {
        if (!c->IsAlive()) continue;
        const GameObject& o = c->gameObject();
        if (!o.IsAlive() || o.isDestroyPending()) continue;
        if (c->enabled && o.activeInHierarchy() && o.CompareTag(kMainCameraTag)) return c;
        if (!anyActive && c->isActiveAndEnabled()) anyActive = c;
        if (!anyCamera) anyCamera = c;
    }
    return anyActive ? anyActive : anyCamera;
}

glm::mat4 Camera::ViewMatrix() const {
    const Transform& t = transform();
    const glm::mat3 rot = glm::mat3_cast(t.rotation());
    const glm::vec3 right = rot[0];
    const glm::vec3 up = rot[1];
    const glm::vec3 forward = rot[2];
    const glm::vec3 eye = t.position();
    // Rows: right, up, -forward (the camera looks down -z in view space).
    glm::mat4 view(1.0f);
    view[0][0] = right.x;
    view[1][0] = right.y;
    view[2][0] = right.z;
    view[0][1] = up.x;
    view[1][1] = up.y;
    view[2][1] = up.z;
    view[0][2] = -forward.x;
    view[1][2] = -forward.y;
    view[2][2] = -forward.z;
    view[3][0] = -glm::dot(right, eye);
    view[3][1] = -glm::dot(up, eye);
    view[3][2] = glm::dot(forward, eye);
    return view;
}

glm::mat4 Camera::ProjectionMatrix() const {
    const float nearPlane = std::max(nearClipPlane, kMinNearClip);
    const float farPlane = std::max(farClipPlane, nearPlane + kMinClipRange);
    return glm::perspective(glm::radians(SafeFov(fieldOfView)), std::max(aspect, kMinAspect), nearPlane, farPlane);
}

glm::mat4 Camera::ViewProjectionMatrix() const { return ProjectionMatrix() * ViewMatrix(); }

float Camera::HalfHeightAtUnitDistance() const { return std::tan(glm::radians(SafeFov(fieldOfView)) * 0.5f); }

const Camera::View& Camera::CurrentView() const {
    const std::uint64_t pose = transform().poseVersion();
    if (view_.poseVersion != pose || !SameBits(view_.fieldOfView, fieldOfView) || !SameBits(view_.aspect, aspect) ||
        !SameBits(view_.nearClipPlane, nearClipPlane) || !SameBits(view_.farClipPlane, farClipPlane)) {
        view_.viewProjection = ViewProjectionMatrix();
        view_.position = transform().position();
        view_.forward = transform().forward();
        view_.poseVersion = pose;
        view_.fieldOfView = fieldOfView;
        view_.aspect = aspect;
        view_.nearClipPlane = nearClipPlane;
        view_.farClipPlane = farClipPlane;
    }
    return view_;
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
    // Points are projected often (name plates, sounds, on-screen tests): the matrix is made
    // once per pose and settings.
    const View& view = CurrentView();
    const glm::vec4 clip = view.viewProjection * glm::vec4(world, 1.0f);
    // w is the distance along the forward axis; keep the sign for points behind the camera.
    float w = clip.w;
    if (std::abs(w) < kMinClipW) w = w < 0.0f ? -kMinClipW : kMinClipW;
    const float depth = glm::dot(world - view.position, view.forward);
    return {(clip.x / w + 1.0f) * 0.5f, (clip.y / w + 1.0f) * 0.5f, depth};
}

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& viewport) const {
    const Transform& t = transform();
    const float halfH = HalfHeightAtUnitDistance();
    const float halfW = halfH * std::max(aspect, kMinAspect);
    const float x = (viewport.x * 2.0f - 1.0f) * halfW * viewport.z;
    const float y = (viewport.y * 2.0f - 1.0f) * halfH * viewport.z;
    return t.position() + t.right() * x + t.up() * y + t.forward() * viewport.z;
}

Camera::Ray Camera::ViewportPointToRay(const glm::vec3& viewport) const {
    const glm::vec3 origin = transform().position();
    const glm::vec3 through = ViewportToWorldPoint({viewport.x, viewport.y, 1.0f});
    return {origin, glm::normalize(through - origin)};
}

bool Camera::IsOnScreen(const glm::vec3& world) const {
    const glm::vec3 v = WorldToViewportPoint(world);
    return v.z > 0.0f && v.x >= 0.0f && v.x <= 1.0f && v.y >= 0.0f && v.y <= 1.0f;
}

}  // namespace vd
