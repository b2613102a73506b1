/*
 * Reads model, skeleton and effect JSON into the structs the renderer draws from, and keeps every
 * result in a map by name, so a name is loaded and reported once. Model calls LoadModel, which
 * follows the "base" chain, fetches the skeleton, then adds parts and effects through ReadParts,
 * Skeleton and Effect; only afterwards does Model turn palette names into colours. Reader checks
 * field types, leaves defaults standing on a mismatch and counts problems in the shared problems_.
 * Callers get raw pointers owned by the maps.
 */
#include "platform/desktop/world/ModelLibrary.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "core/Log.h"
#include "core/Resources.h"

namespace vd {
namespace {

constexpr const char* kModelLibraryLog = "models";
constexpr int kMaxBaseDepth = 4;  // "base" chains longer than this are a loop in the content

// Holds the file name by reference, so that string must outlive the Reader. The counter is a
// pointer, which lets the const methods add to the library's problems_.
struct Reader {
    const std::string& file;
    int* problems;

    void Fail(const std::string& where, const std::string& what) const {
        Log::Warn(kModelLibraryLog, "assets/" + file + ".json: " + where + ": " + what);
        ++*problems;
    }
    // False means missing or wrong, but only a wrong type is reported. Either way out keeps its
    // value, so callers preset the default or the inherited value.
    bool Number(const nlohmann::json& j, const char* key, float& out, const std::string& where) const {
        const auto it = j.find(key);
        if (it == j.end()) return false;
        if (!it->is_number()) {
            Fail(where, std::string("\"") + key + "\" is not a number");
            return false;
        }
        out = it->get<float>();
        return true;
    }
    // The length is checked before anything is written, but the elements one at a time: [1, "x",
    // 3] has already set out[0] to 1 when it fails.
    template <int N>
    bool Vector(const nlohmann::json& j, const char* key, glm::vec<N, float>& out, const std::string& where) const {
        const auto it = j.find(key);
        if (it == j.end()) return false;
        if (!it->is_array() || it->size() != N) {
            Fail(where, std::string("\"") + key + "\" is not a list of " + std::to_string(N) + " numbers");
            return false;
        }
        for (int i = 0; i < N; ++i) {
            if (!(*it)[static_cast<size_t>(i)].is_number()) {
                Fail(where, std::string("\"") + key + "\" is not a list of numbers");
                return false;
            }
            out[i] = (*it)[static_cast<size_t>(i)].get<float>();
        }
        return true;
    }
};

// Names match exactly, including case. An unknown name gives nullopt, so the caller can report it
// and keep its default mesh.
std::optional<MeshKind> MeshOf(const std::string& name) {
    static const std::map<std::string, MeshKind, std::less<>> kinds = {
        {"box", MeshKind::Box},   {"sphere", MeshKind::Sphere}, {"cylinder", MeshKind::Cylinder},
        {"cone", MeshKind::Cone}, {"ring", MeshKind::Ring},     {"quad", MeshKind::Quad},
        {"tube", MeshKind::Tube}};
    const auto it = kinds.find(name);
    if (it == kinds.end()) return std::nullopt;
    return it->second;
}

// Applies size first, then turn, then at. With size 2, a turn of 90 degrees about y and at (0, 1,
// 0), the point (0.5, 0, 0) becomes (1, 0, 0), then (0, 0, -1), then (0, 1, -1).
glm::mat4 Placement(const glm::vec3& at, const glm::vec3& turnDegrees, const glm::vec3& size) {
    const glm::mat4 t = glm::translate(glm::mat4(1.0f), at);
    const glm::mat4 r = glm::mat4_cast(glm::quat(glm::radians(turnDegrees)));
    return glm::scale(t * r, size);
}

// A member that is a list (or an object), or an empty one.
const nlohmann::json& ListOf(const nlohmann::json& j, const char* key) {
    static const nlohmann::json empty = nlohmann::json::array();
    const auto it = j.find(key);
    return it != j.end() && it->is_array() ? *it : empty;
}
// Returns a reference, because callers loop over items() of the result; before C++23 a temporary
// returned here would be destroyed before the first pass. The static empty object serves the
// missing case.
const nlohmann::json& MapOf(const nlohmann::json& j, const char* key) {
    static const nlohmann::json empty = nlohmann::json::object();
    const auto it = j.find(key);
    return it != j.end() && it->is_object() ? *it : empty;
}

// A value of the wrong type reads as empty text, the same as a missing one, and is not reported
// here.
std::string Text(const nlohmann::json& j, const char* key) {
    const auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

// Reads bones first, then clips, then aliases, since each step looks up names from the one before.
// An unreadable file still yields a one-bone skeleton, so the result is never null.
const SkeletonDef* ModelLibrary::Skeleton(std::string_view name) {
    if (name.empty()) return &single_;
    if (const auto it = skeletons_.find(name); it != skeletons_.end()) return it->second.get();
    const std::string file = std::string(kFolder) + "skeletons/" + std::string(name);
    auto skeleton = std::make_unique<SkeletonDef>();
    const Reader r{file, &problems_};
    if (const auto doc = Resources::LoadJson(file); doc && doc->is_object()) {
        for (const auto& bone : ListOf(*doc, "bones")) {
            BoneDef b;
            b.name = Text(bone, "name");
            const std::string parent = Text(bone, "parent");
            // Find sees only the bones added so far, so a parent must be listed before its
            // children. ModelPoser::BoneMatrices relies on that order. A bone whose parent is not
            // found keeps -1 and stands as a root.
            b.parent = parent.empty() ? -1 : skeleton->Find(parent);
            if (!parent.empty() && b.parent < 0) r.Fail("bone " + b.name, "its parent \"" + parent + "\" comes later or not at all");
            r.Vector(bone, "offset", b.offset, "bone " + b.name);
            skeleton->bones.push_back(b);
        }
        const size_t n = skeleton->bones.size();
        for (const auto& [clipName, clip] : MapOf(*doc, "clips").items()) {
            ClipDef c;
            const auto loop = clip.is_object() ? clip.find("loop") : clip.end();
            c.loop = loop != clip.end() && loop->is_boolean() && loop->get<bool>();
            for (const auto& key : ListOf(clip, "keys")) {
                ClipKey k;
                // Every key has one turn per bone. A bone the key does not name gets zero turn
                // here, not the turn of a neighbouring key.
                k.turns.assign(n, glm::vec3(0.0f));
                r.Number(key, "t", k.t, "clip " + clipName);
                r.Number(key, "lift", k.lift, "clip " + clipName);
                for (const auto& [boneName, turn] : MapOf(key, "bones").items()) {
                    const int b = skeleton->Find(boneName);
                    if (b < 0) {
                        r.Fail("clip " + clipName, "no bone \"" + boneName + "\"");
                        continue;
                    }
                    // Vector looks up a member by key, so the bare value is wrapped in a small
                    // object to pass the same checks.
                    r.Vector(nlohmann::json{{"v", turn}}, "v", k.turns[static_cast<size_t>(b)], "clip " + clipName);
                }
                c.keys.push_back(std::move(k));
            }
            // ModelPoser::Sample walks the keys in order of time, so they are sorted whatever
            // their order in the file.
            std::sort(c.keys.begin(), c.keys.end(), [](const ClipKey& a, const ClipKey& b) { return a.t < b.t; });
            // A clip without keys is left out, so an alias to it fails too and asking for it falls
            // back to the rest clip.
            if (c.keys.empty()) {
                r.Fail("clip " + clipName, "has no keys");
                continue;
            }
            skeleton->clips[clipName] = std::move(c);
        }
        // Aliases are visited in name order, and each one added becomes a possible target for
        // later ones. With "a" naming "b" and "b" naming "walk", "a" is reported because "b" does
        // not exist yet.
        for (const auto& [alias, target] : MapOf(*doc, "aliases").items()) {
            const auto it = target.is_string() ? skeleton->clips.find(target.get<std::string>()) : skeleton->clips.end();
            if (it == skeleton->clips.end()) {
                r.Fail("aliases." + alias, "names no clip of this skeleton");
                continue;
            }
            // The alias gets a full copy, so a lookup by either name finds its clip in one step.
            ClipDef copy = it->second;
            skeleton->clips[alias] = std::move(copy);
        }
    } else {
        r.Fail("skeleton", "cannot be read");
    }
    // Guarantees that bone 0 exists, which parts and attached effects fall back to.
    if (skeleton->bones.empty()) skeleton->bones.push_back(BoneDef{"root", -1, glm::vec3(0.0f)});
    // Stored even after a failure, so the file is not read or reported again. The unique_ptr keeps
    // the address fixed while the map grows, and models hold that address.
    return skeletons_.emplace(std::string(name), std::move(skeleton)).first->second.get();
}

// A failed load is stored as null, so later calls return null without reading the file or logging
// again.
const EffectDef* ModelLibrary::Effect(std::string_view name) {
    if (const auto it = effects_.find(name); it != effects_.end()) return it->second.get();
    const std::string file = std::string(kFolder) + std::string(name);
    const Reader r{file, &problems_};
    std::unique_ptr<EffectDef> effect;
    if (const auto doc = Resources::LoadJson(file); doc && doc->is_object()) {
        effect = std::make_unique<EffectDef>();
        static const std::map<std::string, EmitterDef::Kind, std::less<>> kinds = {
            {"burst", EmitterDef::Kind::Burst}, {"loop", EmitterDef::Kind::Loop}, {"ring", EmitterDef::Kind::Ring},
            {"orbit", EmitterDef::Kind::Orbit}, {"streak", EmitterDef::Kind::Streak}};
        int index = 0;
        for (const auto& e : ListOf(*doc, "emitters")) {
            const std::string where = "emitters[" + std::to_string(index++) + "]";
            EmitterDef em;
            // An unknown kind is reported, but the emitter is still added with its default kind.
            if (const auto it = kinds.find(Text(e, "kind")); it != kinds.end()) em.kind = it->second;
            else r.Fail(where, "\"kind\" is not burst, loop, ring, orbit or streak");
            if (const std::string shape = Text(e, "shape"); !shape.empty()) {
                if (auto mesh = MeshOf(shape)) em.mesh = *mesh;
                else r.Fail(where, "\"shape\" \"" + shape + "\" is not a known shape");
            }
            // A ring emitter uses the ring mesh whatever "shape" says, so this must follow the
            // shape lookup.
            if (em.kind == EmitterDef::Kind::Ring) em.mesh = MeshKind::Ring;
            // Reader only reads floats, so the count goes through one, loses its fraction and is
            // clamped: 12.9 gives 12, 0 gives 1 and 1000 gives 256.
            float count = static_cast<float>(em.count);
            r.Number(e, "count", count, where);
            em.count = std::clamp(static_cast<int>(count), 1, 256);
            r.Number(e, "life", em.life, where);
            em.life = std::max(em.life, 0.01f);
            r.Vector(e, "color", em.color, where);
            // Without a "colorEnd" the particle fades to transparent in its own colour: (1, 0, 0,
            // 1) ends at (1, 0, 0, 0). This must come after "color" is read and before "colorEnd"
            // can replace it.
            em.colorEnd = glm::vec4(glm::vec3(em.color), 0.0f);
            r.Vector(e, "colorEnd", em.colorEnd, where);
            r.Vector(e, "size", em.size, where);
            r.Vector(e, "speed", em.speed, where);
            // A zero vector has no direction and normalizing it would divide by zero, so it is
            // left as it is.
            if (r.Vector(e, "direction", em.direction, where) && glm::length(em.direction) > 0.0f) {
                em.direction = glm::normalize(em.direction);
            }
            r.Number(e, "spread", em.spread, where);
            r.Number(e, "gravity", em.gravity, where);
            r.Number(e, "radius", em.radius, where);
            r.Number(e, "height", em.height, where);
            r.Number(e, "turnSpeed", em.turnSpeed, where);
            r.Vector(e, "at", em.at, where);
            r.Number(e, "glow", em.glow, where);
            effect->emitters.push_back(em);
        }
    } else {
        Log::Warn(kModelLibraryLog, "no effect \"" + std::string(name) + "\"");
        ++problems_;
    }
    return effects_.emplace(std::string(name), std::move(effect)).first->second.get();
}

const ModelDef* ModelLibrary::Model(std::string_view name) {
    if (const auto it = models_.find(name); it != models_.end()) return it->second.get();
    auto model = LoadModel(std::string(name), 0);
    if (!model) {
        Log::Warn(kModelLibraryLog, "no model \"" + std::string(name) + "\"");
        ++problems_;
    } else {
        // Colours are resolved only now, when the palettes of the whole base chain are merged. A
        // model can thus recolour inherited parts by redefining a palette name; a name in no
        // palette leaves the part's default colour.
        for (PartDef& part : model->parts) {
            if (part.colorName.empty()) continue;
            const auto it = model->palette.find(part.colorName);
            if (it != model->palette.end()) {
                part.color = it->second;
            } else {
                Log::Warn(kModelLibraryLog, "assets/" + std::string(kFolder) + std::string(name) + ".json: no palette colour \"" +
                                            part.colorName + "\"");
                ++problems_;
            }
        }
    }
    return models_.emplace(std::string(name), std::move(model)).first->second.get();
}

// Builds the model from its base outwards: the base fills a fresh ModelDef and this file then
// writes over it. The base is not taken from or put into models_, because the result is changed
// and its colours are still unresolved.
std::unique_ptr<ModelDef> ModelLibrary::LoadModel(const std::string& name, int depth) {
    const std::string file = std::string(kFolder) + name;
    const auto doc = Resources::LoadJson(file);
    if (!doc || !doc->is_object()) return nullptr;
    const Reader r{file, &problems_};
    std::unique_ptr<ModelDef> model;
    // Depths 0 to 3 follow their "base", so a chain reads at most five files; the fifth ignores
    // its own. That ends the recursion when files name each other.
    if (const std::string base = Text(*doc, "base"); !base.empty() && depth < kMaxBaseDepth) {
        model = LoadModel(base, depth + 1);
        if (!model) r.Fail("base", "no model \"" + base + "\"");
    }
    if (!model) model = std::make_unique<ModelDef>();
    // The inherited skeleton stays unless this file names one. It must be set before hand, parts
    // and effects, which look up bones in it.
    if (doc->contains("skeleton") || !model->skeleton) model->skeleton = Skeleton(Text(*doc, "skeleton"));
    r.Number(*doc, "scale", model->scale, "scale");
    r.Number(*doc, "spin", model->spin, "spin");
    r.Number(*doc, "bob", model->bob, "bob");
    r.Number(*doc, "shadow", model->shadow, "shadow");
    if (const std::string hand = Text(*doc, "hand"); !hand.empty()) {
        model->hand = model->skeleton->Find(hand);
        if (model->hand < 0) r.Fail("hand", "no bone \"" + hand + "\"");
    }
    if (const auto grip = doc->find("grip"); grip != doc->end() && grip->is_object()) {
        glm::vec3 at{0.0f}, turn{0.0f};
        r.Vector(*grip, "at", at, "grip");
        r.Vector(*grip, "turn", turn, "grip");
        // A "grip" replaces the inherited one whole: if it gives only "turn", the position returns
        // to zero. Size one keeps the grip from scaling.
        model->grip = Placement(at, turn, glm::vec3(1.0f));
    }
    // Parts are added after those of the base; a part with the same name does not replace an
    // inherited one.
    ReadParts(*doc, file, *model);
    for (const auto& e : ListOf(*doc, "effects")) {
        AttachedEffect a;
        a.effect = Effect(Text(e, "effect"));
        // An unknown bone gives -1, which is raised to 0, so the effect sits on the first bone.
        if (const std::string bone = Text(e, "bone"); !bone.empty()) a.bone = std::max(model->skeleton->Find(bone), 0);
        r.Vector(e, "at", a.at, "effects");
        // A null effect was already reported by Effect, so it is only skipped here.
        if (a.effect) model->effects.push_back(a);
    }
    for (const auto& [clip, effect] : MapOf(*doc, "clipEffects").items()) {
        if (effect.is_string()) {
            // Replaces the base's effect for the same clip and keeps its effects for other clips.
            if (const EffectDef* e = Effect(effect.get<std::string>())) model->clipEffects[clip] = e;
        }
    }
    return model;
}

void ModelLibrary::ReadParts(const nlohmann::json& doc, const std::string& file, ModelDef& model) {
    const Reader r{file, &problems_};
    // the palette of this file, over the palette of its base
    for (const auto& [colorName, value] : MapOf(doc, "palette").items()) {
        glm::vec4 c{1.0f};
        // A malformed colour is not stored, so an inherited entry of that name survives.
        if (r.Vector(nlohmann::json{{"v", value}}, "v", c, "palette." + colorName)) model.palette[colorName] = c;
    }
    int index = 0;
    for (const auto& p : ListOf(doc, "parts")) {
        const std::string where = "parts[" + std::to_string(index++) + "]";
        PartDef part;
        part.name = Text(p, "name");
        const std::string bone = Text(p, "bone");
        part.bone = bone.empty() ? 0 : model.skeleton->Find(bone);
        if (part.bone < 0) {
            r.Fail(where, "no bone \"" + bone + "\"");
            // The part is kept and hangs on the first bone, so one wrong name does not remove it
            // from the model.
            part.bone = 0;
        }
        if (auto mesh = MeshOf(Text(p, "shape"))) part.mesh = *mesh;
        else r.Fail(where, "\"shape\" is not box, sphere, cylinder, cone, ring, quad or tube");
        glm::vec3 size{0.1f}, at{0.0f}, turn{0.0f};
        r.Vector(p, "size", size, where);
        r.Vector(p, "at", at, where);
        r.Vector(p, "turn", turn, where);
        part.local = Placement(at, turn, size);
        const auto color = p.find("color");
        if (color != p.end() && color->is_string()) {
            part.colorName = color->get<std::string>();  // resolved once the whole model is read
        } else {
            r.Vector(p, "color", part.color, where);
        }
        r.Number(p, "glow", part.glow, where);
        model.parts.push_back(part);
    }
}

}  // namespace vd
