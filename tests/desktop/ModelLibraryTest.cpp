// The procedural models as shipped: every character, weapon, arena prop and effect the content
// names loads without a problem, and poses follow the clips.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "core/Resources.h"
#include "platform/desktop/world/ModelLibrary.h"
#include "platform/desktop/world/ModelPoser.h"

namespace vd {
namespace {

// Every model and effect name a content file gives under `key` ("model", "chest", ...).
void CollectNames(const nlohmann::json& j, std::set<std::string>& out) {
    // The key plays no part: a string in an object counts by its folder prefix alone, so other
    // text is passed over.
    if (j.is_object()) {
        for (const auto& [key, value] : j.items()) {
            if (value.is_string()) {
                const std::string v = value.get<std::string>();
                if (v.starts_with("props/") || v.starts_with("effects/") || v.starts_with("characters/") ||
                    v.starts_with("weapons/")) {
                    out.insert(v);
                }
            }
            // Strings and numbers are passed down too; neither branch takes them, so the recursion
            // ends there.
            CollectNames(value, out);
        }
    } else if (j.is_array()) {
        for (const auto& value : j) {
            // Directly inside an array only props/ names count; the other three prefixes are
            // looked for in object members.
            if (value.is_string() && value.get<std::string>().starts_with("props/")) out.insert(value.get<std::string>());
            CollectNames(value, out);
        }
    }
}

// Names come from two sources: the model and weapon lists of the fighter file, whose bare names
// get their folder added here, and the names CollectNames finds with the folder already in them.
TEST(ModelLibrary, EveryShippedModelAndEffectLoadsWithoutAProblem) {
    ModelLibrary library;
    const auto fighter = Resources::LoadJson("fighter");
    ASSERT_TRUE(fighter);
    std::set<std::string> models, effects;
    for (const auto& m : (*fighter)["models"]) models.insert("characters/" + m["name"].get<std::string>());
    for (const auto& w : (*fighter)["weapons"]) models.insert("weapons/" + w["name"].get<std::string>());
    // Counted before the collected names are merged in, so 35 is the characters and weapons of the
    // fighter file together. Adding or removing one there means changing this number.
    EXPECT_EQ(models.size(), 35u);
    std::set<std::string> named;
    for (const char* file : {"fighter", "abilities", "pickups", "arenas/arenas"}) {
        const auto doc = Resources::LoadJson(file);
        ASSERT_TRUE(doc) << file;
        CollectNames(*doc, named);
    }
    // A name that is not an effect counts as a model, and the set drops one that both sources
    // give.
    for (const std::string& n : named) (n.starts_with("effects/") ? effects : models).insert(n);
    for (const std::string& name : models) {
        const ModelDef* model = library.Model(name);
        ASSERT_NE(model, nullptr) << name;
        EXPECT_FALSE(model->parts.empty()) << name;
    }
    for (const std::string& name : effects) {
        const EffectDef* effect = library.Effect(name);
        ASSERT_NE(effect, nullptr) << name;
        EXPECT_FALSE(effect->emitters.empty()) << name;
    }
    // Read last, when each name has been asked for, so it also catches a problem that the null and
    // empty checks let through.
    EXPECT_EQ(library.problems(), 0);
}

TEST(ModelLibrary, CharactersDifferInTheirOwnParts) {
    // Each character adds parts of its own to the shared body; no two add the same set.
    const auto fighter = Resources::LoadJson("fighter");
    ASSERT_TRUE(fighter);
    std::set<std::string> signatures;
    for (const auto& m : (*fighter)["models"]) {
        const auto doc = Resources::LoadJson("models/characters/" + m["name"].get<std::string>());
        ASSERT_TRUE(doc) << m["name"];
        // The insert reports false when the same text is already in the set, so two characters
        // fail only if parts and palette both match. Equal parts with different palettes pass.
        EXPECT_TRUE(signatures.insert((*doc)["parts"].dump() + (*doc)["palette"].dump()).second) << m["name"];
        EXPECT_GE((*doc)["parts"].size(), 2u) << m["name"];
    }
}

TEST(ModelPoser, SamplesKeysEasesBetweenThemWrapsLoopsAndFallsBackToIdle) {
    SkeletonDef skeleton;
    skeleton.bones = {{"root", -1, glm::vec3(0.0f)}, {"arm", 0, glm::vec3(0.0f, 1.0f, 0.0f)}};
    auto key = [](float t, float degrees, float lift) {
        ClipKey k;
        k.t = t;
        // One turn per bone in the order of skeleton.bones, so index 1 is the arm.
        k.turns = {glm::vec3(0.0f), glm::vec3(degrees, 0.0f, 0.0f)};
        k.lift = lift;
        return k;
    };
    skeleton.clips["swing"] = ClipDef{false, {key(0.0f, 0.0f, 0.0f), key(0.5f, -90.0f, 0.2f)}};
    skeleton.clips["idle"] = ClipDef{true, {key(0.0f, 10.0f, 0.0f), key(0.5f, 30.0f, 0.0f)}};
    // Reused for all the rows, so Sample has to overwrite what the row before left in it.
    ModelPoser::Pose pose;
    struct Case {
        const char* clip;
        float time;
        float armX;
        float lift;
    };
    // Halfway through swing, at 0.25, the arm is midway between 0 and -90 degrees, so -45, with a
    // lift of 0.1. Idle at 1.25 is two loops of 0.5 plus 0.25, halfway from 10 to 30 degrees, so
    // 20, and 0.75 lands on the same spot. An unknown clip gives idle's first key, 10.
    for (const Case& c : {Case{"swing", 0.0f, 0.0f, 0.0f}, Case{"swing", 0.25f, -45.0f, 0.1f},
                          Case{"swing", 0.5f, -90.0f, 0.2f}, Case{"swing", 3.0f, -90.0f, 0.2f},  // a clip that ends holds
                          Case{"idle", 1.25f, 20.0f, 0.0f},                                     // a loop wraps to its first key
                          Case{"idle", 0.75f, 20.0f, 0.0f}, Case{"unknown", 0.0f, 10.0f, 0.0f}}) {
        ModelPoser::Sample(skeleton, c.clip, c.time, pose);
        EXPECT_NEAR(pose.turns[1].x, c.armX, 1e-3f) << c.clip << " at " << c.time;
        EXPECT_NEAR(pose.lift, c.lift, 1e-4f) << c.clip << " at " << c.time;
    }
    std::vector<glm::mat4> bones;
    ModelPoser::Sample(skeleton, "swing", 0.5f, pose);
    // In glm the translation is column 3 of the matrix. The expected 1.2 is the arm's offset of 1
    // plus the lift of 0.2 at the end of swing; the arm's own turn does not move its joint.
    ModelPoser::BoneMatrices(skeleton, pose, bones);
    // the arm's joint sits on the lifted root, one metre up
    EXPECT_NEAR(bones[1][3].y, 1.2f, 1e-4f);
}

}  // namespace
}  // namespace vd
