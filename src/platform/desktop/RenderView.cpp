#include "platform/desktop/RenderView.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/Camera.h"
#include "engine/GameObject.h"

namespace vd {
namespace {

// The view used when a scene has no camera.
const glm::vec3 kDefaultEye{0.0f, 10.0f, -12.0f};
const glm::vec3 kDefaultTarget{0.0f, 0.0f, 0.0f};
constexpr float kDefaultFieldOfView = 55.0f;  // degrees, vertical
constexpr float kDefaultNear = 0.3f;          // world units
constexpr float kDefaultFar = 500.0f;         // world units

}  // namespace

bool RenderView::Mirrored() const { return glm::determinant(glm::mat3(view)) < 0.0f; }

float RenderView::Depth(const glm::vec3& world) const { return -(view * glm::vec4(world, 1.0f)).z; }

RenderView RenderView::From(const Camera* camera, float aspect) {
    if (!camera) return Default(aspect);
    RenderView v;
    v.view = camera->ViewMatrix();
    v.projection = camera->ProjectionMatrix();
    v.eye = camera->transform().position();
    return v;
}

RenderView RenderView::Default(float aspect) {
    // The same convention as the engine's cameras: forward is +z, right is up x forward.
    const glm::vec3 forward = glm::normalize(kDefaultTarget - kDefaultEye);
    const glm::vec3 right = glm::normalize(glm::cross(glm::vec3(0, 1, 0), forward));
    const glm::vec3 up = glm::cross(forward, right);
    RenderView v;
    v.view = glm::mat4(1.0f);
    for (int i = 0; i < 3; ++i) {
        v.view[i][0] = right[i];
        v.view[i][1] = up[i];
        v.view[i][2] = -forward[i];
    }
    v.view[3] = glm::vec4(-glm::dot(right, kDefaultEye), -glm::dot(up, kDefaultEye), glm::dot(forward, kDefaultEye), 1.0f);
    v.projection = glm::perspective(glm::radians(kDefaultFieldOfView), aspect > 0.0f ? aspect : 1.0f, kDefaultNear,
                                    kDefaultFar);
    v.eye = kDefaultEye;
    return v;
}

}  // namespace vd
