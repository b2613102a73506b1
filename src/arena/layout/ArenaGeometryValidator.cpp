/*
 * Tests a parsed arena layout against placement, visibility and content rules and collects the
 * broken ones. Validate builds a Checker for one layout, and its Run calls the checks in a fixed
 * order, with errors going through Fail into one list. Arena and bonus stage each get a walkable
 * area that answers floor and wall questions, and one camera view answers what is on screen.
 * CheckCamera has to run before the spawn point and see-through checks, because they use the
 * camera only if its settings passed.
 */
#include "arena/layout/ArenaGeometryValidator.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <string>

#include "arena/layout/ArenaCameraView.h"
#include "arena/layout/ArenaWalkableArea.h"
#include "content/FighterBody.h"
#include "core/Format.h"

namespace vd {
namespace {

std::string Indexed(const std::string& field, size_t i) { return field + "[" + std::to_string(i) + "]"; }
std::string Metres(float v) { return Format("{0:F2} m", v); }

// The sampling step over a `width` x `depth` area: `step`, widened so that the area takes at
// most kMaxSamplesPerArea samples. None for an area that is not finite.
std::optional<float> SampleStep(float width, float depth, float step) {
    // One step is added to each side because a grid has a sample at both ends. For 200 by 200
    // metres and a step of 0.25, 200.25 squared is about 40100, which divided by 0.0625 gives some
    // 641600 samples, 801 per side. That is over 250000, so the step becomes the square root of
    // 40100 / 250000, about 0.4, or roughly 500 samples per side.
    const double area = static_cast<double>(width + step) * static_cast<double>(depth + step);
    if (!std::isfinite(area) || width < 0.0f || depth < 0.0f) return std::nullopt;
    const double fine = area / (static_cast<double>(step) * step);
    if (fine <= ArenaGeometryValidator::kMaxSamplesPerArea) return step;
    return static_cast<float>(std::sqrt(area / ArenaGeometryValidator::kMaxSamplesPerArea));
}

// Collects the errors of one layout.
class Checker {
public:
    // The catalogue and the layout are kept as references and must outlive the checker. The camera
    // view is built before CheckCamera has judged the settings, so its answers count only once
    // cameraValid_ is true.
    Checker(const ArenaCatalog& catalog, const ArenaLayout& layout)
        : catalog_(catalog),
          layout_(layout),
          arena_(layout.floors, layout.walls),
          bonus_(layout.bonusStage.floors, layout.bonusStage.walls),
          view_(layout.camera, ArenaGeometryValidator::kWidestAspect) {}

    // The order of the calls is the order of the errors in the result. Run works once per Checker,
    // since the list is moved out at the end.
    std::vector<LayoutError> Run() {
        CheckTheme();
        CheckCamera();
        CheckFloors();
        CheckSpawnPoints();
        CheckRuneSpots();
        CheckChests();
        CheckSafeZone();
        CheckBonusStage();
        if (cameraValid_) {
            CheckSeeThrough(arena_, "walls");
            CheckSeeThrough(bonus_, "bonusStage.walls");
        }
        return std::move(errors_);
    }

private:
    void Fail(const std::string& field, const std::string& rule) { errors_.emplace_back(layout_.file, field, rule); }

    void CheckTheme() {
        if (layout_.theme.empty()) return;  // the reader already reported it
        const ArenaTheme* theme = catalog_.FindTheme(layout_.theme);
        if (!theme) {
            std::string known;
            for (const auto& t : catalog_.themes()) known += (known.empty() ? "" : ", ") + t.name;
            Fail("theme", "unknown theme \"" + layout_.theme + "\" (known: " + known + ")");
            return;
        }
        const auto zone = catalog_.ZoneOfScene(layout_.name);
        if (zone && *zone != theme->zone) {
            const ArenaTheme* right = catalog_.ThemeOfZone(*zone);
            Fail("theme", Format("\"{0}\" dresses zone {1}, this is a zone {2} arena (use \"{3}\")", theme->name,
                                 theme->zone, *zone, right ? right->name : std::string("?")));
        }
    }

