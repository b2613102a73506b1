#include "arena/ZoneContent.h"

#include <nlohmann/json.hpp>

#include "content/ContentFieldReader.h"
#include "core/Log.h"
#include "core/Resources.h"

namespace vd {
namespace {

constexpr const char* kLogCategory = "zone";

// A shrinking entry over `out`; values that break 0 < endScale <= startScale <= 1 leave `out`
// as it was.
void ReadShrinking(const nlohmann::json& entry, const std::string& where, ZoneContent::Shrinking& out,
                   std::vector<std::string>& errors) {
    if (!entry.is_object()) {
        errors.push_back(where + ": expected an object");
        return;
    }
    ZoneContent::Shrinking read = out;
    ContentFieldReader r(entry, where, errors);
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
    ContentFieldReader r(entry, where, errors);
    r.Text("placement", out.placement);
    r.Text("title", out.titleKey);
    r.Text("text", out.textKey);
}

}  // namespace

ZoneContent ZoneContent::Read(const nlohmann::json& doc) {
    ZoneContent c;
    const std::string file = kResource;
    if (!doc.is_object()) {
        c.errors.push_back(file + ": expected an object");
        return c;
    }
    if (const auto it = doc.find("zoning"); it != doc.end()) ReadShrinking(*it, file + ": zoning", c.zoning, c.errors);
    if (const auto it = doc.find("arenas"); it != doc.end()) {
        if (!it->is_object()) {
            c.errors.push_back(file + ": arenas: expected an object of scene names");
        } else {
            for (const auto& [scene, entry] : it->items()) {
                Shrinking s = c.zoning;
                ReadShrinking(entry, file + ": arenas \"" + scene + "\"", s, c.errors);
                c.arenas[scene] = s;
            }
        }
    }
    if (const auto it = doc.find("sensor"); it != doc.end() && it->is_object()) {
        ContentFieldReader r(*it, file + ": sensor", c.errors);
        r.Text("template", c.sensorTemplate);
        r.Positive("radius", c.sensorRadius);
        r.NonNegative("height", c.sensorHeight);
    }
    ContentFieldReader top(doc, file, c.errors);
    top.Text("vendorAnimationSet", c.vendorAnimationSet);
    if (const auto it = doc.find("offers"); it != doc.end() && it->is_object()) {
        if (const auto perk = it->find("perk"); perk != it->end()) ReadOffer(*perk, file + ": offers.perk", c.perkOffer, c.errors);
        if (const auto heal = it->find("heal"); heal != it->end()) ReadOffer(*heal, file + ": offers.heal", c.healOffer, c.errors);
        ContentFieldReader r(*it, file + ": offers", c.errors);
        r.Text("watch", c.watchKey);
        r.Text("decline", c.declineKey);
    }
    return c;
}

const ZoneContent& ZoneContent::Instance() {
    static const ZoneContent content = [] {
        const std::optional<nlohmann::json> doc = Resources::LoadJson(kResource);
        if (!doc) {
            Log::Warn(kLogCategory, std::string(kResource) + " could not be read; the zone keeps its defaults");
            return ZoneContent{};
        }
        ZoneContent c = Read(*doc);
        for (const std::string& line : c.errors) Log::Error(kLogCategory, line);
        return c;
    }();
    return content;
}

const ZoneContent::Shrinking& ZoneContent::ZoningFor(const std::string& scene) const {
    const auto it = arenas.find(scene);
    return it != arenas.end() ? it->second : zoning;
}

const ZoneContent::Offer& ZoneContent::OfferFor(Vendor::VendorType type) const {
    return type == Vendor::VendorType::Heal ? healOffer : perkOffer;
}

}  // namespace vd
