/*
 * Reads ability definitions from JSON, checks them and registers templates that build the matching
 * game objects. Parse walks the entries and passes nested parts to the Read helpers, which share
 * one error list; an entry is kept only if that list did not grow while it was read.
 * RegisterTemplates then stores a copy of each definition in a builder function, so objects are
 * made later, on demand. Names for templates come from two functions used both when registering
 * and when building, which keeps the references matching.
 */
#include "content/AbilityContent.h"

#include <array>
#include <set>
#include <utility>

#include <nlohmann/json.hpp>

#include "combat/Ability.h"
#include "core/ContentFieldReader.h"
#include "content/ContentFile.h"
#include "core/Format.h"
#include "core/Log.h"
#include "core/Resources.h"
#include "engine/DebugShape.h"
#include "engine/GameObject.h"
#include "engine/ModelView.h"
#include "engine/Templates.h"
#include "engine/World.h"

namespace vd {
namespace {

constexpr const char* kMainFxName = "MainFx";
constexpr const char* kHitFxName = "HitFx";
constexpr const char* kHitFxSuffix = "/HitFx";

// The names accepted in the file. The error message in ReadLook repeats them by hand, so a new
// shape has to be added there as well.
constexpr std::array<std::pair<std::string_view, DebugShape::Kind>, 3> kShapes = {{
    {"Box", DebugShape::Kind::Box},
    {"Sphere", DebugShape::Kind::Sphere},
    {"Capsule", DebugShape::Kind::Capsule},
}};

void ReadLook(const nlohmann::json& entry, const char* key, AbilityDefinition::EffectLook& look, ContentFieldReader& owner,
              std::vector<std::string>& errors) {
    const auto it = entry.find(key);
    // A missing effect is no error: the look keeps its defaults and stays marked as not present.
    if (it == entry.end()) return;
    if (!it->is_object()) {
        owner.Fail(std::string("\"") + key + "\" is not an object");
        return;
    }
    // The nested reader extends the owner's location with the key, so a message points at the
    // effect and not just at the ability.
    ContentFieldReader r(*it, owner.where() + " " + key, errors);
    look.present = true;
    r.Vec3("offset", look.offset);
    r.Vec3("size", look.size);
    r.Vec4("color", look.color);
    r.Text("model", look.model);
    if (const auto shape = it->find("shape"); shape != it->end()) {
        bool known = false;
        for (const auto& [name, kind] : kShapes) {
            // The type is tested first because get<std::string>() throws on a value that is not a
            // string. A number therefore ends up as an unknown shape.
            if (shape->is_string() && shape->get<std::string>() == name) {
                look.shape = kind;
                known = true;
            }
        }
        if (!known) r.Fail("\"shape\" is not one of Box, Sphere, Capsule");
    }
}

void ReadModifiers(const nlohmann::json& entry, AbilityDefinition& d, ContentFieldReader& owner,
                   std::vector<std::string>& errors) {
    const auto it = entry.find("modifiers");
    if (it == entry.end()) return;
    if (!it->is_array()) {
        owner.Fail("\"modifiers\" is not an array");
        return;
    }
    for (size_t i = 0; i < it->size(); ++i) {
        const nlohmann::json& m = (*it)[i];
        ContentFieldReader r(m, Format("{0} modifiers[{1}]", owner.where(), static_cast<int>(i)), errors);
        if (!m.is_object()) {
            r.Fail("not an object");
            continue;
        }
        AbilityDefinition::ModifierEntry e;
        bool ok = r.Member("modification", e.modification, true);
        // The reader call stands left of the && so that it runs even after an earlier failure, and
        // one pass reports each bad field of the modifier.
        ok = r.Real("value", e.value) && ok;
        ok = r.NonNegative("duration", e.duration) && ok;
        // A modifier that failed is left out here, and its error also causes the whole ability to
        // be dropped in Parse.
        if (ok) d.modifiers.push_back(e);
    }
}

void ReadRange(const nlohmann::json& entry, AbilityRange& range, ContentFieldReader& owner, std::vector<std::string>& errors) {
    const auto it = entry.find("range");
    // Without a range the definition keeps its default one, and inside a range a field that is
    // left out should likewise leave the default alone.
    if (it == entry.end()) return;
    if (!it->is_object()) {
        owner.Fail("\"range\" is not an object");
        return;
    }
    ContentFieldReader r(*it, owner.where() + " range", errors);
    r.Flag("sphere", range.sphere);
    r.Positive("radius", range.radius);
    r.NonNegative("length", range.length);
    r.Member("axis", range.axis);
}

// Builds the ability object of one definition (the body of its template).
// The effect's particle model when it names one, else its shape.
void Look(GameObject& fx, const AbilityDefinition::EffectLook& look) {
    if (!look.model.empty()) {
        // A named model wins outright: shape, size and colour are not used then.
        fx.AddComponent<ModelView>()->model = look.model;
        return;
    }
    auto* shape = fx.AddComponent<DebugShape>();
    shape->kind = look.shape;
    shape->size = look.size;
    shape->color = look.color;
}

// Runs each time the template is instantiated and copies the definition into a new object. The
// object is named by the bare key, while templateName holds the full template name.
GameObject* BuildAbility(World& world, const AbilityDefinition& d) {
    GameObject* object = world.Create(d.descriptionKey);
    auto* a = object->AddComponent<Ability>();
    a->mechanic = d.mechanic;
    a->damage = d.damage;
    a->distance = d.distance;
    a->passThroughWalls = d.passThroughWalls;
    a->passThroughPlayers = d.passThroughPlayers;
    a->duration = d.duration;
    a->cooldown = d.cooldown;
    a->range = d.range;
    a->mainFxDuration = d.mainFxDuration;
    a->hitFxDuration = d.hitFxDuration;
    a->animationTrigger = d.animationTrigger;
    a->icon = d.icon;
    a->descriptionKey = d.descriptionKey;
    a->templateName = AbilityContent::TemplateName(d.descriptionKey);
    // An empty name stands for no hit effect. Otherwise it is the name under which
    // RegisterTemplates registers the effect's own template.
    a->hitFx = d.hitFx.present ? AbilityContent::HitFxTemplateName(d.descriptionKey) : std::string();
    for (const auto& m : d.modifiers) {
        // Each modifier becomes a separate component on the same object, so two with the same
        // modification both remain, in file order.
        auto* mod = object->AddComponent<Modificator>();
        mod->modification = m.modification;
        mod->value = m.value;
        mod->duration = m.duration;
    }
    if (d.mainFx.present) {
        GameObject* fx = world.Create(kMainFxName, &object->transform());
        fx->transform().SetLocalPosition(d.mainFx.offset);
        Look(*fx, d.mainFx);
        // The effect starts hidden, and the ability keeps a reference through which it can be
        // shown later.
        fx->SetActive(false);
        a->mainFx = Ref<GameObject>(fx);
    }
    return object;
}

// Unlike the main effect, this one is a separate object without a parent and is left active,
// because it is instantiated from its own template.
GameObject* BuildHitFx(World& world, const AbilityDefinition::EffectLook& look) {
    GameObject* fx = world.Create(kHitFxName);
    fx->transform().SetLocalPosition(look.offset);
    Look(*fx, look);
    return fx;
}

}  // namespace

std::string AbilityContent::TemplateName(const std::string& key) { return Ability::kTemplatePrefix + key; }

std::string AbilityContent::HitFxTemplateName(const std::string& key) { return TemplateName(key) + kHitFxSuffix; }

AbilityContent AbilityContent::Load() { return LoadContentFile<AbilityContent>(kResource); }

AbilityContent AbilityContent::Parse(const nlohmann::json& document, std::string_view file) {
    AbilityContent content;
    const std::string fileName(file);
    // Looks up the key only in an object. The condition below repeats that test first, so the
    // iterator is not examined for other kinds of document.
    const auto list = document.is_object() ? document.find("abilities") : document.end();
    if (!document.is_object() || list == document.end() || !list->is_array()) {
        content.errors.push_back(fileName + ": \"abilities\" is missing or not an array");
        return content;
    }
    std::set<std::string> keys;
    for (size_t i = 0; i < list->size(); ++i) {
        const nlohmann::json& entry = (*list)[i];
        std::string where = Format("{0}: abilities[{1}]", fileName, static_cast<int>(i));
        // Adds the key to the location when it can be read, giving for example: abilities.json:
        // abilities[3] "dash". Entries without a usable key are still identified by their index.
        if (entry.is_object()) {
            if (const auto key = entry.find("descriptionKey"); key != entry.end() && key->is_string()) {
                where += " \"" + key->get<std::string>() + "\"";
            }
        }
        ContentFieldReader r(entry, where, content.errors);
        if (!entry.is_object()) {
            r.Fail("not an object");
            continue;
        }
        // Taken before the first field is read. Comparing with it at the end covers the nested
        // helpers too, without each of them having to return a result.
        const size_t errorsBefore = content.errors.size();
        AbilityDefinition d;
        if (!r.Text("descriptionKey", d.descriptionKey, true)) continue;
        // The key is recorded before the other fields are checked, so it stays taken even if this
        // entry is dropped. A later entry with the same key is then rejected as well.
        if (!keys.insert(d.descriptionKey).second) {
            r.Fail("the descriptionKey is already used by an earlier ability");
            continue;
        }
        r.Member("mechanic", d.mechanic, true);
        r.NonNegative("damage", d.damage);
        r.NonNegative("distance", d.distance);
        r.Flag("passThroughWalls", d.passThroughWalls);
        r.Flag("passThroughPlayers", d.passThroughPlayers);
        r.NonNegative("duration", d.duration);
        r.Positive("cooldown", d.cooldown, true);
        ReadRange(entry, d.range, r, content.errors);
        r.NonNegative("mainFxDuration", d.mainFxDuration);
        r.NonNegative("hitFxDuration", d.hitFxDuration);
        ReadLook(entry, "mainFx", d.mainFx, r, content.errors);
        ReadLook(entry, "hitFx", d.hitFx, r, content.errors);
        r.Text("animationTrigger", d.animationTrigger, true);
        r.Text("icon", d.icon);
        ReadModifiers(entry, d, r, content.errors);
        // One bad field drops the ability, yet reading went on to this point so that its other
        // problems are listed too.
        if (content.errors.size() == errorsBefore) content.abilities.push_back(std::move(d));
    }
    // Counts what survived, not what the file lists: six entries with two faulty ones leave four,
    // which adds this error. The four are still returned.
    if (static_cast<int>(content.abilities.size()) < kMinAbilities) {
        content.errors.push_back(Format("{0}: only {1} usable abilities, at least {2} are needed for the upgrade offers",
                                        fileName, static_cast<int>(content.abilities.size()), kMinAbilities));
    }
    return content;
}

void AbilityContent::RegisterTemplates() const {
    for (const auto& d : abilities) {
        // The definition is captured by value, so the template keeps working after this content
        // object is gone, and later edits to the list don't reach it.
        Templates::Register(TemplateName(d.descriptionKey), [d](World& world) { return BuildAbility(world, d); });
        if (d.hitFx.present) {
            Templates::Register(HitFxTemplateName(d.descriptionKey),
                                [look = d.hitFx](World& world) { return BuildHitFx(world, look); });
        }
    }
}

}  // namespace vd