    // Each comparison is a negated valid range so that NaN, which fails every ordered comparison,
    // is reported as well. A height above 0 also matters to FindHiddenSpot, which divides by it.
    void CheckCamera() {
        const auto& c = layout_.camera;
        cameraValid_ = true;
        if (!(c.offset.y > 0.0f)) {
            Fail("camera.offset", "the camera must stand above the fighter (y > 0)");
            cameraValid_ = false;
        }
        if (!(c.pitch > 0.0f && c.pitch <= 90.0f)) {
            Fail("camera.pitch", "must lie above 0 and at most 90 degrees");
            cameraValid_ = false;
        }
        if (!(c.fieldOfView > 0.0f && c.fieldOfView < 180.0f)) {
            Fail("camera.fieldOfView", "must lie between 0 and 180 degrees");
            cameraValid_ = false;
        }
    }

    void CheckFloors() {
        if (layout_.floors.empty()) Fail("floors", "needs at least one floor");
    }

    // A body of `radius` at `p` stands on the arena floor, clear of walls; false after one error.
    bool CheckArenaPlace(const std::string& field, const glm::vec3& p, float radius) {
        if (!arena_.OnFloor(p, radius)) {
            // A radius of 0 asks only whether the point itself lies over the bonus stage, which
            // picks the more telling message for a spot put in the wrong area.
            if (bonus_.OnFloor(p, 0.0f)) {
                Fail(field, "on the bonus stage, not in the arena");
            } else {
                Fail(field, Format("not on the arena floor with {0} to its edge", Metres(radius)));
            }
            return false;
        }
        if (const int w = arena_.WallAt(p, radius); w >= 0) {
            Fail(field, "inside wall " + Indexed("walls", static_cast<size_t>(w)));
            return false;
        }
        return true;
    }

    bool CheckBonusPlace(const std::string& field, const glm::vec3& p, float radius) {
        if (!bonus_.OnFloor(p, radius)) {
            Fail(field, Format("not on the bonus stage floor with {0} to its edge", Metres(radius)));
            return false;
        }
        if (const int w = bonus_.WallAt(p, radius); w >= 0) {
            Fail(field, "inside wall " + Indexed("bonusStage.walls", static_cast<size_t>(w)));
            return false;
        }
        return true;
    }

    // Measures on the ground plane from the world origin, ignoring height. With a radius of 30,
    // (18, 24) lies exactly 30 away and passes, while (18, 25) at about 30.8 fails. A radius that
    // is zero, negative or NaN turns the test off, so no point is blamed for it.
    void CheckInsideZone(const std::string& field, const glm::vec3& p) {
        const float r = layout_.safeZone.radius;
        if (r > 0.0f && glm::length(glm::vec2(p.x, p.z)) > r) {
            Fail(field, Format("outside the safe zone (radius {0})", Metres(r)));
        }
    }

    // Index of the first chest whose box a body of `radius` at p overlaps, or -1.
    int ChestAt(const glm::vec3& p, float radius) const {
        for (size_t i = 0; i < layout_.chests.size(); ++i) {
            if (ChestBox(i).FootprintDistance(p) < radius) return static_cast<int>(i);
        }
        return -1;
    }

    // A chest's position lies on the floor while a box is placed by its centre, so the box is
    // lifted by half its height: a chest 1.2 high at y 0 gets its centre at y 0.6. All chests
    // share the catalogue's size.
    ArenaBox ChestBox(size_t i) const {
        const auto& size = catalog_.props().chestSize;
        ArenaBox box;
        box.center = layout_.chests[i].position + glm::vec3(0.0f, 0.5f * size.y, 0.0f);
        box.size = size;
        box.yaw = layout_.chests[i].yaw;
        return box;
    }

