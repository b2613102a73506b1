/*
 * Turns the league JSON into arena settings while gathering every problem as a line of text
 * instead of stopping at the first. Load fetches the document and hands it to Parse, which walks
 * leagues, zones and arenas and calls ReadArena for each arena. ReadArena reads fields through an
 * ArenaReader that shares the one error list, then checks values that depend on the built-in
 * items. A field that cannot be read keeps its ArenaSetting default, so the result stays usable
 * alongside the errors.
 */
#include "progression/LeagueContent.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <utility>

#include <nlohmann/json.hpp>

#include "combat/CharactersData.h"
#include "combat/WeaponsData.h"
#include "core/Format.h"
#include "core/JsonNumber.h"
#include "core/Log.h"
#include "core/Resources.h"
#include "progression/LeagueManager.h"

namespace vd {
namespace {

constexpr std::string_view kLogCategory = "leagues";
constexpr std::string_view kFile = "leagues.json";
constexpr const char* kWeaponPointsKey = "weaponPoints";
constexpr const char* kCharacterPointsKey = "characterPoints";
constexpr std::array<const char*, 5> kZoneKeys = {"zone1", "zone2", "zone3", "zone4", "zone5"};

// Collects problems of one arena object into lines that name where it sits.
class ArenaReader {
public:
    // The JSON object and the error list are held by reference and must outlive the reader; only
    // the location text is its own.
    ArenaReader(const nlohmann::json& j, std::string where, std::vector<std::string>& errors)
        : j_(j), where_(std::move(where)), errors_(errors) {}

