#include "arena/Autopilot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "arena/ArenaController.h"
#include "arena/Player.h"
#include "arena/PlayerController.h"
#include "arena/PlayerUi.h"
#include "combat/Ability.h"
#include "combat/Rune.h"
#include "combat/SessionPerk.h"
#include "combat/SessionUpgrades.h"
#include "core/EnumHelper.h"
#include "core/Log.h"
#include "core/Resources.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshPath.h"
#include "engine/navigation/Navigation.h"

namespace vd {

namespace {

constexpr const char* kLogCategory = "autopilot";
constexpr const char* kChestTag = "Chest";

bool InView(const Camera* camera, const glm::vec3& point) { return camera && camera->IsOnScreen(point); }

float FlatDistanceSquared(const glm::vec3& a, const glm::vec3& b) {
    const glm::vec2 d(a.x - b.x, a.z - b.z);
    return glm::dot(d, d);
}

bool IsHealRune(Rune::Type type) { return type == Rune::Type::MinorHeal || type == Rune::Type::MajorHeal; }

// The rank of `name` in `preference` (its size when absent, so unknown names come last).
std::size_t RankOf(const std::vector<std::string>& preference, const std::string& name) {
    return static_cast<std::size_t>(std::find(preference.begin(), preference.end(), name) - preference.begin());
}

template <typename T>
void ReadField(const nlohmann::json& doc, const char* key, T& field) {
    if (!doc.contains(key)) return;
    try {
        field = doc.at(key).get<T>();
    } catch (const nlohmann::json::exception&) {
        Log::Warn(kLogCategory, std::string(Autopilot::kResource) + ": \"" + key + "\" has the wrong type; default kept");
    }
}

}  // namespace

Autopilot::Tuning Autopilot::Tuning::Load() {
    Tuning t;
    const std::optional<nlohmann::json> doc = Resources::LoadJson(kResource);
    if (!doc || !doc->is_object()) {
        Log::Warn(kLogCategory, std::string(kResource) + " could not be read; default tuning");
        return t;
    }
    ReadField(*doc, "swingDistance", t.swingDistance);
    ReadField(*doc, "castDistance", t.castDistance);
    ReadField(*doc, "lowHealth", t.lowHealth);
    ReadField(*doc, "pickDelay", t.pickDelay);
    ReadField(*doc, "replanInterval", t.replanInterval);
    ReadField(*doc, "cornerReached", t.cornerReached);
    ReadField(*doc, "perkPreference", t.perkPreference);
    ReadField(*doc, "abilityPreference", t.abilityPreference);
    return t;
}

Autopilot::Autopilot(Tuning tuning) : tuning_(std::move(tuning)) {}

void Autopilot::Read(const PlayerController& control, PlayerCommand& command) {
    const Player* self = control.Player.get();
    if (!self || self->IsDead) {
        panelSeenAt_ = -1.0f;
        return;
    }
    const float now = Time::time();

    // an open upgrade panel: look at it for a moment, then tap a card
    if (const SessionUpgrades* picker = control.upgradePicker.get(); picker && picker->shown) {
        if (panelSeenAt_ < 0.0f) panelSeenAt_ = now;
        if (now - panelSeenAt_ >= tuning_.pickDelay) {
            command.card = ChooseCard(*picker);
            panelSeenAt_ = -1.0f;
        }
    } else {
        panelSeenAt_ = -1.0f;
    }

    const float healthFill = self->playerUi ? self->playerUi->healthFill : 1.0f;
    const Goal goal = ChooseGoal(*self, healthFill);
    const glm::vec3 from = self->transform().position();
    const glm::vec3 direction = Steer(from, goal.position);
    command.horizontal = direction.x;
    command.vertical = direction.z;

    const float distance = std::sqrt(FlatDistanceSquared(from, goal.position));
    if ((goal.opponent || goal.chest) && distance <= tuning_.swingDistance) command.attack = true;
    if (goal.opponent && distance <= tuning_.castDistance) {
        for (int k = 0; k < PlayerController::kSlots; ++k) {
            const PlayerController::AbilityButton& button = control.abilityButtons[static_cast<std::size_t>(k)];
            if (button.shown && button.interactable) {
                command.abilities[static_cast<std::size_t>(k)] = true;
                break;
            }
        }
    }
}

Autopilot::Goal Autopilot::ChooseGoal(const Player& self, float healthFill) {
    const Camera* camera = Camera::main();
    const glm::vec3 from = self.transform().position();
    Goal goal;
    const ArenaController* arena = Arena(self);

    if (arena && healthFill < tuning_.lowHealth) {
        float best = std::numeric_limits<float>::max();
        bool found = false;
        for (const Ref<Rune>& entry : arena->Runes) {
            const Rune* rune = entry.get();
            if (!rune || !IsHealRune(rune->type)) continue;
            const glm::vec3 p = rune->transform().position();
            if (!InView(camera, p)) continue;
            if (const float d = FlatDistanceSquared(from, p); d < best) {
                best = d;
                goal.position = p;
                found = true;
            }
        }
        if (found) return goal;
    }

    if (arena) {
        float best = std::numeric_limits<float>::max();
        for (const Ref<Player>& entry : arena->Players) {
            const Player* other = entry.get();
            if (!other || other == &self || other->IsDead) continue;
            const glm::vec3 p = other->transform().position();
            if (!InView(camera, p)) continue;
            if (const float d = FlatDistanceSquared(from, p); d < best) {
                best = d;
                goal.position = p;
                goal.opponent = true;
            }
        }
        if (goal.opponent) return goal;
    }

    float best = std::numeric_limits<float>::max();
    for (const GameObject* chest : self.world().FindGameObjectsWithTag(kChestTag)) {
        if (!chest->activeInHierarchy()) continue;
        const glm::vec3 p = chest->transform().position();
        if (!InView(camera, p)) continue;
        if (const float d = FlatDistanceSquared(from, p); d < best) {
            best = d;
            goal.position = p;
            goal.chest = true;
        }
    }
    if (goal.chest) return goal;
    goal.position = glm::vec3(0.0f);  // nothing in view: the middle of the arena, where fights gather
    return goal;
}

glm::vec3 Autopilot::Steer(const glm::vec3& from, const glm::vec3& goal) {
    const float now = Time::time();
    const NavMesh* mesh = Navigation::ActiveMesh();
    if (mesh && (now >= nextPlan_ || route_.empty())) {
        nextPlan_ = now + tuning_.replanInterval;
        route_ = mesh->CalculatePath(from, goal).corners;
        nextCorner_ = 1;
        routeGoal_ = goal;
    }
    glm::vec3 target = goal;
    const float reached = tuning_.cornerReached * tuning_.cornerReached;
    while (nextCorner_ < route_.size() && FlatDistanceSquared(from, route_[nextCorner_]) <= reached) ++nextCorner_;
    // the route's last corner is the goal as it stood at the plan; the goal itself may have moved since
    if (nextCorner_ + 1 < route_.size()) target = route_[nextCorner_];
    glm::vec3 d(target.x - from.x, 0.0f, target.z - from.z);
    const float length = glm::length(d);
    if (length <= std::numeric_limits<float>::epsilon()) return glm::vec3(0.0f);
    return d / length;
}

ArenaController* Autopilot::Arena(const Player& self) {
    if (!arena_) {
        if (const Transform* parent = self.transform().parent()) arena_ = parent->gameObject().GetComponent<ArenaController>();
    }
    return arena_.get();
}

int Autopilot::ChooseCard(const SessionUpgrades& picker) const {
    int best = 0;
    std::size_t bestRank = std::numeric_limits<std::size_t>::max();
    if (picker.isAbility) {
        for (std::size_t i = 0; i < picker.abilities.size(); ++i) {
            if (!picker.abilities[i]) continue;
            const std::size_t rank = RankOf(tuning_.abilityPreference, picker.abilities[i]->descriptionKey);
            if (rank < bestRank) {
                bestRank = rank;
                best = static_cast<int>(i);
            }
        }
        return best;
    }
    for (std::size_t i = 0; i < picker.perks.size(); ++i) {
        if (!picker.perks[i]) continue;
        const SessionPerk::Modificator m = picker.perks[i]->modificator;
        const std::size_t rank = RankOf(tuning_.perkPreference, EnumHelper::GetStringValue(m).value_or(""));
        if (rank < bestRank) {
            bestRank = rank;
            best = static_cast<int>(i);
        }
    }
    return best;
}

}  // namespace vd