    // Runs in two stages: first each point's own placement, then what the camera shows. Too few
    // points is reported without stopping, so the points that exist are still checked.
    void CheckSpawnPoints() {
        const auto& spawns = layout_.spawnPoints;
        if (static_cast<int>(spawns.size()) < ArenaGeometryValidator::kMinSpawnPoints) {
            Fail("spawnPoints", Format("{0} spawn points, at least {1} needed", spawns.size(),
                                       ArenaGeometryValidator::kMinSpawnPoints));
        }
        for (size_t i = 0; i < spawns.size(); ++i) {
            const std::string field = Indexed("spawnPoints", i);
            if (!CheckArenaPlace(field, spawns[i], FighterBody::Shipped().radius)) continue;
            if (const int c = ChestAt(spawns[i], FighterBody::Shipped().radius); c >= 0) {
                Fail(field, "inside chest " + Indexed("chests", static_cast<size_t>(c)));
                continue;
            }
            // A fighter placed on a rune spot would take every rune the moment it appears.
            const float runeReach = FighterBody::Shipped().radius + catalog_.props().runeMarkerRadius;
            for (size_t k = 0; k < layout_.runeSpots.size(); ++k) {
                if (glm::length(spawns[i] - layout_.runeSpots[k].position) < runeReach) {
                    Fail(field, "on rune spot " + Indexed("runeSpots", k));
                    break;
                }
            }
            // Comparing only with earlier points reports a close pair once, under the later index:
            // points 3 and 7 standing too close give an error at spawnPoints[7].
            for (size_t j = 0; j < i; ++j) {
                const float d = glm::length(spawns[i] - spawns[j]);
                if (d < FighterBody::Shipped().Width()) {
                    Fail(field, Format("{0} from {1}, fighters need {2}", Metres(d), Indexed("spawnPoints", j),
                                       Metres(FighterBody::Shipped().Width())));
                    break;
                }
            }
            CheckInsideZone(field, spawns[i]);
        }
        if (!cameraValid_) return;
        // Wherever the player starts, the camera must show the fighter.
        const glm::vec3 centre(0.0f, FighterBody::Shipped().CentreHeight(), 0.0f);
        for (size_t i = 0; i < spawns.size(); ++i) {
            if (!view_.Sees(view_.PositionFor(spawns[i]), spawns[i] + centre)) {
                Fail("camera", "the fighter at " + Indexed("spawnPoints", i) + " is out of the camera's view");
                return;
            }
        }
        // Wherever the player starts or walks, enough spawn points stay off screen for new
        // bots to appear unseen.
        for (size_t i = 0; i < spawns.size(); ++i) {
            // Player places are tried at the spawn points first and then on the grid. The first
            // place that fails ends the check, so at most one such error appears per layout.
            if (!CheckOutOfView(spawns[i], Indexed("spawnPoints", i))) return;
        }
        for (const glm::vec3& p : StandableGrid()) {
            if (!CheckOutOfView(p, Format("({0:F1}, {1:F1})", p.x, p.z))) return;
        }
    }

    // False after one error when too few spawn points lie out of view of a player at `player`.
    bool CheckOutOfView(const glm::vec3& player, const std::string& where) {
        const glm::vec3 cam = view_.PositionFor(player);
        int hidden = 0;
        // Counts the spawn points that the camera of a player standing at `player` does not show.
        // With 16 points of which 13 are on screen, 3 are hidden and the minimum of 4 is missed;
        // 12 on screen would pass.
        for (const glm::vec3& s : layout_.spawnPoints) {
            if (!view_.Sees(cam, s)) ++hidden;
        }
        if (hidden >= ArenaGeometryValidator::kMinSpawnsOutOfView) return true;
        Fail("spawnPoints", Format("only {0} lie outside the camera's view from {1}, at least {2} needed", hidden, where,
                                   ArenaGeometryValidator::kMinSpawnsOutOfView));
        return false;
    }