    // Each reader returns false when the field is unusable (the line is already added).
    bool Int(const char* key, std::int32_t& out) {
        const auto it = j_.find(key);
        // An absent key and a value of the wrong kind both end up as an empty optional, so one
        // message covers both and `out` is written only on success.
        const auto v = it == j_.end() ? std::nullopt : JsonInt32(*it);
        if (!v) {
            Fail(Format("\"{0}\" is missing or not a 32-bit integer", key));
            return false;
        }
        out = *v;
        return true;
    }
    void Real(const char* key, float& out) {
        const auto it = j_.find(key);
        const auto v = it == j_.end() ? std::nullopt : JsonFloat(*it);
        // Unlike Int and QualityField this reports no result to the caller, since no later check
        // depends on these fields.
        if (!v) return Fail(Format("\"{0}\" is missing or not a number within the float range", key));
        out = *v;
    }
    bool QualityField(const char* key, Quality& out) {
        const auto it = j_.find(key);
        std::optional<Quality> q;
        if (it != j_.end() && it->is_string()) q = EnumHelper::Parse<Quality>(it->get<std::string>());
        if (const auto v = it != j_.end() ? JsonInt32(*it) : std::nullopt) {
            // The range test comes before the cast, so a number outside Common..Legend leaves q
            // empty and is reported just like a missing field.
            if (*v >= static_cast<int>(Quality::Common) && *v <= static_cast<int>(Quality::Legend)) q = static_cast<Quality>(*v);
        }
        if (!q) {
            Fail(Format("\"{0}\" is missing or not a quality (Common, Rare, Epic, Legend)", key));
            return false;
        }
        out = *q;
        return true;
    }
    // An optional object of built-in item names to whole numbers of levels added (or, when
    // negative, taken); a bad entry is left out.
    template <typename Records>
    void ItemPoints(const char* key, const Records& records, const char* what, std::map<std::string, std::int32_t>& out) {
        const auto it = j_.find(key);
        // The key is optional, so its absence returns without an error line.
        if (it == j_.end()) return;
        if (!it->is_object()) return Fail(Format("\"{0}\" is not an object of {1} names", key, what));
        for (const auto& [name, value] : it->items()) {
            const auto v = JsonInt32(value);
            // The name is tested before the value, so an entry with an unknown name and a bad
            // number yields one line, not two. Good entries around it are still stored.
            if (!records.Find(name)) {
                Fail(Format("\"{0}\" names {1}, which is no built-in {2}", key, name, what));
            } else if (!v) {
                Fail(Format("\"{0}\" gives {1} no whole number of levels", key, name));
            } else {
                out[name] = *v;
            }
        }
    }
    void Fail(const std::string& what) { errors_.push_back(where_ + ": " + what); }

private:
    const nlohmann::json& j_;
    std::string where_;
    std::vector<std::string>& errors_;
};

// True when at least one built-in record has a quality within min..max, both ends included. A
// reversed band, such as Epic..Rare, admits nothing and is therefore reported by the same check.
template <typename Records>
bool BandAdmits(const Records& records, Quality min, Quality max) {
    return std::any_of(records.data.begin(), records.data.end(),
                       [&](const auto& r) { return r.quality >= min && r.quality <= max; });
}

ArenaSetting ReadArena(const nlohmann::json& j, const std::string& where, std::vector<std::string>& errors) {
    ArenaSetting s;
    if (!j.is_object()) {
        errors.push_back(where + ": not an object");
        return s;
    }
    ArenaReader r(j, where, errors);
    // These results are kept because the checks below need real values: without them an unreadable
    // field would be judged by its default and reported twice.
    const bool playersRead = r.Int("players", s.players);
    r.Int("startLevel", s.startLevel);
    const bool minRead = r.QualityField("minQuality", s.minQuality);
    const bool maxRead = r.QualityField("maxQuality", s.maxQuality);
    r.Int("equipPoints", s.equipPoints);
    r.Real("damageMod", s.damageMod);
    r.Real("abilityDamageMod", s.abilityDamageMod);
    r.Real("stunMod", s.stunMod);
    r.ItemPoints(kWeaponPointsKey, std::as_const(WeaponsData::InitialData()), "weapon", s.weaponPoints);
    r.ItemPoints(kCharacterPointsKey, std::as_const(CharactersData::InitialData()), "character", s.characterPoints);
    if (playersRead && s.players < LeagueContent::kMinPlayers) {
        r.Fail(Format("players {0} is below {1}", s.players, LeagueContent::kMinPlayers));
    }
    if (!minRead || !maxRead) return s;  // an unreadable band is reported already
    const bool characters = BandAdmits(CharactersData::InitialData(), s.minQuality, s.maxQuality);
    const bool weapons = BandAdmits(WeaponsData::InitialData(), s.minQuality, s.maxQuality);
    if (!characters || !weapons) {
        // The noun names what the band lacks: with characters found it must be the weapon, with
        // only weapons found it is the character, and with neither it is both.
        r.Fail(Format("the quality band {0:G}..{1:G} admits no built-in {2}", s.minQuality, s.maxQuality,
                      characters ? "weapon" : (weapons ? "character" : "character or weapon")));
    }
    return s;
}

}  // namespace

LeagueContent LeagueContent::Parse(const nlohmann::json& document) {
    LeagueContent content;
    auto& errors = content.errors;
    const auto list = document.is_object() ? document.find("leagues") : document.end();
    if (!document.is_object() || list == document.end() || !list->is_array()) {
        errors.push_back(std::string(kFile) + ": no \"leagues\" array");
        return content;
    }
    // A wrong count is reported but does not stop the reading, so the resulting list can be
    // shorter or longer than MaxLeague and callers must not index it by that constant.
    if (list->size() != static_cast<size_t>(LeagueManager::MaxLeague)) {
        errors.push_back(Format("{0}: {1} leagues, {2} expected", kFile, list->size(), LeagueManager::MaxLeague));
    }
    for (size_t l = 0; l < list->size(); ++l) {
        const nlohmann::json& league = (*list)[l];
        // the name only labels errors: anything but a text reads as none
        const auto named = league.is_object() ? league.find("name") : league.end();
        const std::string name = named != league.end() && named->is_string() ? named->get<std::string>() : std::string();
        // Location text grows level by level, giving for example "leagues.json: league 1 (bronze),
        // zone 2, arena 3 (Arena_2_3)". All counts in it start at 1, while the indices start at 0.
        const std::string leagueWhere = Format("{0}: league {1}{2}", kFile, l + 1, name.empty() ? "" : " (" + name + ")");
        LeagueSettings::Setting setting;
        // The pointers lead into this iteration's `setting`, so they are valid only until it is
        // moved into the result at the end of the loop body.
        std::array<std::vector<ArenaSetting>*, 5> zones = {&setting.zone1, &setting.zone2, &setting.zone3,
                                                           &setting.zone4, &setting.zone5};
        // The loop below uses z to index both the keys and the arena table, so the build must fail
        // if their sizes drift apart.
        static_assert(kZoneKeys.size() == LeagueManager::Arenas.size(), "one zone key per zone of the arena table");
        for (size_t z = 0; z < kZoneKeys.size(); ++z) {
            const std::string zoneWhere = Format("{0}, zone {1}", leagueWhere, z + 1);
            const auto zone = league.is_object() ? league.find(kZoneKeys[z]) : league.end();
            if (!league.is_object() || zone == league.end() || !zone->is_array()) {
                errors.push_back(Format("{0}: \"{1}\" is missing or not an array", zoneWhere, kZoneKeys[z]));
                // Skipping leaves this zone's vector empty but in place, so the zones after it
                // keep their own index.
                continue;
            }
            const auto want = static_cast<size_t>(LeagueManager::ArenaCount(static_cast<std::int32_t>(z)));
            if (zone->size() != want) {
                errors.push_back(Format("{0}: {1} arenas, {2} expected", zoneWhere, zone->size(), want));
            }
            for (size_t a = 0; a < zone->size(); ++a) {
                std::string where = Format("{0}, arena {1}", zoneWhere, a + 1);
                // The file may list more arenas than the table has; a fourth one is still read,
                // but gets no scene name, because the lookup would run past the row.
                if (a < LeagueManager::Arenas[z].size()) where += " (" + std::string(LeagueManager::Arenas[z][a]) + ")";
                zones[z]->push_back(ReadArena((*zone)[a], where, errors));
            }
        }
        content.leagues.push_back(std::move(setting));
    }
    return content;
}

LeagueContent LeagueContent::Load() {
    LeagueContent content;
    std::string why;
    if (auto document = Resources::LoadJson(kResource, &why)) {
        content = Parse(*document);
    } else {
        content.errors.push_back(std::string(kFile) + ": " + why);
    }
    // Logging happens here alone. When the document cannot be loaded, the list holds that single
    // reason and `leagues` stays empty.
    for (const std::string& line : content.errors) Log::Error(kLogCategory, line);
    return content;
}

}  // namespace vd
