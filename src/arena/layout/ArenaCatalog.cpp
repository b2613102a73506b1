/*
 * Reads the shared arena JSON into themes, rune names and prop sizes, then answers lookups from
 * them. Parse collects problems in errors_ and carries on after most of them, so one load can
 * report several and the lookups may work on partial data. Scene names are not stored: they are
 * built from each theme's zone and arenasPerZone_ whenever they are asked for.
 */
#include "arena/layout/ArenaCatalog.h"

#include <algorithm>

#include "arena/layout/LayoutFieldReader.h"
#include "core/Format.h"
#include "core/Log.h"
#include "core/Resources.h"

namespace vd {
namespace {

// SceneNames and ZoneOfScene both build names from this format, which keeps the listing and the
// lookup in step.
constexpr const char* kSceneNameFormat = "Arena_{0}_{1}";

void ReadColors(LayoutFieldReader& r, ArenaThemeColors& c) {
    c.floor = r.Color("floor");
    c.wall = r.Color("wall");
    c.seeThroughWall = r.Color("seeThroughWall");
    c.chest = r.Color("chest");
    c.runeSpot = r.Color("runeSpot");
    c.safeZone = r.Color("safeZone");
    c.voidBorder = r.Color("voidBorder");
    c.bonusFloor = r.Color("bonusFloor");
    c.vendor = r.Color("vendor");
    c.portal = r.Color("portal");
    c.spawnMarker = r.Color("spawnMarker");
    c.testAgent = r.Color("testAgent");
    c.backdrop = r.Color("backdrop");
    r.RejectUnknown();
}

// {"size": metres, "contrast": 0..1}
glm::vec2 Tiles(LayoutFieldReader& r, const std::string& key) {
    // An absent entry gives size 0 and contrast 0, without an error being raised here.
    if (!r.Has(key)) return glm::vec2(0.0f);
    auto tiles = r.Object(key);
    if (!tiles) return glm::vec2(0.0f);
    // Contrast is clamped silently, so 1.4 is read as 1.
    const glm::vec2 v{tiles->PositiveFloat("size"), std::clamp(tiles->Float("contrast"), 0.0f, 1.0f)};
    tiles->RejectUnknown();
    return v;
}

void ReadLook(LayoutFieldReader& r, ArenaThemeLook& look) {
    look.floorTiles = Tiles(r, "floorTiles");
    look.bonusFloorTiles = Tiles(r, "bonusFloorTiles");
    // Only keys that are present overwrite a field; the others keep the ArenaThemeLook default.
    // The first entry spells out std::pair to fix the element type for the rest of the list.
    for (auto [key, field] : {std::pair{"chest", &look.chest}, {"perkVendor", &look.perkVendor},
                              {"healVendor", &look.healVendor}, {"portal", &look.portal},
                              {"zoneWall", &look.zoneWall}, {"runeSpot", &look.runeSpot}}) {
        if (r.Has(key)) *field = r.String(key);
    }
    if (r.Has("decor")) look.decor = r.Strings("decor");
    // A negative spacing is raised to 0, while the margin below is taken as it is, sign included.
    if (auto spacing = r.OptionalFloat("decorSpacing")) look.decorSpacing = std::max(*spacing, 0.0f);
    if (auto margin = r.OptionalFloat("decorMargin")) look.decorMargin = *margin;
    r.RejectUnknown();
}

void ReadProps(LayoutFieldReader& r, ArenaPropSizes& p) {
    p.chestSize = r.Vec3("chestSize");
    // Written as a negated "all above 0", so a NaN extent fails as well.
    if (!(p.chestSize.x > 0.0f && p.chestSize.y > 0.0f && p.chestSize.z > 0.0f)) {
        r.Fail(r.PathOf("chestSize"), "every extent must be above 0");
    }
    p.vendorRadius = r.PositiveFloat("vendorRadius");
    p.vendorHeight = r.PositiveFloat("vendorHeight");
    p.vendorTriggerRadius = r.PositiveFloat("vendorTriggerRadius");
    p.portalRadius = r.PositiveFloat("portalRadius");
    p.portalHeight = r.PositiveFloat("portalHeight");
    p.runeMarkerRadius = r.PositiveFloat("runeMarkerRadius");
    p.runeTimerHeight = r.PositiveFloat("runeTimerHeight");
    p.spawnMarkerRadius = r.PositiveFloat("spawnMarkerRadius");
    r.RejectUnknown();
}

}  // namespace

ArenaCatalog::ArenaCatalog() {
    const auto path = Resources::PathOf(kResource);
    // Messages name the resource itself when no path is found for it.
    const std::string file = path ? LayoutError::FileLabel(*path) : kResource;
    const auto text = Resources::LoadText(kResource);
    if (!text) {
        errors_.emplace_back(file, "", "missing or unreadable");
    } else {
        Parse(*text, file);
    }
    // Only this constructor logs the errors; a catalogue from FromJson just keeps them for
    // ContentErrors().
    for (const auto& e : errors_) Log::Error("arenas", e.Line());
}

ArenaCatalog ArenaCatalog::FromJson(const std::string& text, const std::string& file) {
    // The NoLoad tag picks the constructor that skips the resource, so the result depends on the
    // given text alone.
    ArenaCatalog c{NoLoad{}};
    c.Parse(text, file);
    return c;
}

void ArenaCatalog::Parse(const std::string& text, const std::string& file) {
    const auto json = LayoutFieldReader::ParseFile(text, file, errors_);
    // Leaving here keeps arenasPerZone_ at 0 and the themes empty, so SceneNames() is empty too.
    if (!json) return;
    LayoutFieldReader root(*json, "", file, errors_);
    if (!root.IsObject()) return;
    arenasPerZone_ = root.Int("arenasPerZone");
    // The Has() test keeps an absent key from also drawing the range message. A value below 1 is
    // still stored, and the name loops then run zero times.
    if (root.Has("arenasPerZone") && arenasPerZone_ < 1) root.Fail("arenasPerZone", "must be at least 1");
    runeTemplates_ = root.Strings("runeTemplates");
    if (root.Has("runeTemplates") && runeTemplates_.empty()) root.Fail("runeTemplates", "must name at least one template");
    if (auto props = root.Object("props")) ReadProps(*props, props_);
    const auto themes = root.Array("themes");
    for (size_t i = 0; i < themes.size(); ++i) {
        LayoutFieldReader t = root.Element("themes", i, *themes[i]);
        if (!t.IsObject()) continue;
        ArenaTheme theme;
        theme.name = t.String("name");
        theme.zone = t.Int("zone");
        theme.nameKey = t.String("nameKey");
        if (auto colors = t.Object("colors")) ReadColors(*colors, theme.colors);
        if (t.Has("look")) {
            if (auto look = t.Object("look")) ReadLook(*look, theme.look);
        }
        t.RejectUnknown();
        // The first theme of a name wins and later ones are dropped. That can leave a hole in the
        // zones, which the numbering check below then reports as well.
        if (FindTheme(theme.name)) {
            t.Fail(t.PathOf("name"), "repeats theme \"" + theme.name + "\"");
            continue;
        }
        themes_.push_back(std::move(theme));
    }
    root.RejectUnknown();
    // Zones are numbered 1..n with one theme each.
    std::sort(themes_.begin(), themes_.end(), [](const ArenaTheme& a, const ArenaTheme& b) { return a.zone < b.zone; });
    // After the sort, entry i must hold zone i + 1, which catches gaps, repeats and a wrong start:
    // zones 1, 1, 3 fail at the second entry. One message is enough, as a single slip can shift
    // all later entries. The themes stay in the list even then.
    for (size_t i = 0; i < themes_.size(); ++i) {
        if (themes_[i].zone != static_cast<int>(i) + 1) {
            root.Fail("themes", "zones must be numbered 1.." + std::to_string(themes_.size()) + " with one theme each");
            break;
        }
    }
}

const ArenaTheme* ArenaCatalog::FindTheme(const std::string& name) const {
    for (const auto& t : themes_) {
        // The result points into themes_, so it must not be kept while Parse is still adding
        // themes.
        if (t.name == name) return &t;
    }
    return nullptr;
}

const ArenaTheme* ArenaCatalog::ThemeOfZone(int zone) const {
    for (const auto& t : themes_) {
        // If a faulty file repeats a zone, the first match is returned, and std::sort does not fix
        // which of the equals that is.
        if (t.zone == zone) return &t;
    }
    return nullptr;
}

std::vector<std::string> ArenaCatalog::SceneNames() const {
    std::vector<std::string> out;
    for (const auto& t : themes_) {
        for (int a = 1; a <= arenasPerZone_; ++a) out.push_back(Format(kSceneNameFormat, t.zone, a));
    }
    return out;
}

std::optional<int> ArenaCatalog::ZoneOfScene(const std::string& sceneName) const {
    for (const auto& t : themes_) {
        for (int a = 1; a <= arenasPerZone_; ++a) {
            // Whole names are compared instead of taking the number out of the text, so with three
            // arenas per zone both "Arena_1_4" and "Arena_1_01" give none.
            if (Format(kSceneNameFormat, t.zone, a) == sceneName) return t.zone;
        }
    }
    return std::nullopt;
}

bool ArenaCatalog::IsRuneTemplate(const std::string& name) const {
    return std::find(runeTemplates_.begin(), runeTemplates_.end(), name) != runeTemplates_.end();
}

}  // namespace vd
