/*
 * Turns a checked layout and its theme into the objects of a world. Build first settles the
 * navigation mesh, given or built here, and makes it the active one; TreeBuilder then creates the
 * ground, props, zone, bonus stage and camera and stores handles to them in the ArenaScene it
 * returns. Where the theme names a model for a prop, the model is drawn, otherwise a DebugShape
 * stands in. Colliders and triggers are added either way, so that choice changes the look and not
 * the play.
 */
#include "arena/layout/ArenaSceneBuilder.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include <glm/gtc/constants.hpp>

#include "arena/ZoneBorder.h"
#include "arena/layout/ArenaLayoutLoader.h"
#include "arena/layout/ArenaNavigationValidator.h"
#include "arena/layout/ArenaScene.h"
#include "arena/layout/ChestSpot.h"
#include "content/FighterBody.h"
#include "arena/layout/RuneSpot.h"
#include "arena/layout/SeeThroughWall.h"
#include "arena/layout/VendorSpot.h"
#include "arena/layout/WanderingTestAgent.h"
#include "core/Log.h"
#include "engine/Camera.h"
#include "engine/DebugShape.h"
#include "engine/Layers.h"
#include "engine/ModelView.h"
#include "engine/World.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"

namespace vd {
namespace {

constexpr const char* kFloorGroup = "Floor";
constexpr const char* kWallGroup = "Walls";
constexpr const char* kChestGroup = "Chests";
constexpr const char* kSpawnGroup = "Spawns";
constexpr const char* kRuneGroup = "RunePlacements";
constexpr const char* kVoidBorderTag = "VoidBorder";
constexpr const char* kArenaManagerTag = "ArenaManager";
constexpr const char* kGameControllerTag = "GameController";
constexpr const char* kCanvasTag = "WorldSpaceCanvas";
constexpr float kMarkerThickness = 0.04f;  // metres: height of the flat discs drawn on the floor
constexpr float kMarkerLift = 0.03f;       // metres the discs float above the floor top, clear of it
constexpr float kVendorLabelGap = 0.4f;    // metres above the vendor's head where its name floats
constexpr float kBackdropDepth = 1.0f;     // metres below the lowest floor's underside
constexpr float kBackdropMargin = 12.0f;   // metres the backdrop reaches beyond the floors
constexpr float kBackdropThickness = 0.1f; // metres
constexpr float kDecorClearance = 3.0f;    // metres decor keeps from the bonus stage's floors

std::string Numbered(const char* prefix, size_t i) { return std::string(prefix) + "_" + std::to_string(i); }

GameObject* Group(World& world, const char* name, int layer) {
    // Created without a parent, so the groups stand beside the "Arena" object and not below it;
    // ArenaScene reaches them through its handles.
    GameObject* g = world.Create(name);
    g->SetLayer(layer);
    return g;
}

// A solid box of arena geometry: a collider and its drawn shape.
GameObject* AddBox(World& world, Transform& parent, const std::string& name, const ArenaBox& box,
                   const glm::vec4& color) {
    // The size goes into the collider and the shape while the transform's scale is left alone, so
    // the two must be kept equal for the drawn box to match the solid one.
    GameObject* o = world.Create(name, &parent);
    o->transform().SetPosition(box.center);
    o->transform().SetRotation(box.Rotation());
    auto* collider = o->AddComponent<BoxCollider>();
    collider->size = box.size;
    auto* shape = o->AddComponent<DebugShape>();
    shape->kind = DebugShape::Kind::Box;
    shape->size = box.size;
    shape->color = color;
    return o;
}

GameObject* AddWall(World& world, Transform& parent, const std::string& name, const WallLayout& wall,
                    const ArenaThemeColors& colors) {
    GameObject* o = AddBox(world, parent, name, wall.box, colors.wall);
    // The marker carries both colours, so the wall can be returned to the one it was built with
    // after fading.
    if (wall.seeThrough) {
        auto* marker = o->AddComponent<SeeThroughWall>();
        marker->defaultColor = colors.wall;
        marker->transparentColor = colors.seeThroughWall;
    }
    return o;
}

// A flat disc drawn on the floor (a squashed sphere).
void AddDisc(World& world, Transform& parent, const std::string& name, float radius, const glm::vec4& color) {
    GameObject* o = world.Create(name, &parent);
    // The lift is to the disc's underside: its centre sits at 0.03 + 0.02 = 0.05 above the parent,
    // so it fills 0.03 to 0.07. The parent's origin therefore has to be on the floor top.
    o->transform().SetLocalPosition(glm::vec3(0.0f, kMarkerLift + 0.5f * kMarkerThickness, 0.0f));
    // Squashes the sphere's diameter to the marker thickness. A radius of 2 gives 0.04 / 4 = 0.01,
    // and 4 * 0.01 is 0.04 high again. The radius must be above 0.
    o->transform().SetLocalScale(glm::vec3(1.0f, kMarkerThickness / (2.0f * radius), 1.0f));
    auto* shape = o->AddComponent<DebugShape>();
    shape->kind = DebugShape::Kind::Sphere;
    shape->size = glm::vec3(2.0f * radius);
    shape->color = color;
}

// The theme's model for a prop, on `object` (its origin on the floor); false when the theme
// names none (the builder's stand-in shape is drawn instead).
bool AddModel(GameObject& object, const std::string& model, const glm::vec3& size = glm::vec3(1.0f)) {
    if (model.empty()) return false;
    auto* view = object.AddComponent<ModelView>();
    view->model = model;
    view->size = size;
    return true;
}

void SetTiles(GameObject& box, const glm::vec2& tiles) {
    // Does nothing on an object without a DebugShape.
    if (auto* shape = box.GetComponent<DebugShape>()) shape->tiles = tiles;
}

// A number in [0, 1) from an index: decor is placed the same way on every load.
float Scatter(size_t index, unsigned salt) {
    // Mixes index and salt in unsigned arithmetic, where overflow wraps and is well defined. Each
    // salt gives one index another number, so a prop's offset, turn, scale and model do not follow
    // each other. Changing a constant or a salt moves the decor of every arena.
    unsigned h = static_cast<unsigned>(index) * 2654435761u ^ salt * 2246822519u;
    h ^= h >> 13;
    h *= 3266489917u;
    h ^= h >> 16;
    // Keeps the low 16 bits: 0x8000 gives 0.5 and the largest value, 65535 / 65536, stays below 1.
    return static_cast<float>(h & 0xFFFFu) / 65536.0f;
}

GameObject* AddPoint(World& world, Transform& parent, const std::string& name, const glm::vec3& position) {
    GameObject* o = world.Create(name, &parent);
    o->transform().SetPosition(position);
    return o;
}

GameObject* AddTrigger(World& world, Transform& parent, const std::string& name, const glm::vec3& position,
                       float radius) {
    GameObject* o = AddPoint(world, parent, name, position);
    o->SetLayer(Layers::Trigger);
    auto* trigger = o->AddComponent<SphereCollider>();
    trigger->isTrigger = true;
    trigger->radius = radius;
    // Raises the sphere by its own radius so that it rests on the floor at the object's position:
    // a radius of 1.5 covers heights 0 to 3.
    trigger->center = glm::vec3(0.0f, radius, 0.0f);
    return o;
}

// Keeps references to all its arguments, and colors_ points into the theme, so it must not outlive
// them. The ArenaScene gets its own copies of layout and theme and has no such tie.
class TreeBuilder {
public:
    TreeBuilder(World& world, const ArenaLayout& layout, const ArenaTheme& theme, const ArenaPropSizes& props,
                const ArenaBuildOptions& options)
        : world_(world), layout_(layout), theme_(theme), colors_(theme.colors), props_(props), options_(options) {}