    // Places a fighter can stand on the arena floor, every kViewSampleStep metres.
    std::vector<glm::vec3> StandableGrid() const {
        std::vector<glm::vec3> out;
        for (const ArenaBox& f : layout_.floors) {
            const glm::vec3 half = 0.5f * f.size;
            // Keeps the loops finite: on a floor of infinite size x would never pass the end. The
            // step stays at 2 metres until a floor reaches about 1000 by 1000 metres.
            const auto sampled = SampleStep(f.size.x, f.size.z, ArenaGeometryValidator::kViewSampleStep);
            if (!sampled) continue;
            const float step = *sampled;
            const glm::quat turn = f.Rotation();
            // Walks the floor in its own unturned axes and turns each point into the world
            // afterwards, so a yawed floor is covered too. A side of 10 metres gives x from -5 to
            // 5 in steps of 2, which is 6 places; Standable then drops those where a body cannot
            // stand.
            for (float x = -half.x; x <= half.x; x += step) {
                for (float z = -half.z; z <= half.z; z += step) {
                    glm::vec3 p = f.center + turn * glm::vec3(x, 0.0f, z);
                    p.y = f.Top();
                    if (arena_.Standable(p, FighterBody::Shipped().radius)) out.push_back(p);
                }
            }
        }
        return out;
    }

    void CheckRuneSpots() {
        if (layout_.runeSpots.empty()) Fail("runeSpots", "needs at least one rune spot");
        for (size_t i = 0; i < layout_.runeSpots.size(); ++i) {
            const auto& spot = layout_.runeSpots[i];
            const std::string field = Indexed("runeSpots", i);
            if (spot.templates.empty()) Fail(field + ".templates", "names no rune template");
            std::set<std::string> seen;
            for (size_t k = 0; k < spot.templates.size(); ++k) {
                const std::string& t = spot.templates[k];
                const std::string tf = Indexed(field + ".templates", k);
                // Unknown names never enter `seen`, so an unknown name listed twice is reported as
                // unknown both times, not as a repeat.
                if (!catalog_.IsRuneTemplate(t)) {
                    Fail(tf, "unknown rune template \"" + t + "\"");
                } else if (!seen.insert(t).second) {
                    Fail(tf, "repeats \"" + t + "\"");
                }
            }
            // A fighter has to stand on the spot to take its rune.
            if (CheckArenaPlace(field + ".position", spot.position, FighterBody::Shipped().radius)) {
                CheckInsideZone(field + ".position", spot.position);
            }
        }
    }

    void CheckChests() {
        const int n = static_cast<int>(layout_.chests.size());
        if (n < ArenaGeometryValidator::kMinChests || n > ArenaGeometryValidator::kMaxChests) {
            Fail("chests", Format("{0} chests, {1} to {2} allowed", n, ArenaGeometryValidator::kMinChests,
                                  ArenaGeometryValidator::kMaxChests));
        }
        for (size_t i = 0; i < layout_.chests.size(); ++i) {
            const std::string field = Indexed("chests", i) + ".position";
            const ArenaBox box = ChestBox(i);
            bool placed = true;
            for (const auto& corner : box.FootprintCorners()) {
                const glm::vec3 c(corner.x, layout_.chests[i].position.y, corner.y);
                if (arena_.FloorUnder(c) < 0) placed = false;
            }
            // The centre is tested along with the corners because the corners alone could rest on
            // separate floors with a hole between them.
            if (!placed || arena_.FloorUnder(layout_.chests[i].position) < 0) {
                Fail(field, "not on the arena floor");
                continue;
            }
            for (size_t w = 0; w < layout_.walls.size(); ++w) {
                // A gap of 0 counts as inside, so a chest may not even touch a wall. Clearing
                // `placed` keeps the zone check from adding a second error for the same chest.
                if (box.FootprintGap(layout_.walls[w].box) <= 0.0f) {
                    Fail(field, "inside wall " + Indexed("walls", w));
                    placed = false;
                    break;
                }
            }
            if (placed) CheckInsideZone(field, layout_.chests[i].position);
        }
    }

    void CheckSafeZone() {
        if (layout_.safeZone.borderSegments < ArenaGeometryValidator::kMinBorderSegments) {
            Fail("safeZone.borderSegments", Format("{0} segments, at least {1} needed", layout_.safeZone.borderSegments,
                                                   ArenaGeometryValidator::kMinBorderSegments));
        }
    }

