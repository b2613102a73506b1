/*
 * Builds the zone's settings by laying a JSON document over the defaults. Read collects problems
 * as lines in errors and carries on, so one bad section does not cost the others. Instance loads
 * the resource on first use, logs those lines and hands out the same object from then on, and the
 * two lookups pick from it by scene or vendor type.
 */
#include "arena/ZoneContent.h"

#include <nlohmann/json.hpp>

#include "core/ContentFieldReader.h"
#include "core/Log.h"
#include "core/Resources.h"

namespace vd {
namespace {

constexpr const char* kZoneContentLog = "zone";

// "zone.json: <what>" (built with append: GCC 12 misreads string + literal here)
std::string Where(std::string_view what) {
    std::string s(ZoneContent::kResource);
    s.append(": ").append(what);
    return s;
}

// A shrinking entry over `out`; values that break 0 < endScale <= startScale <= 1 leave `out`
// as it was.
void ReadShrinking(const nlohmann::json& entry, const std::string& where, ZoneContent::Shrinking& out,
                   std::vector<std::string>& errors) {
    if (!entry.is_object()) {
        errors.push_back(where + ": expected an object");
        return;
    }
    // Works on a copy so that an entry is taken whole or not at all: startScale 0.4 with endScale
    // 0.5 is refused, and a speed given beside them is dropped too.
    ZoneContent::Shrinking read = out;
    ContentFieldReader r(entry, where, errors);
    // The chain stops at the first field that fails, so later fields are neither read nor
    // reported.
    const bool ok = r.NonNegative("speed", read.speed) && r.Positive("startScale", read.startScale) &&
                    r.Positive("endScale", read.endScale);
    if (!ok) return;
    if (read.startScale > 1.0f || read.endScale > read.startScale) {
        r.Fail("expected 0 < endScale <= startScale <= 1");
        return;
    }
    out = read;
}

void ReadOffer(const nlohmann::json& entry, const std::string& where, ZoneContent::Offer& out,
               std::vector<std::string>& errors) {
    if (!entry.is_object()) {
        errors.push_back(where + ": expected an object");
        return;
    }
    // Fields go straight into the offer, so unlike a shrinking entry, one bad text does not undo
    // the others.
    ContentFieldReader r(entry, where, errors);
    r.Text("placement", out.placement);
    r.Text("title", out.titleKey);
    r.Text("text", out.textKey);
}

}  // namespace

ZoneContent ZoneContent::Read(const nlohmann::json& doc) {
    ZoneContent c;
    if (!doc.is_object()) {
        c.errors.push_back(Where("expected an object"));
        return c;
    }
    // Has to come before the arenas, which start from the shared values read here.
    if (const auto it = doc.find("zoning"); it != doc.end()) ReadShrinking(*it, Where("zoning"), c.zoning, c.errors);
    if (const auto it = doc.find("arenas"); it != doc.end()) {
        if (!it->is_object()) {
            c.errors.push_back(Where("arenas: expected an object of scene names"));
        } else {
            for (const auto& [scene, entry] : it->items()) {
                // Fields an override leaves alone keep the shared zoning; a refused entry is still
                // stored, holding those shared values.
                Shrinking s = c.zoning;
                ReadShrinking(entry, Where("arenas \"" + scene + "\""), s, c.errors);
                c.arenas[scene] = s;
            }
        }
    }
    if (const auto it = doc.find("sensor"); it != doc.end() && it->is_object()) {
        ContentFieldReader r(*it, Where("sensor"), c.errors);
        r.Text("template", c.sensorTemplate);
        r.Positive("radius", c.sensorRadius);
        r.NonNegative("height", c.sensorHeight);
    }
    ContentFieldReader top(doc, kResource, c.errors);
    top.Text("vendorAnimationSet", c.vendorAnimationSet);
    if (const auto it = doc.find("offers"); it != doc.end() && it->is_object()) {
        if (const auto perk = it->find("perk"); perk != it->end()) ReadOffer(*perk, Where("offers.perk"), c.perkOffer, c.errors);
        if (const auto heal = it->find("heal"); heal != it->end()) ReadOffer(*heal, Where("offers.heal"), c.healOffer, c.errors);
        ContentFieldReader r(*it, Where("offers"), c.errors);
        r.Text("watch", c.watchKey);
        r.Text("decline", c.declineKey);
    }
    return c;
}

const ZoneContent& ZoneContent::Instance() {
    // The lambda runs once, on the first call, and the language makes concurrent first callers
    // wait for it. An unreadable resource gives the plain defaults with an empty error list.
    static const ZoneContent content = [] {
        const std::optional<nlohmann::json> doc = Resources::LoadJson(kResource);
        if (!doc) {
            Log::Warn(kZoneContentLog, std::string(kResource) + " could not be read; the zone keeps its defaults");
            return ZoneContent{};
        }
        ZoneContent c = Read(*doc);
        for (const std::string& line : c.errors) Log::Error(kZoneContentLog, line);
        return c;
    }();
    return content;
}

const ZoneContent::Shrinking& ZoneContent::ZoningFor(const std::string& scene) const {
    // Scene names must match exactly; any other name gets the shared zoning.
    const auto it = arenas.find(scene);
    return it != arenas.end() ? it->second : zoning;
}

const ZoneContent::Offer& ZoneContent::OfferFor(Vendor::VendorType type) const {
    // Every type other than Heal gets the perk offer, including one added later.
    return type == Vendor::VendorType::Heal ? healOffer : perkOffer;
}

}  // namespace vd
