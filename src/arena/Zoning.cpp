#include "arena/Zoning.h"

#include <algorithm>
#include <cstring>

#include "arena/MatchTrace.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"

namespace vd {
namespace {
// seconds: frame times summed in single precision land a hair short of a whole second
constexpr float kTraceSlack = 1e-3f;
}  // namespace

float Zoning::NextScale(float current, float deltaTime) const {
    const float rate = current > startScale ? kFastRate : speed;
    // a content endScale outside 0..1 is held inside it, so the clamp's bounds never cross
    const float smallest = std::clamp(endScale, 0.0f, kFullScale);
    return std::clamp(current - deltaTime * rate, smallest, kFullScale);
}

void Zoning::Update() {
    if (!isActive) return;
    scale = NextScale(scale, Time::deltaTime());
    if (GameObject* area = safeZone.get()) area->transform().SetLocalScale(glm::vec3(scale, 1.0f, scale));

    // Once a second while it still shrinks; a zone resting at its smallest scale is quiet.
    sinceReport_ += Time::deltaTime();
    if (sinceReport_ + kTraceSlack >= kTraceInterval) {
        sinceReport_ -= kTraceInterval;
        if (scale != reportedScale_) {
            reportedScale_ = scale;
            if (MatchTrace* trace = MatchTrace::Installed()) trace->ZoneScale(scale);
        }
    }
}

void Zoning::Activate() {
    if (!isActive) {
        sinceReport_ = 0.0f;
        reportedScale_ = scale;
    }
    isActive = true;
    if (MatchTrace* trace = MatchTrace::Installed()) trace->ZoneActivate(scale);
}

void Zoning::Stop() { isActive = false; }

void Zoning::Hide() { gameObject().SetActive(false); }

Collider* Zoning::SafeCollider() const { return safeCollider.get(); }

std::optional<float> Zoning::SafeRadius() const {
    const Collider* safe = SafeCollider();
    if (!safe) return std::nullopt;
    const auto* box = dynamic_cast<const BoxCollider*>(safe);
    if (!box) return safe->bounds().extents.x;
    // a box's bounds follow from its pose and its settings (compared bit for bit)
    const std::uint64_t pose = box->transform().poseVersion();
    if (box != radiusOf_ || pose != radiusPose_ || std::memcmp(&box->center, &radiusCenter_, sizeof radiusCenter_) != 0 ||
        std::memcmp(&box->size, &radiusSize_, sizeof radiusSize_) != 0) {
        radiusOf_ = box;
        radiusPose_ = pose;
        radiusCenter_ = box->center;
        radiusSize_ = box->size;
        radius_ = box->bounds().extents.x;
    }
    return radius_;
}

}  // namespace vd