    void CheckBonusStage() {
        const auto& stage = layout_.bonusStage;
        const auto& props = catalog_.props();
        if (stage.floors.empty()) Fail("bonusStage.floors", "needs at least one floor");
        for (size_t b = 0; b < stage.floors.size(); ++b) {
            for (size_t a = 0; a < layout_.floors.size(); ++a) {
                const float gap = stage.floors[b].FootprintGap(layout_.floors[a]);
                if (gap < ArenaGeometryValidator::kMinBonusGap) {
                    Fail(Indexed("bonusStage.floors", b),
                         Format("{0} from {1}, the bonus stage must stand at least {2} apart", Metres(gap),
                                Indexed("floors", a), Metres(ArenaGeometryValidator::kMinBonusGap)));
                    break;
                }
            }
        }
        // Stays false when the spawn is missing or badly placed, so the distances to vendors and
        // portal are not measured from a point that is already wrong.
        bool spawnPlaced = false;
        if (!stage.hasSpawn) {
            Fail("bonusStage.spawn", "missing");
        } else {
            spawnPlaced = CheckBonusPlace("bonusStage.spawn", stage.spawn, FighterBody::Shipped().radius);
        }
        int perks = 0, heals = 0;
        for (size_t i = 0; i < stage.vendors.size(); ++i) {
            const auto& v = stage.vendors[i];
            const std::string field = Indexed("bonusStage.vendors", i);
            (v.type == VendorKind::Perk ? perks : heals)++;
            if (v.nameKey.empty()) Fail(field + ".nameKey", "must not be empty");
            CheckBonusPlace(field + ".position", v.position, props.vendorRadius);
            // The offer opens within the trigger radius plus the body's. With a trigger radius of
            // 2 and a body radius of 0.5, a vendor 2.4 from the spawn is refused and one 2.5 away
            // passes.
            if (spawnPlaced && glm::length(v.position - stage.spawn) < props.vendorTriggerRadius + FighterBody::Shipped().radius) {
                Fail(field + ".position", "the player would land in its offer: too close to bonusStage.spawn");
            }
        }
        if (perks != 1) Fail("bonusStage.vendors", Format("needs exactly one perk vendor, has {0}", perks));
        if (heals != 1) Fail("bonusStage.vendors", Format("needs exactly one heal vendor, has {0}", heals));
        // CheckBonusPlace stands first in the condition below, so the portal's own place is judged
        // even when the spawn is unusable; the distance is measured only when both are well
        // placed.
        if (!stage.hasPortal) {
            Fail("bonusStage.portal", "missing");
        } else if (CheckBonusPlace("bonusStage.portal", stage.portal, FighterBody::Shipped().radius) && spawnPlaced &&
                   glm::length(stage.portal - stage.spawn) < props.portalRadius + FighterBody::Shipped().radius) {
            Fail("bonusStage.portal", "the player would land in it: too close to bonusStage.spawn");
        }
    }

    // A wall hides a fighter when the line from the camera to the fighter's centre passes
    // through it for some place a fighter can stand. Such walls must fade (seeThrough); walls
    // marked so must hide someone somewhere.
    void CheckSeeThrough(const ArenaWalkableArea& area, const std::string& field) {
        const glm::vec3& offset = layout_.camera.offset;
        const float horizontal = glm::length(glm::vec2(offset.x, offset.z));
        float lowestFloor = 0.0f;
        for (size_t i = 0; i < area.floors().size(); ++i) {
            // The first floor seeds the minimum, since starting from 0 would be wrong for floors
            // that all lie higher: tops at 2 and 3 give 2. The lowest floor leaves the most wall
            // above a fighter and so the widest search.
            lowestFloor = i == 0 ? area.floors()[i].Top() : std::min(lowestFloor, area.floors()[i].Top());
        }
        for (size_t w = 0; w < area.walls().size(); ++w) {
            const WallLayout& wall = area.walls()[w];
            const auto spot = FindHiddenSpot(area, wall.box, horizontal, lowestFloor);
            const bool hides = spot.has_value();
            if (hides && !wall.seeThrough) {
                Fail(Indexed(field, w), Format("hides a fighter at ({0:F1}, {1:F1}) from the camera but is not seeThrough",
                                               spot->x, spot->z));
            } else if (!hides && wall.seeThrough) {
                Fail(Indexed(field, w), "seeThrough but never hides a fighter from the camera");
            }
        }
    }