    ArenaScene* Build() {
        GameObject* root = world_.Create(ArenaScene::kObjectName);
        // Has to exist before the steps below, because they store their handles through scene_.
        scene_ = root->AddComponent<ArenaScene>();
        scene_->layout = layout_;
        scene_->theme = theme_;
        BuildGround();
        BuildChests();
        BuildSpawns();
        BuildRuneSpots();
        BuildZone();
        BuildBonusStage();
        BuildCamera();
        BuildTaggedObjects();
        if (options_.testAgents) BuildTestAgents();
        return scene_;
    }

private:
    void BuildGround() {
        GameObject* floors = Group(world_, kFloorGroup, Layers::Floor);
        for (size_t i = 0; i < layout_.floors.size(); ++i) {
            // AddBox sets no layer; here the Floor and Walls groups carry it, unlike the bonus
            // stage, which sets it box by box.
            SetTiles(*AddBox(world_, floors->transform(), Numbered("Floor", i), layout_.floors[i], colors_.floor),
                     theme_.look.floorTiles);
        }
        GameObject* walls = Group(world_, kWallGroup, Layers::Walls);
        for (size_t i = 0; i < layout_.walls.size(); ++i) {
            AddWall(world_, walls->transform(), Numbered("Wall", i), layout_.walls[i], colors_);
        }
        scene_->floors = floors;
        scene_->walls = walls;
        BuildBackdrop();
        BuildDecor();
    }

