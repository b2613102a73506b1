/*
 * Turns the fighter document into a definition and registers the builders that assemble the
 * fighter and the weapons from it. RegisterTemplates loads the document and Parse fills one
 * definition while collecting error lines; those errors are logged but do not stop the
 * registration. The builders run later, when a template is instantiated: the fighter's builder
 * shares the definition, while a weapon's builder holds its own copy of its entry. BuildFighter
 * adds the components to an inactive root, hangs the children under it, wires the references
 * between them and activates the root last.
 */
#include "content/FighterTemplate.h"

#include <array>
#include <memory>
#include <utility>

#include <nlohmann/json.hpp>

#include "arena/Character.h"
#include "arena/FocusArea.h"
#include "arena/Player.h"
#include "arena/PlayerUi.h"
#include "arena/Weapon.h"
#include "combat/AbilitiesImpact.h"
#include "combat/ReusableFx.h"
#include "core/ContentFieldReader.h"
#include "content/FighterBody.h"
#include "content/ResourceManager.h"
#include "core/Log.h"
#include "core/Resources.h"
#include "engine/DebugShape.h"
#include "engine/GameObject.h"
#include "engine/Layers.h"
#include "engine/ModelView.h"
#include "engine/Templates.h"
#include "engine/World.h"
#include "engine/animation/AnimationLibrary.h"
#include "engine/animation/Animator.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "frontend/CharacterSounds.h"

