/*
 * Turns the JSON text of one arena into an ArenaLayout by walking the tree with LayoutFieldReader,
 * which carries the field path for messages and the shared error list. Read handles the root and
 * hands the larger sections to helpers that each fill one part of the layout. RejectUnknown takes
 * no list of names, so it is called on an object after the last of its fields has been asked for.
 * A broken entry does not stop the read: it is noted or skipped and the walk goes on, so one pass
 * can report several problems.
 */
#include "arena/layout/ArenaLayoutReader.h"

#include "arena/layout/LayoutFieldReader.h"

namespace vd {
namespace {

// Leaves RejectUnknown to the caller, because a wall's object holds seeThrough next to the box
// fields and is not finished when this returns.
ArenaBox ReadBox(LayoutFieldReader& r) {
    ArenaBox box;
    box.center = r.Vec3("center");
    box.size = r.Vec3("size");
    // Has keeps this message away from a size that is missing altogether. The test is a negated
    // "above 0" so that a NaN extent fails too; [40, 0, 40] fails on its y.
    if (r.Has("size") && !(box.size.x > 0.0f && box.size.y > 0.0f && box.size.z > 0.0f)) {
        r.Fail(r.PathOf("size"), "every extent must be above 0");
    }
    box.yaw = r.OptionalFloat("yaw").value_or(0.0f);
    return box;
}

std::vector<ArenaBox> ReadFloors(LayoutFieldReader& parent, const std::string& key) {
    std::vector<ArenaBox> out;
    const auto items = parent.Array(key);
    for (size_t i = 0; i < items.size(); ++i) {
        LayoutFieldReader r = parent.Element(key, i, *items[i]);
        if (!r.IsObject()) continue;
        out.push_back(ReadBox(r));
        r.RejectUnknown();
    }
    return out;
}

std::vector<WallLayout> ReadWalls(LayoutFieldReader& parent, const std::string& key, bool required) {
    std::vector<WallLayout> out;
    const auto items = parent.Array(key, required);
    for (size_t i = 0; i < items.size(); ++i) {
        LayoutFieldReader r = parent.Element(key, i, *items[i]);
        // An entry that is no object is dropped, so a wall's place in the result can be lower than
        // its index in the file; error paths use the file's index.
        if (!r.IsObject()) continue;
        WallLayout wall;
        wall.box = ReadBox(r);
        wall.seeThrough = r.Bool("seeThrough", false);
        r.RejectUnknown();
        out.push_back(wall);
    }
    return out;
}

std::vector<glm::vec3> ReadPoints(LayoutFieldReader& parent, const std::string& key) {
    std::vector<glm::vec3> out;
    const auto items = parent.Array(key);
    for (size_t i = 0; i < items.size(); ++i) {
        const auto p = parent.ReadVec3(*items[i], LayoutFieldReader::IndexPath(parent.PathOf(key), i));
        // An unreadable point keeps its slot as the origin, so the points after it keep the index
        // they have in the file.
        out.push_back(p.value_or(glm::vec3{0.0f}));
    }
    return out;
}

void ReadCamera(LayoutFieldReader& r, ArenaCameraLayout& camera) {
    camera.offset = r.Vec3("offset");
    camera.pitch = r.Float("pitch");
    camera.fieldOfView = r.Float("fieldOfView");
    r.RejectUnknown();
}

void ReadSafeZone(LayoutFieldReader& r, SafeZoneLayout& zone) {
    zone.radius = r.PositiveFloat("radius");
    zone.height = r.PositiveFloat("height");
    zone.borderSegments = r.Int("borderSegments");
    zone.borderWidth = r.PositiveFloat("borderWidth");
    r.RejectUnknown();
}

void ReadBonusStage(LayoutFieldReader& r, BonusStageLayout& stage) {
    stage.floors = ReadFloors(r, "floors");
    stage.walls = ReadWalls(r, "walls", false);
    // The flag records that the field was read, which the position alone cannot show: [0, 0, 0] is
    // a valid point.
    if (auto spawn = r.OptionalVec3("spawn")) {
        stage.hasSpawn = true;
        stage.spawn = *spawn;
    }
    if (auto portal = r.OptionalVec3("portal")) {
        stage.hasPortal = true;
        stage.portal = *portal;
    }
    const auto vendors = r.Array("vendors");
    for (size_t i = 0; i < vendors.size(); ++i) {
        LayoutFieldReader v = r.Element("vendors", i, *vendors[i]);
        if (!v.IsObject()) continue;
        VendorLayout vendor;
        const std::string type = v.String("type");
        // An unknown type leaves vendor.type at its default and the vendor is still added, so the
        // reported error is the only sign of it. Has limits the message to a type that is present.
        bool known = false;
        for (const auto& e : EnumTable<VendorKind>::entries) {
            if (e.stringValue == type) {
                vendor.type = e.value;
                known = true;
            }
        }
        if (v.Has("type") && !known) v.Fail(v.PathOf("type"), "must be \"perk\" or \"heal\", not \"" + type + "\"");
        vendor.position = v.Vec3("position");
        vendor.yaw = v.OptionalFloat("yaw").value_or(0.0f);
        vendor.nameKey = v.String("nameKey");
        v.RejectUnknown();
        stage.vendors.push_back(vendor);
    }
    r.RejectUnknown();
}

}  // namespace

ArenaLayout ArenaLayoutReader::Read(const std::string& text, const std::string& name, const std::string& file,
                                    std::vector<LayoutError>& errors) {
    ArenaLayout layout;
    layout.name = name;
    layout.file = file;
    // Text that does not parse, or a root that is no object, ends the read early with just name
    // and file filled in.
    const auto json = LayoutFieldReader::ParseFile(text, file, errors);
    if (!json) return layout;
    LayoutFieldReader root(*json, "", file, errors);
    if (!root.IsObject()) return layout;
    layout.theme = root.String("theme");
    if (auto camera = root.Object("camera")) ReadCamera(*camera, layout.camera);
    layout.floors = ReadFloors(root, "floors");
    layout.walls = ReadWalls(root, "walls", true);
    layout.spawnPoints = ReadPoints(root, "spawnPoints");
    const auto spots = root.Array("runeSpots");
    for (size_t i = 0; i < spots.size(); ++i) {
        LayoutFieldReader r = root.Element("runeSpots", i, *spots[i]);
        if (!r.IsObject()) continue;
        RuneSpotLayout spot;
        spot.position = r.Vec3("position");
        spot.templates = r.Strings("templates");
        r.RejectUnknown();
        layout.runeSpots.push_back(std::move(spot));
    }
    const auto chests = root.Array("chests");
    for (size_t i = 0; i < chests.size(); ++i) {
        LayoutFieldReader r = root.Element("chests", i, *chests[i]);
        if (!r.IsObject()) continue;
        ChestLayout chest;
        chest.position = r.Vec3("position");
        chest.yaw = r.OptionalFloat("yaw").value_or(0.0f);
        r.RejectUnknown();
        layout.chests.push_back(chest);
    }
    if (auto zone = root.Object("safeZone")) ReadSafeZone(*zone, layout.safeZone);
    if (auto stage = root.Object("bonusStage")) ReadBonusStage(*stage, layout.bonusStage);
    root.RejectUnknown();
    return layout;
}

}  // namespace vd