    // The theme's props standing around the arena in the pit below its floors' edge: drawn only,
    // nothing stands on them or bumps into them. None stand by the bonus stage.
    void BuildDecor() {
        const ArenaThemeLook& look = theme_.look;
        // An empty model list would make the pick below divide by zero, a spacing of 0 would do
        // the same to the prop count, and without floors the bounds would keep their extreme
        // starting values.
        if (look.decor.empty() || look.decorSpacing <= 0.0f || layout_.floors.empty()) return;
        // Starts inside out, with lo at the largest float and hi at the lowest, so the first
        // corner sets both. Only the arena's floors count here; the backdrop also takes in the
        // bonus stage.
        glm::vec2 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
        float bottom = std::numeric_limits<float>::max();
        for (const ArenaBox& f : layout_.floors) {
            for (const glm::vec2& c : f.FootprintCorners()) {
                lo = glm::min(lo, c);
                hi = glm::max(hi, c);
            }
            bottom = std::min(bottom, f.Bottom());
        }
        lo -= glm::vec2(look.decorMargin);
        hi += glm::vec2(look.decorMargin);
        // With the arena's floors as the lowest ones, this is the top face of the backdrop: an
        // underside at -0.5 gives -0.5 - 1 + 0.05 = -1.45.
        const float ground = bottom - kBackdropDepth + 0.5f * kBackdropThickness;
        // Tests against the axis-aligned bounds of each bonus floor, so a turned floor keeps decor
        // out of the whole rectangle around it. The y of p is world z. A floor from x = 50 to 60
        // rules out x between 47 and 63 wherever z is within its range as well.
        auto nearBonusStage = [this](const glm::vec2& p) {
            for (const ArenaBox& f : layout_.bonusStage.floors) {
                glm::vec2 flo(std::numeric_limits<float>::max()), fhi(-std::numeric_limits<float>::max());
                for (const glm::vec2& c : f.FootprintCorners()) {
                    flo = glm::min(flo, c);
                    fhi = glm::max(fhi, c);
                }
                if (p.x > flo.x - kDecorClearance && p.x < fhi.x + kDecorClearance && p.y > flo.y - kDecorClearance &&
                    p.y < fhi.y + kDecorClearance) {
                    return true;
                }
            }
            return false;
        };
        GameObject* group = world_.Create("Decor");
        const glm::vec2 size = hi - lo;
        const float perimeter = 2.0f * (size.x + size.y);
        // Rounds down, so the spots never run past the start of the edge: 60 by 40 has a perimeter
        // of 200, and a spacing of 8 gives 25 props.
        const auto count = static_cast<size_t>(perimeter / look.decorSpacing);
        for (size_t i = 0; i < count; ++i) {
            // walk the rectangle's edge, each prop a little off its even spot
            float d = (static_cast<float>(i) + 0.5f * Scatter(i, 1)) * look.decorSpacing;
            glm::vec2 p;
            // Each test that fails takes the length of the side just passed off d, so the order of
            // the branches matters. On 60 by 40, d = 130 becomes 70, then 30, which is below 60:
            // the prop stands on the hi.y side, 30 back from hi.x. The last branch takes off its
            // side in the formula itself.
            if (d < size.x) p = {lo.x + d, lo.y};
            else if ((d -= size.x) < size.y) p = {hi.x, lo.y + d};
            else if ((d -= size.y) < size.x) p = {hi.x - d, hi.y};
            else p = {lo.x, hi.y - (d - size.x)};
            // Shifts the prop by up to half the margin on each axis. The rectangle lies a full
            // margin outside the floors' bounds, so at a margin of 4 the prop still keeps at least
            // 2 from them.
            p += (glm::vec2(Scatter(i, 2), Scatter(i, 3)) - 0.5f) * look.decorMargin;
            // Skipping leaves a gap in the numbering, but the other props stay put because their
            // places depend on i and not on how many were made.
            if (nearBonusStage(p)) continue;
            GameObject* prop = world_.Create(Numbered("Decor", i), &group->transform());
            prop->transform().SetPosition(glm::vec3(p.x, ground, p.y));
            prop->transform().SetRotation(glm::angleAxis(glm::two_pi<float>() * Scatter(i, 4), glm::vec3(0, 1, 0)));
            // Gives a scale from 0.8 up to just under 1.3.
            const float scale = 0.8f + 0.5f * Scatter(i, 5);
            // Scales the scatter value to the list: 0.7 with three models is 2.1, so index 2. The
            // remainder keeps the index in range even if the float product rounds up to the list's
            // size.
            AddModel(*prop, look.decor[static_cast<size_t>(Scatter(i, 6) * static_cast<float>(look.decor.size())) %
                                       look.decor.size()],
                     glm::vec3(scale));
        }
    }