    // A standable place whose fighter the wall hides, if any.
    std::optional<glm::vec3> FindHiddenSpot(const ArenaWalkableArea& area, const ArenaBox& wall, float horizontal,
                                            float lowestFloor) const {
        const glm::vec3 offset = layout_.camera.offset;
        const float rise = std::max(0.0f, wall.Top() - lowestFloor - FighterBody::Shipped().CentreHeight());
        // The line of sight climbs offset.y over `horizontal` metres of ground, so beyond this
        // distance it passes over the wall. For offset (0, 16, -11), a wall top 4 above the floor
        // and a centre height of 1, the rise is 3 and the distance 3 * 11 / 16, about 2.06 metres.
        // The body radius and one step are added as a margin.
        const float reach = std::min(ArenaGeometryValidator::kMaxHideReach, rise * horizontal / offset.y) +
                            FighterBody::Shipped().radius + ArenaGeometryValidator::kHideSampleStep;
        float minX = wall.center.x, maxX = minX, minZ = wall.center.z, maxZ = minZ;
        // The turned wall is enclosed in an axis-aligned rectangle and the reach is added on every
        // side, so the search need not know on which side the camera stands.
        for (const auto& c : wall.FootprintCorners()) {
            minX = std::min(minX, c.x);
            maxX = std::max(maxX, c.x);
            minZ = std::min(minZ, c.y);
            maxZ = std::max(maxZ, c.y);
        }
        const float width = maxX - minX + 2.0f * reach;
        const float depth = maxZ - minZ + 2.0f * reach;
        const auto sampled = SampleStep(width, depth, ArenaGeometryValidator::kHideSampleStep);
        if (!sampled) return std::nullopt;
        const float step = *sampled;
        // Rounding up and counting through nx makes the last column reach the far edge: a width of
        // 9.625 with a step of 0.25 gives 38.5, so nx is 39 and 40 columns are tried.
        const int nx = static_cast<int>(std::ceil(width / step));
        const int nz = static_cast<int>(std::ceil(depth / step));
        for (int ix = 0; ix <= nx; ++ix) {
            for (int iz = 0; iz <= nz; ++iz) {
                glm::vec3 feet(minX - reach + static_cast<float>(ix) * step, 0.0f,
                               minZ - reach + static_cast<float>(iz) * step);
                const ArenaBox* floor = nullptr;
                // Where floors overlap, the fighter is taken to stand on the highest, so only that
                // top is tried.
                for (const auto& f : area.floors()) {
                    if (f.FootprintContains(feet) && (!floor || f.Top() > floor->Top())) floor = &f;
                }
                if (!floor) continue;
                feet.y = floor->Top();
                if (!area.Standable(feet, FighterBody::Shipped().radius)) continue;
                const glm::vec3 centre = feet + glm::vec3(0.0f, FighterBody::Shipped().CentreHeight(), 0.0f);
                if (wall.SegmentHits(view_.PositionFor(feet), centre)) return feet;
            }
        }
        return std::nullopt;
    }

    const ArenaCatalog& catalog_;
    const ArenaLayout& layout_;
    ArenaWalkableArea arena_;
    ArenaWalkableArea bonus_;
    // Built for the widest screen, which shows the most to the sides: a spawn point out of view
    // there is out of view on narrower ones too.
    ArenaCameraView view_;
    bool cameraValid_ = false;
    std::vector<LayoutError> errors_;
};

}  // namespace

std::vector<LayoutError> ArenaGeometryValidator::Validate(const ArenaLayout& layout) const {
    return Checker(*catalog_, layout).Run();
}

}  // namespace vd
