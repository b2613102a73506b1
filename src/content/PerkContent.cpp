/*
 * Turns the perk document into a list of usable perks and a list of error lines. Parse checks one
 * entry at a time, so a faulty entry costs only itself, and a document without a perk array gives
 * an empty catalogue with one error.
 */
#include "content/PerkContent.h"

#include <nlohmann/json.hpp>

#include "core/ContentFieldReader.h"
#include "content/ContentFile.h"
#include "core/Format.h"
#include "core/Log.h"
#include "core/Resources.h"

namespace vd {
PerkContent PerkContent::Load() { return LoadContentFile<PerkContent>(kResource); }

PerkContent PerkContent::Parse(const nlohmann::json& document, std::string_view file) {
    PerkContent content;
    const std::string fileName(file);
    const auto list = document.is_object() ? document.find("perks") : document.end();
    if (!document.is_object() || list == document.end() || !list->is_array()) {
        content.errors.push_back(fileName + ": \"perks\" is missing or not an array");
        return content;
    }
    for (size_t i = 0; i < list->size(); ++i) {
        const nlohmann::json& entry = (*list)[i];
        std::string where = Format("{0}: perks[{1}]", fileName, static_cast<int>(i));
        if (entry.is_object()) {
            // The key is added to the location when it can be read, so an error names the perk as
            // well as its index.
            if (const auto key = entry.find("descriptionKey"); key != entry.end() && key->is_string()) {
                where += " \"" + key->get<std::string>() + "\"";
            }
        }
        ContentFieldReader r(entry, where, content.errors);
        if (!entry.is_object()) {
            r.Fail("not an object");
            continue;
        }
        SessionPerk perk;
        bool ok = r.Member("modificator", perk.modificator, true);
        // The read stands left of && so that it still runs after an earlier field failed, and one
        // pass reports every bad field of the entry.
        ok = r.Real("value", perk.value, true) && ok;
        ok = r.Text("icon", perk.icon) && ok;
        ok = r.Text("descriptionKey", perk.descriptionKey, true) && ok;
        if (ok) content.perks.push_back(std::move(perk));
    }
    // Counts the perks that were kept: four entries of which two are faulty leave 2, which is
    // below 3 and adds a line. The two good ones stay in the list.
    if (static_cast<int>(content.perks.size()) < kMinPerks) {
        content.errors.push_back(Format("{0}: only {1} usable perks, at least {2} are needed for one offer", fileName,
                                        static_cast<int>(content.perks.size()), kMinPerks));
    }
    return content;
}

}  // namespace vd