    // A shape under all floors (arena and bonus stage) that shows through pits and gaps: lava,
    // water or darkness as the theme has it. Only drawn; nothing stands on it.
    void BuildBackdrop() {
        glm::vec2 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
        float bottom = std::numeric_limits<float>::max();
        // One pass over both lists, so a single shape spans the arena, the bonus stage and the
        // space between them.
        for (const auto* list : {&layout_.floors, &layout_.bonusStage.floors}) {
            for (const ArenaBox& f : *list) {
                for (const glm::vec2& c : f.FootprintCorners()) {
                    lo = glm::min(lo, c);
                    hi = glm::max(hi, c);
                }
                bottom = std::min(bottom, f.Bottom());
            }
        }
        // Still at its starting value, so there is no floor in either list and no extent to draw.
        if (bottom == std::numeric_limits<float>::max()) return;
        GameObject* o = world_.Create("Backdrop");
        const glm::vec2 mid = 0.5f * (lo + hi);
        o->transform().SetPosition(glm::vec3(mid.x, bottom - kBackdropDepth, mid.y));
        auto* shape = o->AddComponent<DebugShape>();
        // The margin is added on both sides: floors 40 wide get a backdrop of 40 + 24 = 64.
        const glm::vec2 extent = hi - lo + glm::vec2(2.0f * kBackdropMargin);
        shape->size = glm::vec3(extent.x, kBackdropThickness, extent.y);
        shape->color = colors_.backdrop;
    }

