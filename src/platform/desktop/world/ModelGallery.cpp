/*
 * Builds two display scenes from one JSON resource: one lines up characters, weapons and props,
 * the other shows characters frozen in chosen poses. Register hands the two build functions to
 * SceneManager. Each loads the lists afresh, creates objects carrying ModelViews in centred rows,
 * and finishes with a floor and a camera. Figure is the shared step, putting body and weapon under
 * one root so that both find the same animator. If the resource cannot be read, the lists stay
 * empty and only floor and camera appear.
 */
#include "platform/desktop/world/ModelGallery.h"

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/Log.h"
#include "core/Resources.h"
#include "engine/Camera.h"
#include "engine/DebugShape.h"
#include "engine/ModelView.h"
#include "engine/SceneManager.h"
#include "engine/World.h"
#include "engine/animation/AnimationLibrary.h"
#include "engine/animation/Animator.h"

namespace vd {
namespace {

constexpr const char* kResource = "models/gallery";
constexpr float kSpacing = 1.25f;          // metres between figures in a row
constexpr float kRowGap = 1.8f;            // metres between rows
constexpr float kWeaponSpacing = 0.78f;    // metres between the standing weapons
constexpr float kWeaponLift = 0.15f;       // metres above the floor
constexpr float kPropSpacing = 1.9f;       // metres between the props standing behind the characters
constexpr float kPropRow = 4.6f;           // metres behind the front row
const glm::vec4 kFloorColor{0.32f, 0.33f, 0.36f, 1.0f};

struct Gallery {
    std::vector<std::string> characters, weapons, props;
    std::string fighterAnimation = "fighter";
    struct PoseShot {
        std::string character, weapon, state;
        float time = 0.4f;  // normalized time it is frozen at
    };
    std::vector<PoseShot> poses;
};

// Returns a reference into doc, so doc must outlive it. The fallback is static for the same
// reason: a local array would be gone by the time the caller loops over it. A missing key and a
// value that is not an array are treated alike.
const nlohmann::json& ListOf(const nlohmann::json& doc, const char* key) {
    static const nlohmann::json empty = nlohmann::json::array();
    const auto it = doc.find(key);
    return it != doc.end() && it->is_array() ? *it : empty;
}

// Entries that are not strings are dropped, so the result can be shorter than the array and later
// names move up.
std::vector<std::string> Names(const nlohmann::json& doc, const char* key) {
    std::vector<std::string> names;
    for (const auto& n : ListOf(doc, key)) {
        if (n.is_string()) names.push_back(n.get<std::string>());
    }
    return names;
}

Gallery Load() {
    Gallery g;
    const auto doc = Resources::LoadJson(kResource);
    // A missing resource and one that is not an object both give empty lists, which the builders
    // can loop over without special cases.
    if (!doc || !doc->is_object()) return g;
    g.characters = Names(*doc, "characters");
    g.weapons = Names(*doc, "weapons");
    g.props = Names(*doc, "props");
    for (const auto& p : ListOf(*doc, "poses")) {
        // Skips only the broken entry; the shots after it still load.
        if (!p.is_object()) continue;
        Gallery::PoseShot shot;
        // a field of the wrong kind keeps the default shot's value
        const auto text = [&p](const char* key, const char* fallback) {
            const auto it = p.find(key);
            return it != p.end() && it->is_string() ? it->get<std::string>() : std::string(fallback);
        };
        shot.character = text("character", "Knight");
        shot.weapon = text("weapon", "Sword1");
        shot.state = text("state", "Idle");
        const auto time = p.find("time");
        // Accepts whole numbers too, so a time of 1 is read as 1.0.
        shot.time = time != p.end() && time->is_number() ? time->get<float>() : 0.4f;
        g.poses.push_back(shot);
    }
    return g;
}

void Floor(World& world, float width, float depth, float z) {
    GameObject* floor = world.Create("Floor");
    // The centre lies half the 0.2 thickness below zero, which brings the top to y = 0, where the
    // figures stand.
    floor->transform().SetLocalPosition(glm::vec3(0.0f, -0.1f, z));
    auto* shape = floor->AddComponent<DebugShape>();
    shape->size = glm::vec3(width, 0.2f, depth);
    shape->color = kFloorColor;
}

void Camera(World& world, const glm::vec3& position, float pitch, float fieldOfView) {
    GameObject* o = world.Create("Main Camera");
    o->SetTag(Camera::kMainCameraTag);
    o->transform().SetPosition(position);
    // looking back along -z at the figures' fronts, tilted down
    o->transform().SetEulerAngles(glm::vec3(pitch, 180.0f, 0.0f));
    // The vd:: is needed: inside this function the plain name Camera finds the function itself
    // before the component class.
    o->AddComponent<vd::Camera>()->fieldOfView = fieldOfView;
}

// A character on the spot, holding `weapon`, playing `state` (frozen at `time` unless it is idle).
GameObject* Figure(World& world, const std::string& character, const std::string& weapon, const glm::vec3& at,
                   const std::string& state = {}, float time = 0.0f) {
    GameObject* root = world.Create(character);
    root->transform().SetLocalPosition(at);
    // The animation set is chosen by the weapon's name, so the same character moves differently
    // with another weapon.
    auto* animator = root->AddComponent<Animator>(AnimationLibrary::Instance().Get(weapon));
    // Any state given by name, Idle included, is set to the wanted time and held there by a speed
    // of 0. An empty one leaves the animator running from its start.
    if (!state.empty()) {
        animator->Play(state, time);
        animator->speed = 0.0f;
    }
    GameObject* body = world.Create("Model", &root->transform());
    body->AddComponent<ModelView>()->model = "characters/" + character;
    // The weapon gets no position of its own: being under the same root, it finds the body's
    // animator, and ModelDrawer uses that to place it in the hand.
    GameObject* held = world.Create("Weapon", &root->transform());
    held->AddComponent<ModelView>()->model = "weapons/" + weapon;
    return root;
}

void BuildModels(World& world) {
    const Gallery g = Load();
    // Rounds up, so an odd count puts the extra character in front: 5 become 3 and 2. With no
    // characters this is 0, but the loop that divides by it then never runs.
    const size_t perRow = (g.characters.size() + 1) / 2;
    for (size_t i = 0; i < g.characters.size(); ++i) {
        const size_t row = i / perRow, column = i % perRow;
        // the back row stands in the front row's gaps
        const float x = (static_cast<float>(column) - 0.5f * static_cast<float>(perRow - 1) + 0.5f * static_cast<float>(row)) *
                        kSpacing;
        // Weapons are dealt out in turn and start again when they run out: with two, the third
        // character gets the first. The fallback name also avoids a remainder by zero when the
        // list is empty.
        const std::string weapon = g.weapons.empty() ? "Sword1" : g.weapons[i % g.weapons.size()];
        // Five characters have x at -1.25, 0 and 1.25 in front, and -0.625 and 0.625 behind. The
        // sign is flipped so that the list runs from +x to -x, the way the camera's own x axis
        // points after its half turn.
        Figure(world, g.characters[i], weapon, glm::vec3(-x, 0.0f, -static_cast<float>(row) * kRowGap));
    }
    for (size_t i = 0; i < g.weapons.size(); ++i) {
        // Centres the row on x = 0: three weapons stand at -0.78, 0 and 0.78.
        const float x = (static_cast<float>(i) - 0.5f * static_cast<float>(g.weapons.size() - 1)) * kWeaponSpacing;
        GameObject* o = world.Create(g.weapons[i]);
        o->transform().SetLocalPosition(glm::vec3(-x, kWeaponLift, kRowGap));
        // the blade (the weapon's +z) points up
        o->transform().SetEulerAngles(glm::vec3(-90.0f, 0.0f, 0.0f));
        // These weapons have no parent and so no animator, which makes ModelDrawer draw them by
        // their own transform.
        o->AddComponent<ModelView>()->model = "weapons/" + g.weapons[i];
    }
    for (size_t i = 0; i < g.props.size(); ++i) {
        const float x = (static_cast<float>(i) - 0.5f * static_cast<float>(g.props.size() - 1)) * kPropSpacing;
        GameObject* o = world.Create(g.props[i]);
        o->transform().SetLocalPosition(glm::vec3(-x, 0.0f, -kPropRow));
        // Used as the whole model name, so entries under props must bring their own folder, unlike
        // characters and weapons.
        o->AddComponent<ModelView>()->model = g.props[i];
    }
    // Covers z from -9.5 to 4.5, which takes in the weapons at 1.8 and the props at -4.6; moving a
    // row beyond that needs a larger floor.
    Floor(world, 24.0f, 14.0f, -2.5f);
    Camera(world, glm::vec3(0.0f, 3.8f, 10.2f), 13.0f, 44.0f);
}

void BuildPoses(World& world) {
    const Gallery g = Load();
    const size_t perRow = 7;
    for (size_t i = 0; i < g.poses.size(); ++i) {
        // Fills rows of seven in list order: pose 7 is the first of the second row, 2.6 metres
        // further back. Columns run from -6 to 6, and a short last row is not centred.
        const size_t row = i / perRow, column = i % perRow;
        const float x = (static_cast<float>(column) - 0.5f * static_cast<float>(perRow - 1)) * 2.0f;
        const Gallery::PoseShot& p = g.poses[i];
        GameObject* f = Figure(world, p.character, p.weapon, glm::vec3(-x, 0.0f, -static_cast<float>(row) * 2.6f),
                               p.state, p.time);
        // a quarter turn, so swings and lunges show from the side
        f->transform().SetEulerAngles(glm::vec3(0.0f, 60.0f, 0.0f));
    }
    // Reaches from z = -5.8 to 3.2, enough for three rows at 0, -2.6 and -5.2. A 22nd pose would
    // start a row at -7.8, beyond the edge.
    Floor(world, 20.0f, 9.0f, -1.3f);
    Camera(world, glm::vec3(0.0f, 5.5f, 11.0f), 20.0f, 45.0f);
}

}  // namespace

void ModelGallery::Register() {
    // Only the functions are passed on here; the resource is read when a builder runs.
    SceneManager::Register(kModelScene, BuildModels);
    SceneManager::Register(kPoseScene, BuildPoses);
}

}  // namespace vd
