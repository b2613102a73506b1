/*
 * Checks a layout against its navigation mesh and lists the boxes such a mesh is built from.
 * SourceOf sorts the layout's parts into ground and obstacles, while Validate runs a NavChecker
 * over the spawn points, then the rune spots and chests, then the bonus stage. The first spawn
 * point found on the mesh becomes the start that the arena's later walks are measured from, so the
 * spawn points have to be checked first. Broken rules gather in one list, which Run hands over at
 * the end.
 */
#include "arena/layout/ArenaNavigationValidator.h"

#include <string>

#include "core/Format.h"
#include "engine/navigation/NavMesh.h"

namespace vd {
namespace {

std::string Indexed(const std::string& field, size_t i) { return field + "[" + std::to_string(i) + "]"; }

NavMeshBox ToNav(const ArenaBox& box) { return NavMeshBox{box.center, box.size, box.yaw}; }

// A standing body's box at a point on the floor.
NavMeshBox Body(const glm::vec3& feet, const glm::vec3& size, float yaw) {
    // The nav box is placed by its centre, so half the height is added to keep its underside at
    // the feet: 1.2 high at y = 0 gives a centre at 0.6.
    return NavMeshBox{feet + glm::vec3(0.0f, 0.5f * size.y, 0.0f), size, yaw};
}

// Good for one Run, which moves the error list out. It keeps references to the layout and the
// mesh, so both must outlive it.
class NavChecker {
public:
    // `vendorReach`: how near a vendor the player must get for its offer, metres.
    NavChecker(const ArenaLayout& layout, const NavMesh& mesh, float vendorReach)
        : layout_(layout), mesh_(mesh), vendorReach_(vendorReach) {}

    std::vector<LayoutError> Run() {
        const auto& spawns = layout_.spawnPoints;
        bool haveStart = false;
        for (size_t i = 0; i < spawns.size(); ++i) {
            const std::string field = Indexed("spawnPoints", i);
            if (!OnMesh(spawns[i])) {
                Fail(field, "off the navigation mesh");
                continue;
            }
            // If spawnPoints[0] is off the mesh and spawnPoints[1] is on it, spawnPoints[2] is
            // walked to from spawnPoints[1], and the message names that one.
            if (!haveStart) {
                start_ = spawns[i];
                startField_ = field;
                haveStart = true;
            } else if (!Reachable(start_, spawns[i])) {
                Fail(field, "cannot be walked to from " + startField_);
            }
        }
        // Without a spawn point on the mesh, start_ is still its initial zero vector and no walk
        // from it would mean anything.
        if (haveStart) {
            for (size_t i = 0; i < layout_.runeSpots.size(); ++i) {
                if (!Reachable(start_, layout_.runeSpots[i].position)) {
                    Fail(Indexed("runeSpots", i) + ".position", "cannot be reached from the spawn area");
                }
            }
            for (size_t i = 0; i < layout_.chests.size(); ++i) {
                // A chest is itself an obstacle in SourceOf, so the mesh is cut away around its
                // centre. It is enough to reach a mesh point within striking distance, where a
                // rune spot must be on the mesh itself.
                if (!ReachableNear(start_, layout_.chests[i].position, ArenaNavigationValidator::kChestReach)) {
                    Fail(Indexed("chests", i) + ".position", "cannot be reached from the spawn area");
                }
            }
        }
        CheckBonusStage(haveStart);
        return std::move(errors_);
    }

private:
    void Fail(const std::string& field, const std::string& rule) { errors_.emplace_back(layout_.file, field, rule); }

    bool OnMesh(const glm::vec3& p) const {
        return mesh_.SamplePosition(p, ArenaNavigationValidator::kOnMeshTolerance).has_value();
    }

    bool Reachable(const glm::vec3& from, const glm::vec3& to) const {
        if (!OnMesh(to)) return false;
        return mesh_.CalculatePath(from, to).complete();
    }

    // Some point of the mesh within `reach` of `target` can be walked to.
    bool ReachableNear(const glm::vec3& from, const glm::vec3& target, float reach) const {
        // The path goes to the sampled mesh point, not to the target, which may lie inside an
        // obstacle.
        const auto near = mesh_.SamplePosition(target, reach);
        return near && mesh_.CalculatePath(from, near->position).complete();
    }

    void CheckBonusStage(bool haveStart) {
        const BonusStageLayout& b = layout_.bonusStage;
        // Both the vendor and portal walks begin at this point, so nothing more can be judged once
        // it is off the mesh.
        if (!OnMesh(b.spawn)) {
            Fail("bonusStage.spawn", "off the navigation mesh");
            return;
        }
        // Here a complete path is the error, the reverse of the other walks.
        if (haveStart && mesh_.CalculatePath(start_, b.spawn).complete()) {
            Fail("bonusStage.spawn", "can be walked to from the arena (" + startField_ +
                                         "); only the teleport may lead there");
        }
        // The vendors' bodies are obstacles: the player walks up to their offer volume.
        for (size_t i = 0; i < b.vendors.size(); ++i) {
            if (!ReachableNear(b.spawn, b.vendors[i].position, vendorReach_)) {
                Fail(Indexed("bonusStage.vendors", i) + ".position", "cannot be reached from bonusStage.spawn");
            }
        }
        if (!Reachable(b.spawn, b.portal)) Fail("bonusStage.portal", "cannot be reached from bonusStage.spawn");
    }

    const ArenaLayout& layout_;
    const NavMesh& mesh_;
    float vendorReach_;
    glm::vec3 start_{0.0f};
    std::string startField_;
    std::vector<LayoutError> errors_;
};

}  // namespace

NavMeshSource ArenaNavigationValidator::SourceOf(const ArenaLayout& layout, const ArenaPropSizes& props) {
    NavMeshSource source;
    for (const auto& f : layout.floors) source.floors.push_back(ToNav(f));
    for (const auto& f : layout.bonusStage.floors) source.floors.push_back(ToNav(f));
    for (const auto& w : layout.walls) source.walls.push_back(ToNav(w.box));
    for (const auto& w : layout.bonusStage.walls) source.walls.push_back(ToNav(w.box));
    for (const auto& c : layout.chests) source.walls.push_back(Body(c.position, props.chestSize, c.yaw));
    // The vendor's round body becomes a square box around it: a radius of 0.4 gives sides of 0.8.
    const glm::vec3 vendor(2.0f * props.vendorRadius, props.vendorHeight, 2.0f * props.vendorRadius);
    for (const auto& v : layout.bonusStage.vendors) source.walls.push_back(Body(v.position, vendor, v.yaw));
    return source;
}

std::vector<LayoutError> ArenaNavigationValidator::Validate(const ArenaLayout& layout, const NavMesh& mesh) const {
    // A vendor's offer opens within its trigger radius: getting that close is enough.
    return NavChecker(layout, mesh, catalog_->props().vendorTriggerRadius).Run();
}

}  // namespace vd