    void BuildChests() {
        GameObject* group = Group(world_, kChestGroup, Layers::Chest);
        for (size_t i = 0; i < layout_.chests.size(); ++i) {
            const ChestLayout& c = layout_.chests[i];
            GameObject* o = world_.Create(Numbered("Chest", i), &group->transform());
            o->SetTag(ChestSpot::kTag);
            o->transform().SetPosition(c.position);
            // The layout holds yaw in degrees and angleAxis takes radians.
            o->transform().SetRotation(glm::angleAxis(glm::radians(c.yaw), glm::vec3(0, 1, 0)));
            const glm::vec3 lift(0.0f, 0.5f * props_.chestSize.y, 0.0f);
            auto* collider = o->AddComponent<BoxCollider>();
            collider->size = props_.chestSize;
            collider->center = lift;
            if (!AddModel(*o, theme_.look.chest)) {
                // The shape is drawn around its object's position, so it sits on a lifted child.
                GameObject* body = AddPoint(world_, o->transform(), "Body", c.position + lift);
                auto* shape = body->AddComponent<DebugShape>();
                shape->size = props_.chestSize;
                shape->color = colors_.chest;
            }
            auto* spot = o->AddComponent<ChestSpot>();
            // The index is the chest's place in the layout, and chestSpots is filled in the same
            // order, so either one finds the other.
            spot->index = static_cast<int>(i);
            scene_->chestSpots.emplace_back(spot);
        }
        scene_->chests = group;
    }

    void BuildSpawns() {
        GameObject* group = Group(world_, kSpawnGroup, Layers::Default);
        for (size_t i = 0; i < layout_.spawnPoints.size(); ++i) {
            GameObject* p = AddPoint(world_, group->transform(), Numbered("Spawn", i), layout_.spawnPoints[i]);
            // The disc hangs below its spawn point and not below the group, so the group still has
            // exactly one child for each point.
            if (options_.spawnMarkers) AddDisc(world_, p->transform(), "Marker", props_.spawnMarkerRadius, colors_.spawnMarker);
        }
        scene_->spawns = group;
    }

    void BuildRuneSpots() {
        GameObject* group = Group(world_, kRuneGroup, Layers::Default);
        for (size_t i = 0; i < layout_.runeSpots.size(); ++i) {
            const RuneSpotLayout& r = layout_.runeSpots[i];
            // The placement's own origin is the floor point. Its children split the uses:
            // RunePosition marks the same spot and Target lies runeTimerHeight above it.
            GameObject* o = AddPoint(world_, group->transform(), Numbered("RunePlacement", i), r.position);
            auto* spot = o->AddComponent<RuneSpot>();
            spot->index = static_cast<int>(i);
            spot->runeTemplates = r.templates;
            spot->runePosition = AddPoint(world_, o->transform(), "RunePosition", r.position);
            spot->target = AddPoint(world_, o->transform(), "Target",
                                    r.position + glm::vec3(0.0f, props_.runeTimerHeight, 0.0f));
            GameObject* marker = AddPoint(world_, o->transform(), "Marker", r.position);
            // The model goes on the empty Marker point. Without a model that point stays empty,
            // and the disc becomes a second child of the placement, also called "Marker".
            if (!AddModel(*marker, theme_.look.runeSpot)) {
                AddDisc(world_, o->transform(), "Marker", props_.runeMarkerRadius, colors_.runeSpot);
            }
            scene_->runeSpots.emplace_back(spot);
        }
        scene_->runePlacements = group;
    }

