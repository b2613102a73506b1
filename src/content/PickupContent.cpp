/*
 * Reads the rune, rune timer and chest settings and turns them into templates and equipped scene
 * objects. Parse collects the settings together with error lines, and RegisterTemplates then
 * registers builders that work on copies of them. Runes and their timer exist only as templates,
 * whereas a chest can come from its template or be an object already placed in the scene; both
 * ways end in EquipChest. EquipRuneSpot links a placed spot to the timer template by name.
 */
#include "content/PickupContent.h"

#include <set>

#include <nlohmann/json.hpp>

#include "arena/layout/RuneSpot.h"
#include "combat/Chest.h"
#include "combat/ChestIndicator.h"
#include "combat/Rune.h"
#include "combat/RuneIndicator.h"
#include "combat/RunePlacement.h"
#include "core/ContentFieldReader.h"
#include "content/ContentFile.h"
#include "core/Format.h"
#include "core/Log.h"
#include "core/Resources.h"
#include "engine/DebugShape.h"
#include "engine/ModelView.h"
#include "engine/GameObject.h"
#include "engine/Layers.h"
#include "engine/Templates.h"
#include "engine/World.h"
#include "engine/animation/AnimationLibrary.h"
#include "engine/animation/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/ui/UIText.h"

namespace vd {
namespace {

constexpr const char* kGlowName = "Glow";
constexpr const char* kBarTargetName = "BarTarget";
constexpr const char* kChestTag = "Chest";
constexpr float kHalf = 0.5f;

// Gives a pointer into doc, so it is valid only as long as the document. Null means the section
// was unusable and has already been reported; the caller just leaves the section's defaults alone.
const nlohmann::json* Section(const nlohmann::json& doc, const char* key, const std::string& file,
                              std::vector<std::string>& errors) {
    const auto it = doc.find(key);
    if (it == doc.end() || !it->is_object()) {
        errors.push_back(file + ": \"" + key + "\" is missing or not an object");
        return nullptr;
    }
    return &*it;
}

// Reads the trigger settings shared by all runes, then the list of rune kinds. Only entries that
// pass their checks are added to c.runes, so RegisterTemplates needs no checks of its own.
void ReadRunes(const nlohmann::json& section, const std::string& file, PickupContent& c) {
    ContentFieldReader r(section, file + ": runes", c.errors);
    r.Positive("triggerRadius", c.triggerRadius);
    r.Real("triggerHeight", c.triggerHeight);
    const auto list = section.find("templates");
    if (list == section.end() || !list->is_array() || list->empty()) {
        r.Fail("\"templates\" is missing or not a non-empty array");
        return;
    }
    // Names must be unique because each one becomes the key its template is registered under.
    std::set<std::string> names;
    for (size_t i = 0; i < list->size(); ++i) {
        const nlohmann::json& entry = (*list)[i];
        ContentFieldReader e(entry, Format("{0}: runes.templates[{1}]", file, static_cast<int>(i)), c.errors);
        if (!entry.is_object()) {
            e.Fail("not an object");
            continue;
        }
        PickupContent::RuneEntry rune;
        bool ok = e.Text("name", rune.name, true);
        ok = e.Member("type", rune.type, true) && ok;
        // The glow is optional, but a size or colour in it that cannot be read drops the whole
        // rune. The result of reading the model is not part of that decision.
        if (const auto glow = entry.find("glow"); glow != entry.end()) {
            ContentFieldReader g(*glow, e.where() + " glow", c.errors);
            ok = g.Vec3("size", rune.glowSize) && ok;
            ok = g.Vec4("color", rune.glowColor) && ok;
            g.Text("model", rune.model);
        }
        // The name is claimed only by an entry that is good so far, so a faulty entry does not
        // block a later one that has the same name.
        if (ok && !names.insert(rune.name).second) ok = e.Fail("the name \"" + rune.name + "\" is already used");
        if (ok) c.runes.push_back(std::move(rune));
    }
}

// Builds the rune as a trigger object with the visible part as a separate child, so the look can
// be moved without shifting the trigger.
GameObject* BuildRune(World& world, const PickupContent& c, const PickupContent::RuneEntry& entry) {
    GameObject* object = world.Create(entry.name);
    object->SetLayer(Layers::Trigger);
    auto* trigger = object->AddComponent<SphereCollider>();
    trigger->isTrigger = true;
    trigger->radius = c.triggerRadius;
    trigger->center = glm::vec3(0.0f, c.triggerHeight, 0.0f);
    object->AddComponent<Rune>()->type = entry.type;
    GameObject* glow = world.Create(kGlowName, &object->transform());
    if (!entry.model.empty()) {
        // the rune stone stands on the floor and glows; the renderer turns and lifts it
        glow->AddComponent<ModelView>()->model = entry.model;
        return object;
    }
    // The debug sphere is raised to the trigger's centre, unlike the model above, which stays at
    // the rune's own origin.
    glow->transform().SetLocalPosition(glm::vec3(0.0f, c.triggerHeight, 0.0f));
    auto* shape = glow->AddComponent<DebugShape>();
    shape->kind = DebugShape::Kind::Sphere;
    shape->size = entry.glowSize;
    shape->color = entry.glowColor;
    return object;
}

}  // namespace

PickupContent PickupContent::Load() { return LoadContentFile<PickupContent>(kResource); }

PickupContent PickupContent::Parse(const nlohmann::json& document, std::string_view file) {
    PickupContent c;
    const std::string fileName(file);
    if (!document.is_object()) {
        c.errors.push_back(fileName + ": not a JSON object");
        return c;
    }
    // The sections are read independently of each other, so a missing one does not keep the others
    // from being loaded and checked.
    if (const nlohmann::json* runes = Section(document, "runes", fileName, c.errors)) ReadRunes(*runes, fileName, c);
    if (const nlohmann::json* timer = Section(document, "runeTimer", fileName, c.errors)) {
        ContentFieldReader r(*timer, fileName + ": runeTimer", c.errors);
        r.Text("name", c.runeTimerName, true);
        r.Positive("fontSize", c.runeTimerFontSize);
        r.Vec4("color", c.runeTimerColor);
    }
    if (const nlohmann::json* chest = Section(document, "chest", fileName, c.errors)) {
        ContentFieldReader r(*chest, fileName + ": chest", c.errors);
        r.Text("name", c.chestName, true);
        r.Text("barName", c.chestBarName, true);
        r.Vec3("size", c.chestSize);
        r.Vec4("color", c.chestColor);
        r.NonNegative("barHeight", c.chestBarHeight);
        r.Text("animationSet", c.chestAnimationSet, true);
        r.Text("model", c.chestModel);
    }
    return c;
}

// Each builder captures what it needs by value. This object may therefore be destroyed after the
// call, as happens with the local content in ArenaPickups::Attach, while the templates remain
// usable.
void PickupContent::RegisterTemplates() const {
    for (const auto& entry : runes) {
        Templates::Register(entry.name, [c = *this, entry](World& world) { return BuildRune(world, c, entry); });
    }
    Templates::Register(runeTimerName, [name = runeTimerName, size = runeTimerFontSize, color = runeTimerColor](World& world) {
        GameObject* object = world.Create(name);
        object->SetLayer(Layers::UI);
        auto* label = object->AddComponent<UIText>();
        label->fontSize = size;
        label->color = color;
        object->AddComponent<RuneIndicator>()->label = Ref<UIText>(label);
        return object;
    });
    Templates::Register(chestBarName, [name = chestBarName](World& world) {
        GameObject* object = world.Create(name);
        object->SetLayer(Layers::UI);
        object->AddComponent<ChestIndicator>();
        return object;
    });
    Templates::Register(chestName, [c = *this](World& world) {
        GameObject* object = world.Create(c.chestName);
        object->SetLayer(Layers::Chest);
        object->SetTag(kChestTag);
        auto* box = object->AddComponent<BoxCollider>();
        box->size = c.chestSize;
        // Lifts the box by half its height so that it stands on the object's origin: a height of
        // 0.8 gives a centre at 0.4 and a box from 0 to 0.8.
        box->center = glm::vec3(0.0f, c.chestSize.y * kHalf, 0.0f);
        c.EquipChest(*object);
        return object;
    });
}

// Adds the look and logic of a chest to an object. A view, shape or animator that is already there
// is kept, but the bar target and the Chest are added on every call, so the caller must make sure
// the object has no Chest yet, as ArenaPickups::Attach does. The collider, layer and tag are not
// set here; the chest template sets its own.
void PickupContent::EquipChest(GameObject& chest) const {
    World& world = chest.world();
    if (!chestModel.empty()) {
        // posed from the chest's animator: the lid shakes at a hit and flies open
        if (!chest.GetComponent<ModelView>()) chest.AddComponent<ModelView>()->model = chestModel;
    } else if (!chest.GetComponent<DebugShape>()) {
        auto* shape = chest.AddComponent<DebugShape>();
        shape->kind = DebugShape::Kind::Box;
        shape->size = chestSize;
        shape->color = chestColor;
    }
    Animator* animator = chest.GetComponent<Animator>();
    if (!animator) animator = chest.AddComponent<Animator>(AnimationLibrary::Instance().Get(chestAnimationSet));
    // An empty child at the bar's height, handed to the Chest as its target so that the position
    // follows the chest.
    GameObject* barTarget = world.Create(kBarTargetName, &chest.transform());
    barTarget->transform().SetLocalPosition(glm::vec3(0.0f, chestBarHeight, 0.0f));
    auto* logic = chest.AddComponent<Chest>();
    logic->barTemplate = chestBarName;
    logic->target = Ref<GameObject>(barTarget);
    logic->animator = Ref<Animator>(animator);
}

// The rune position, target and rune templates come from the spot in the scene; only the timer's
// template name comes from this content. As with EquipChest, the caller checks that the component
// is not there yet.
void PickupContent::EquipRuneSpot(RuneSpot& spot) const {
    auto* placement = spot.gameObject().AddComponent<RunePlacement>();
    placement->runePosition = spot.runePosition;
    placement->target = spot.target;
    placement->runeTemplates = spot.runeTemplates;
    placement->indicatorTemplate = runeTimerName;
}

}  // namespace vd
