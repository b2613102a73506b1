#pragma once
// What all arenas share (assets/arenas/arenas.json): the zone themes, the scene names they
// give ("Arena_<zone>_<arena>"), the rune templates a rune spot may name and the sizes of the
// props the scene builder places. Created on first use; a broken file leaves ContentErrors().
//
//   {
//     "arenasPerZone": 3,
//     "runeTemplates": ["DamageRune", ...],        // every rune template a spot may draw from
//     "props": {
//       "chestSize": [w, h, d],                     // metres
//       "vendorRadius": r, "vendorHeight": h, "vendorTriggerRadius": r,
//       "portalRadius": r, "portalHeight": h,
//       "runeMarkerRadius": r, "runeTimerHeight": h, "spawnMarkerRadius": r
//     },
//     "themes": [ { "name": "shambles", "zone": 1, "nameKey": "arena_theme_shambles",
//                   "colors": { "floor": [r, g, b, a], ... every ArenaThemeColors field } }, ... ]
//   }

#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "arena/layout/ArenaTheme.h"
#include "arena/layout/LayoutError.h"
#include "core/Managers.h"

namespace vd {

struct ArenaPropSizes {
    glm::vec3 chestSize{1.0f};        // metres, full extents (the chest template's box)
    float vendorRadius = 0.5f;        // metres: the vendor figure's body
    float vendorHeight = 2.0f;        // metres
    float vendorTriggerRadius = 1.5f; // metres: stepping this close opens the vendor's offer
    float portalRadius = 1.0f;        // metres: stepping this close loads the next arena
    float portalHeight = 2.5f;        // metres
    float runeMarkerRadius = 0.6f;    // metres: the drawn mark of a rune spot
    float runeTimerHeight = 2.0f;     // metres above the spot where its timer floats
    float spawnMarkerRadius = 0.5f;   // metres: the drawn mark of a spawn point (preview only)
};

class ArenaCatalog {
public:
    static constexpr const char* kResource = "arenas/arenas.json";

    ArenaCatalog();
    static ArenaCatalog& Instance() { return Manager<ArenaCatalog>::Instance(); }
    // A catalogue read from JSON text (tests); `file` names it in messages.
    static ArenaCatalog FromJson(const std::string& text, const std::string& file);

    const std::vector<ArenaTheme>& themes() const { return themes_; }
    const ArenaTheme* FindTheme(const std::string& name) const;
    const ArenaTheme* ThemeOfZone(int zone) const;
    int arenasPerZone() const { return arenasPerZone_; }
    int zoneCount() const { return static_cast<int>(themes_.size()); }
    // "Arena_1_1" ... "Arena_<zones>_<arenasPerZone>", zone by zone.
    std::vector<std::string> SceneNames() const;
    // The zone number (from 1) of a scene name of this catalogue; none for any other name.
    std::optional<int> ZoneOfScene(const std::string& sceneName) const;
    bool IsRuneTemplate(const std::string& name) const;
    const std::vector<std::string>& runeTemplates() const { return runeTemplates_; }
    const ArenaPropSizes& props() const { return props_; }

    const std::vector<LayoutError>& ContentErrors() const { return errors_; }

private:
    struct NoLoad {};
    explicit ArenaCatalog(NoLoad) {}
    void Parse(const std::string& text, const std::string& file);

    std::vector<ArenaTheme> themes_;  // ordered by zone, one per zone
    std::vector<std::string> runeTemplates_;
    ArenaPropSizes props_;
    int arenasPerZone_ = 0;
    std::vector<LayoutError> errors_;
};

}  // namespace vd