    void BuildZone() {
        const SafeZoneLayout& z = layout_.safeZone;
        GameObject* zoning = world_.Create("Zoning");
        // What has to shrink with the zone hangs below this object and is placed in local
        // coordinates, so that scaling it moves the disc and the border pieces along.
        GameObject* safeZone = world_.Create("SafeZone", &zoning->transform());
        safeZone->SetLayer(Layers::Zone);
        // Its half width along x is the safe radius; the zone scales this object in x and z.
        // Only its bounds are read, so it stays switched off and never takes part in contacts.
        auto* safeCollider = safeZone->AddComponent<BoxCollider>();
        safeCollider->isTrigger = true;
        safeCollider->enabled = false;
        safeCollider->size = glm::vec3(2.0f * z.radius, z.height, 2.0f * z.radius);
        // Raises the box by half its height so that it starts at the zone's floor level instead of
        // reaching below it.
        safeCollider->center = glm::vec3(0.0f, 0.5f * z.height, 0.0f);
        AddDisc(world_, safeZone->transform(), "SafeArea", z.radius, colors_.safeZone);
        // the shrinking wall at the zone's edge (scaled with the zone)
        const bool wallDrawn = AddModel(*safeZone, theme_.look.zoneWall, glm::vec3(2.0f * z.radius, z.height, 2.0f * z.radius));

        GameObject* border = world_.Create("VoidBorder", &safeZone->transform());
        border->SetTag(kVoidBorderTag);
        border->SetLayer(Layers::Zone);
        auto* ring = border->AddComponent<ZoneBorder>();
        const int n = z.borderSegments;
        // The segment count is a divisor here and sets the tangent below, so it must be 3 or more:
        // with 2, half a step is a quarter turn, where the tangent has no finite value.
        const float step = glm::two_pi<float>() / static_cast<float>(n);
        // The side of a regular polygon drawn around the circle, so neighbouring pieces meet at
        // their ends and leave no gap on the ring line. With radius 28 and 32 segments, half a
        // step is about 0.098 and the length about 5.52.
        const float length = 2.0f * z.radius * std::tan(0.5f * step);
        for (int i = 0; i < n; ++i) {
            const float angle = step * static_cast<float>(i);
            GameObject* piece = world_.Create(Numbered("VoidBorder", static_cast<size_t>(i)), &border->transform());
            piece->SetTag(kVoidBorderTag);
            // Angle 0 lies on +x and a quarter of the way round on +z; half the height stands the
            // piece on the floor. Turning by minus (angle + 90 degrees) takes the x side to (-sin,
            // 0, cos), which is the direction of the ring at that spot: at angle 0 the length runs
            // along +z.
            piece->transform().SetLocalPosition(
                glm::vec3(z.radius * std::cos(angle), 0.5f * z.height, z.radius * std::sin(angle)));
            // Turn the piece's length (its x side) along the ring.
            piece->transform().SetLocalRotation(
                glm::angleAxis(-(angle + glm::half_pi<float>()), glm::vec3(0.0f, 1.0f, 0.0f)));
            const glm::vec3 size(length, z.height, z.borderWidth);
            // Felt by the bots' zone-border sensors only; nothing walks into it because the
            // navigation mesh is built without it.
            ring->AddPiece(*piece, size);
            // The theme's wall model already shows the edge. The piece has been added to the ring
            // by now, so skipping its shape only leaves it undrawn.
            if (wallDrawn) continue;
            auto* shape = piece->AddComponent<DebugShape>();
            shape->size = size;
            shape->color = colors_.voidBorder;
        }
        scene_->zoning = zoning;
        scene_->safeZone = safeZone;
        scene_->voidBorder = border;
    }