namespace vd {

namespace {

constexpr const char* kFighterTemplateLog = "content";
constexpr const char* kBodyName = "Body";
constexpr const char* kModelsName = "Models";
constexpr const char* kRightHandName = "rightHand";
constexpr const char* kUiTargetName = "UiTarget";
constexpr const char* kCircleName = "Circle";

// The names a "shape" field may use; the comparison is exact, so "box" in lower case is not
// accepted.
constexpr std::array<std::pair<std::string_view, DebugShape::Kind>, 3> kShapes = {{
    {"Box", DebugShape::Kind::Box},
    {"Sphere", DebugShape::Kind::Sphere},
    {"Capsule", DebugShape::Kind::Capsule},
}};

// How one drawn part looks.
struct Look {
    DebugShape::Kind shape = DebugShape::Kind::Sphere;
    glm::vec3 size{1.0f};       // metres, see DebugShape
    glm::vec4 color{1.0f};      // linear RGBA 0..1
    glm::vec3 position{0.0f};   // metres from the parent
};

struct EffectEntry {
    std::string name;           // the effect's object name and the Player field it fills
    float lifeTime = 1.0f;      // seconds, >= 0
    Look look;                  // drawn when no model is named
    std::string model;          // the particle effect drawn (assets/models/effects/...), or empty
};

struct ModelEntry {
    std::string name;           // a character record's name
    glm::vec4 color{1.0f};
    float scale = 1.0f;         // uniform scale of the model, > 0
};

struct WeaponEntry {
    std::string name;           // a weapon record's name
    std::string animationSet;   // assets/animation/<animationSet>.json
    glm::vec3 size{0.1f, 0.1f, 1.0f};  // metres: the drawn blade, along the hand's forward
    glm::vec4 color{1.0f};
};

// assets/fighter.json, read once.
struct FighterDefinition {
    std::string animation = "fighter";
    FighterBody body;  // the body collider, the agent's size, the name plate's height
    float agentAcceleration = 40.0f;
    float agentAngularSpeed = 720.0f;
    float agentStoppingDistance = 0.8f;
    float mass = 1.0f;
    float drag = 0.0f;
    float circleDiameter = 1.3f;
    float circleThickness = 0.02f;
    float circleHeight = 0.02f;
    glm::vec3 rightHand{0.45f, 1.1f, 0.2f};
    std::string healPotion;
    // One slot per ability the Player can hold; BuildFighter copies the whole array, so a slot
    // left empty here reaches the Player empty.
    std::array<std::string, Player::kMaxAbilities> testAbilities;
    std::vector<EffectEntry> effects;
    std::vector<ModelEntry> models;
    std::vector<WeaponEntry> weapons;
    glm::vec4 numberColor{1.0f};
    glm::vec3 numberScale{1.0f};
};

// A missing section is silently read as an empty object, so its optional fields just keep their
// defaults. The result refers either into doc or to a static object, never to a temporary, so
// readers and loops may hold on to it.
const nlohmann::json& Member(const nlohmann::json& doc, const char* key) {
    static const nlohmann::json empty = nlohmann::json::object();
    const auto it = doc.find(key);
    return it != doc.end() && it->is_object() ? *it : empty;
}

// Reads the fields of a look over the defaults already in it. An absent shape is accepted and
// leaves the sphere; a shape that is not text or not in kShapes is reported and also leaves it.
void ReadLook(ContentFieldReader& r, const nlohmann::json& entry, Look& look) {
    if (const auto it = entry.find("shape"); it != entry.end()) {
        bool known = false;
        for (const auto& [name, kind] : kShapes) {
            if (it->is_string() && it->get<std::string>() == name) {
                look.shape = kind;
                known = true;
            }
        }
        if (!known) r.Fail("\"shape\" is not one of Box, Sphere, Capsule");
    }
    r.Vec3("size", look.size);
    r.Vec4("color", look.color);
    r.Vec3("position", look.position);
}

// Fills a definition from a document that the caller has already checked to be an object. Problems
// go into errors and parsing carries on, so one run reports as many of them as possible and a
// definition is returned in every case.
std::shared_ptr<FighterDefinition> Parse(const nlohmann::json& doc, std::vector<std::string>& errors) {
    auto d = std::make_shared<FighterDefinition>();
    const std::string file(FighterTemplate::kResource);
    ContentFieldReader top(doc, file, errors);
    top.Text("animation", d->animation);
    top.Text("healPotion", d->healPotion);
    // The "agent" section is shared: FighterBody takes its radius and height and reports the
    // section when it is missing, while the reader below takes only the movement values.
    d->body = FighterBody::Parse(doc, errors);

    ContentFieldReader agent(Member(doc, "agent"), file + ": agent", errors);
    agent.Positive("acceleration", d->agentAcceleration);
    agent.NonNegative("angularSpeed", d->agentAngularSpeed);
    agent.NonNegative("stoppingDistance", d->agentStoppingDistance);

    ContentFieldReader rigidbody(Member(doc, "rigidbody"), file + ": rigidbody", errors);
    rigidbody.Positive("mass", d->mass);
    rigidbody.NonNegative("drag", d->drag);

    ContentFieldReader circle(Member(doc, "circle"), file + ": circle", errors);
    circle.Positive("diameter", d->circleDiameter);
    circle.Positive("thickness", d->circleThickness);
    circle.Real("height", d->circleHeight);

    ContentFieldReader hand(Member(doc, "rightHand"), file + ": rightHand", errors);
    hand.Vec3("position", d->rightHand);

    ContentFieldReader numbers(Member(doc, "floatingNumbers"), file + ": floatingNumbers", errors);
    numbers.Vec4("color", d->numberColor);
    numbers.Vec3("scale", d->numberScale);

    if (const auto it = doc.find("testAbilities"); it != doc.end()) {
        // A list longer than the array is rejected as a whole, which keeps the index in the loop
        // below within testAbilities.
        if (!it->is_array() || it->size() > d->testAbilities.size()) {
            top.Fail("\"testAbilities\" is not a list of at most 3 ability templates");
        } else {
            for (size_t i = 0; i < it->size(); ++i) {
                // An entry keeps its own index even when an earlier one is bad: ["a", 5, "c"]
                // fills slots 0 and 2, leaves slot 1 empty and adds one error line.
                if ((*it)[i].is_string()) d->testAbilities[i] = (*it)[i].get<std::string>();
                else top.Fail("testAbilities[" + std::to_string(i) + "] is not a text");
            }
        }
    }

    // The effects are an object keyed by name rather than a list, and the library's default object
    // type is sorted by key, so they are stored and built in name order, not in file order.
    for (const auto& [name, entry] : Member(doc, "effects").items()) {
        EffectEntry e;
        e.name = name;
        ContentFieldReader r(entry, file + ": effects." + name, errors);
        // The reader is made before this check so that the error line can carry the effect's name;
        // the continue keeps a non-object entry away from the lookups in ReadLook.
        if (!entry.is_object()) {
            r.Fail("is not an object");
            continue;
        }
        r.NonNegative("lifeTime", e.lifeTime);
        ReadLook(r, entry, e.look);
        r.Text("model", e.model);
        d->effects.push_back(std::move(e));
    }

    // Walks one required list and hands a reader for each object entry to readEntry. A missing
    // list is an error but leaves the definition's vector empty, and an entry that is not an
    // object is reported and passed over without ending the walk.
    const auto readList = [&](const char* key, auto&& readEntry) {
        const auto it = doc.find(key);
        if (it == doc.end() || !it->is_array()) {
            top.Fail(std::string("\"") + key + "\" is missing or not a list");
            return;
        }
        for (size_t i = 0; i < it->size(); ++i) {
            const nlohmann::json& entry = (*it)[i];
            ContentFieldReader r(entry, file + ": " + key + "[" + std::to_string(i) + "]", errors);
            if (!entry.is_object()) {
                r.Fail("is not an object");
                continue;
            }
            readEntry(r);
        }
    };
    readList("models", [&](ContentFieldReader& r) {
        ModelEntry m;
        // The name is the one field an entry cannot do without, since the child object and the
        // model path are made from it; a bad colour or scale does not drop the entry.
        if (!r.Text("name", m.name, true)) return;
        r.Vec4("color", m.color);
        r.Positive("scale", m.scale);
        d->models.push_back(std::move(m));
    });
    readList("weapons", [&](ContentFieldReader& r) {
        WeaponEntry w;
        if (!r.Text("name", w.name, true)) return;
        // Set before the optional field is read, so a weapon without an "animationSet" uses the
        // set that has its own name.
        w.animationSet = w.name;
        r.Text("animationSet", w.animationSet);
        r.Vec3("size", w.size);
        r.Vec4("color", w.color);
        d->weapons.push_back(std::move(w));
    });
    return d;
}

// The position is in the parent's space, so a child moves with whatever its parent does.
GameObject* Child(World& world, const char* name, Transform& parent, const glm::vec3& position = glm::vec3(0.0f)) {
    GameObject* child = world.Create(name, &parent);
    child->transform().SetLocalPosition(position);
    return child;
}

// Copies shape, size and colour only. The look's position is not applied here; a caller that needs
// it passes it to Child when making the object.
DebugShape* Draw(GameObject& object, const Look& look) {
    auto* shape = object.AddComponent<DebugShape>();
    shape->kind = look.shape;
    shape->size = look.size;
    shape->color = look.color;
    return shape;
}

// Prefixes joined with a record's name to give its model, so renaming a record in the content also
// changes which model is asked for.
constexpr const char* kCharacterModels = "characters/";
constexpr const char* kWeaponModels = "weapons/";

ModelView* Show(GameObject& object, const std::string& model) {
    auto* view = object.AddComponent<ModelView>();
    view->model = model;
    return view;
}

// Maps an effect's name to the Player reference it fills. The result points into the player
// itself, and is null for a name that has no field; such an effect is still built as a child but
// no Player field refers to it.
Ref<ReusableFx>* EffectField(Player& player, const std::string& name) {
    if (name == "blood") return &player.blood;
    if (name == "levelUp") return &player.levelUp;
    if (name == "stunned") return &player.stunned;
    if (name == "yellowUp") return &player.yellowUp;
    if (name == "greenUp") return &player.greenUp;
    if (name == "redUp") return &player.redUp;
    if (name == "damageRune") return &player.damageRune;
    if (name == "hasteRune") return &player.hasteRune;
    return nullptr;
}

// Assembles one complete fighter and returns its active root. The definition is only read, so any
// number of fighters can be built from the same one.
GameObject* BuildFighter(World& world, const FighterDefinition& d) {
    // Built inactive so every part wakes with its fields filled, in component order.
    GameObject* root = world.Create(ResourceManager::kFighterTemplate);
    root->SetActive(false);
    root->layer = Layers::Character;
    Transform& t = root->transform();

    root->AddComponent<Animator>(AnimationLibrary::Instance().Get(d.animation));
    auto* character = root->AddComponent<Character>();
    auto* agent = root->AddComponent<NavMeshAgent>();
    agent->radius = d.body.agentRadius;
    agent->height = d.body.agentHeight;
    agent->acceleration = d.agentAcceleration;
    agent->angularSpeed = d.agentAngularSpeed;
    agent->stoppingDistance = d.agentStoppingDistance;
    auto* body = root->AddComponent<Rigidbody>();
    body->mass = d.mass;
    body->drag = d.drag;
    auto* capsule = root->AddComponent<CapsuleCollider>();
    capsule->radius = d.body.radius;
    capsule->height = d.body.height;
    capsule->center = d.body.center;
    root->AddComponent<AbilitiesImpact>();
    auto* ui = root->AddComponent<PlayerUi>();
    ui->numberColor = d.numberColor;
    ui->numberScale = d.numberScale;
    auto* sounds = root->AddComponent<CharacterSounds>();
    auto* player = root->AddComponent<Player>();
    root->AddComponent<FocusArea>();

    // Body carries the models and the hand, while the name plate's target, the circle and the
    // effects hang from the root. Moving or turning Body alone therefore leaves those others where
    // they are.
    GameObject* bodyObject = Child(world, kBodyName, t);
    GameObject* models = Child(world, kModelsName, bodyObject->transform());
    for (const ModelEntry& m : d.models) {
        // the model stands on the fighter's feet; the renderer poses it from the body's animator
        GameObject* model = Child(world, m.name.c_str(), models->transform());
        model->transform().SetLocalScale(glm::vec3(m.scale));
        Show(*model, kCharacterModels + m.name);
        // Every model starts hidden; Character receives the whole group, whose children are named
        // like the records.
        model->SetActive(false);
    }
    character->models = models;
    character->rightHand = Child(world, kRightHandName, bodyObject->transform(), d.rightHand);

    ui->target = Child(world, kUiTargetName, t, glm::vec3(0.0f, d.body.uiAnchorHeight, 0.0f));

    GameObject* circle = Child(world, kCircleName, t, glm::vec3(0.0f, d.circleHeight, 0.0f));
    // Flattens the sphere drawn below into a disc. The shape's size is the diameter on all axes,
    // so the vertical scale is thickness over diameter: with the defaults 0.02 / 1.3 is about
    // 0.015, which brings the 1.3 m height down to 0.02 m. The diameter must not be zero.
    circle->transform().SetLocalScale(glm::vec3(1.0f, d.circleThickness / d.circleDiameter, 1.0f));
    player->circle = Draw(*circle, Look{DebugShape::Kind::Sphere, glm::vec3(d.circleDiameter), glm::vec4(1.0f), {}});

    for (const EffectEntry& e : d.effects) {
        GameObject* fxObject = Child(world, e.name.c_str(), t, e.look.position);
        // A named model takes the place of the debug shape, so an effect has exactly one of the
        // two.
        if (e.model.empty()) {
            Draw(*fxObject, e.look);
        } else {
            Show(*fxObject, e.model);
        }
        auto* fx = fxObject->AddComponent<ReusableFx>();
        fx->lifeTime = e.lifeTime;
        // Hidden until something activates it; the Player field set below still refers to the
        // component while its object is inactive.
        fxObject->SetActive(false);
        if (Ref<ReusableFx>* field = EffectField(*player, e.name)) *field = fx;
    }

    player->sounds = sounds;
    player->healPotion = d.healPotion;
    player->testAbilities = d.testAbilities;
    // Must stay after all the wiring above, because activation is what wakes the parts and they
    // would otherwise start with empty references.
    root->SetActive(true);
    return root;
}

// The animation set is looked up when a weapon is built, not when its template is registered.
GameObject* BuildWeapon(World& world, const WeaponEntry& w) {
    GameObject* root = world.Create(w.name);
    auto* weapon = root->AddComponent<Weapon>();
    weapon->name = w.name;
    weapon->animationSet = w.animationSet;
    weapon->controller = AnimationLibrary::Instance().Get(w.animationSet);
    // drawn in the hand of the character that holds it
    Show(*root, kWeaponModels + w.name);
    return root;
}

// A function-local static, so the names last between calls and exist from first use whatever the
// initialisation order of other files.
std::vector<std::string>& RegisteredWeapons() {
    static std::vector<std::string> names;
    return names;
}

}  // namespace

// An unreadable document returns before anything is changed, so templates and weapon names from an
// earlier successful call stay as they were.
bool FighterTemplate::RegisterTemplates() {
    const auto doc = Resources::LoadJson(kResource);
    if (!doc || !doc->is_object()) {
        Log::Error(kFighterTemplateLog, std::string(kResource) + ": cannot be read; no fighter or weapon templates");
        return false;
    }
    std::vector<std::string> errors;
    std::shared_ptr<const FighterDefinition> definition = Parse(*doc, errors);
    for (const std::string& e : errors) Log::Error(kFighterTemplateLog, e);

    // The lambda owns a share of the definition, which keeps it alive after this function returns.
    Templates::Register(ResourceManager::kFighterTemplate,
                        [definition](World& world) { return BuildFighter(world, *definition); });
    // Cleared first so that a repeated call lists the current weapons instead of appending them to
    // the old ones.
    RegisteredWeapons().clear();
    for (const WeaponEntry& w : definition->weapons) {
        const std::string name = ResourceManager::kWeaponTemplatePrefix + w.name;
        Templates::Register(name, [w](World& world) { return BuildWeapon(world, w); });
        RegisteredWeapons().push_back(name);
    }
    return true;
}

std::vector<std::string> FighterTemplate::WeaponTemplateNames() { return RegisteredWeapons(); }

}  // namespace vd