    void BuildBonusStage() {
        const BonusStageLayout& b = layout_.bonusStage;
        GameObject* stage = world_.Create("BonusStage");
        for (size_t i = 0; i < b.floors.size(); ++i) {
            GameObject* floor = AddBox(world_, stage->transform(), Numbered("Floor", i), b.floors[i], colors_.bonusFloor);
            // Floors and walls share the stage as their parent here, so each box gets its own
            // layer.
            floor->SetLayer(Layers::Floor);
            SetTiles(*floor, theme_.look.bonusFloorTiles);
        }
        for (size_t i = 0; i < b.walls.size(); ++i) {
            AddWall(world_, stage->transform(), Numbered("Wall", i), b.walls[i], colors_)->SetLayer(Layers::Walls);
        }
        // The spawn, like the portal below, is built without asking hasSpawn or hasPortal, so the
        // layout is expected to hold both points.
        scene_->bonusSpawn = AddPoint(world_, stage->transform(), "Spawn", b.spawn);
        for (const VendorLayout& v : b.vendors) {
            // Any type other than Perk is built as the heal vendor. Each type has one handle in
            // the scene, so if a type occurs twice, the handle ends up on the later vendor
            // although both objects exist.
            const bool perk = v.type == VendorKind::Perk;
            GameObject* o = AddTrigger(world_, stage->transform(), perk ? "PerkVendor" : "HealVendor", v.position,
                                       props_.vendorTriggerRadius);
            o->transform().SetRotation(glm::angleAxis(glm::radians(v.yaw), glm::vec3(0, 1, 0)));
            auto* spot = o->AddComponent<VendorSpot>();
            spot->type = v.type;
            spot->nameKey = v.nameKey;
            // The name floats above the head: a vendor 1.8 high has its target at 1.8 + 0.4 = 2.2
            // above its floor point.
            spot->target = AddPoint(world_, o->transform(), "Target",
                                    v.position + glm::vec3(0.0f, props_.vendorHeight + kVendorLabelGap, 0.0f));
            // A capsule is drawn around its object's position, so it needs this child at half
            // height, while a model goes on the vendor itself with its origin on the floor. With a
            // model, the child stays empty.
            GameObject* body = AddPoint(world_, o->transform(), "Body",
                                        v.position + glm::vec3(0.0f, 0.5f * props_.vendorHeight, 0.0f));
            if (!AddModel(*o, perk ? theme_.look.perkVendor : theme_.look.healVendor)) {
                auto* shape = body->AddComponent<DebugShape>();
                shape->kind = DebugShape::Kind::Capsule;
                shape->size = glm::vec3(2.0f * props_.vendorRadius, props_.vendorHeight, 2.0f * props_.vendorRadius);
                shape->color = colors_.vendor;
            }
            (perk ? scene_->perkVendor : scene_->healVendor) = spot;
        }
        GameObject* portal = AddTrigger(world_, stage->transform(), "Portal", b.portal, props_.portalRadius);
        GameObject* ring = AddPoint(world_, portal->transform(), "Gate",
                                    b.portal + glm::vec3(0.0f, 0.5f * props_.portalHeight, 0.0f));
        if (!AddModel(*portal, theme_.look.portal)) {
            auto* shape = ring->AddComponent<DebugShape>();
            shape->kind = DebugShape::Kind::Capsule;
            shape->size = glm::vec3(2.0f * props_.portalRadius, props_.portalHeight, 2.0f * props_.portalRadius);
            shape->color = colors_.portal;
        }
        scene_->bonusStage = stage;
        scene_->portal = portal;
    }

    void BuildCamera() {
        GameObject* o = world_.Create("Main Camera");
        o->SetTag(Camera::kMainCameraTag);
        // The follower keeps the camera at this offset from the fighter it follows.
        o->transform().SetPosition(layout_.camera.offset);
        // The yaw stays 0, so the camera looks along +z, tilted down by the pitch. Its starting
        // place is the one it would have for a fighter standing at the world origin.
        o->transform().SetEulerAngles(glm::vec3(layout_.camera.pitch, 0.0f, 0.0f));
        o->AddComponent<Camera>()->fieldOfView = layout_.camera.fieldOfView;
        scene_->mainCamera = o;
    }

    void BuildTaggedObjects() {
        GameObject* canvas = world_.Create("WorldSpaceCanvas");
        canvas->SetTag(kCanvasTag);
        canvas->SetLayer(Layers::UI);
        // Bars has to be created before Labels, because ArenaScene describes the canvas by child
        // number: 0 for bars, 1 for labels.
        world_.Create("Bars", &canvas->transform());
        world_.Create("Labels", &canvas->transform());
        GameObject* manager = world_.Create("ArenaManager");
        manager->SetTag(kArenaManagerTag);
        GameObject* controller = world_.Create("GameController");
        controller->SetTag(kGameControllerTag);
        scene_->worldSpaceCanvas = canvas;
        scene_->arenaManager = manager;
        scene_->gameController = controller;
    }

    void BuildTestAgents() {
        GameObject* group = Group(world_, "TestAgents", Layers::Character);
        // The negative case is cut to 0 before the cast, which would otherwise turn -1 into a huge
        // count. There is at most one agent for each spawn point: 20 asked for with 16 points
        // gives 16.
        const size_t n = std::min(layout_.spawnPoints.size(), static_cast<size_t>(std::max(0, options_.testAgentCount)));
        for (size_t i = 0; i < n; ++i) {
            GameObject* o = AddPoint(world_, group->transform(), Numbered("TestAgent", i), layout_.spawnPoints[i]);
            auto* agent = o->AddComponent<NavMeshAgent>();
            agent->radius = FighterBody::Shipped().radius;
            agent->height = FighterBody::Shipped().height;
            auto* body = o->AddComponent<CapsuleCollider>();
            body->radius = FighterBody::Shipped().radius;
            body->height = FighterBody::Shipped().height;
            // The agent's origin is at its feet, so the capsule's centre is raised; the drawn body
            // below uses the same height and thus covers the collider.
            body->center = glm::vec3(0.0f, FighterBody::Shipped().CentreHeight(), 0.0f);
            GameObject* look = AddPoint(world_, o->transform(), "Body",
                                        layout_.spawnPoints[i] + glm::vec3(0.0f, FighterBody::Shipped().CentreHeight(), 0.0f));
            auto* shape = look->AddComponent<DebugShape>();
            shape->kind = DebugShape::Kind::Capsule;
            shape->size = glm::vec3(FighterBody::Shipped().Width(), FighterBody::Shipped().height, FighterBody::Shipped().Width());
            shape->color = colors_.testAgent;
            o->AddComponent<WanderingTestAgent>();
        }
    }

    World& world_;
    const ArenaLayout& layout_;
    const ArenaTheme& theme_;
    const ArenaThemeColors& colors_;
    const ArenaPropSizes& props_;
    const ArenaBuildOptions& options_;
    ArenaScene* scene_ = nullptr;
};

}  // namespace

ArenaScene* ArenaSceneBuilder::Build(World& world, const ArenaLayout& layout, std::shared_ptr<const NavMesh> navMesh,
                                     const ArenaBuildOptions& options) const {
    // A mesh handed in is used as it is, so it should come from this same layout. Otherwise one is
    // built from the boxes SourceOf lists, chests and vendors included.
    if (!navMesh) {
        const NavMeshBuildResult built = NavMesh::Build(ArenaNavigationValidator::SourceOf(layout, catalog_->props()),
                                                        ArenaLayoutLoader::NavSettings());
        if (!built.mesh) {
            Log::Error("arenas", LayoutError(layout.file, "floors", "no navigation mesh can be built: " + built.error).Line());
            // Returns before the active mesh is replaced or an object is created, so a failed
            // build leaves the world as it was. Callers must be ready for null.
            return nullptr;
        }
        navMesh = built.mesh;
    }
    // The mesh goes first, so agents created below stand on it from their first frame.
    NavigationWorld::Of(world).SetActiveMesh(std::move(navMesh));
    // A theme name the catalog does not know falls back to a default ArenaTheme. The fallback is a
    // named local because TreeBuilder keeps a reference to the chosen theme until its Build has
    // returned.
    const ArenaTheme* theme = catalog_->FindTheme(layout.theme);
    const ArenaTheme fallback;
    return TreeBuilder(world, layout, theme ? *theme : fallback, catalog_->props(), options).Build();
}

}  // namespace vd
