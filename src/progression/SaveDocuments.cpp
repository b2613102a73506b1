/*
 * Turns catalogues, quest lists and quest counters into JSON text and back. Each Write overload
 * builds an ordered JSON tree through the ToJson helpers and dumps it. Each reader parses the
 * text, checks its outer shape, then fills records field by field through the Read overloads,
 * which leave a field alone when the stored value is unusable. Character and weapon records start
 * from the built-in record of the same name, while quests and counters start from their own
 * defaults. The keys are the only link between writing and reading, so a key renamed on one side
 * alone loses its value without a log line.
 */
#include "progression/SaveDocuments.h"

#include <charconv>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "core/Format.h"
#include "core/Log.h"

namespace vd {
namespace {

using Json = nlohmann::ordered_json;

constexpr const char* kSaveDocumentsLog = "save";

// A float as the double with the same shortest decimal text, so the document reads "0.1"
// rather than the double expansion of 0.1f, and reads back as the same float.
double JsonFloat(float value) {
    // JSON has no notation for NaN or infinity, so such a value is stored as 0.
    if (!std::isfinite(value)) return 0.0;
    const std::string text = FloatToString(value);
    double d = 0.0;
    // A text that does not parse leaves d at 0.0. The parse ignores the locale, so the decimal
    // separator is a point on every machine.
    std::from_chars(text.data(), text.data() + text.size(), d);
    return d;
}

// Field readers: a missing key, or a value of another type or out of range, keeps `out`.
void Read(const Json& o, const char* key, std::int32_t& out) {
    const auto it = o.find(key);
    if (it == o.end()) return;
    // The unsigned case must come first, because is_number_integer is also true for unsigned
    // values. Read as a signed 64-bit number, 18446744073709551615 would turn into -1 and pass the
    // range check below. A number with a fraction part, even 3.0, matches neither case and keeps
    // `out`.
    if (it->is_number_unsigned()) {
        const auto v = it->get<std::uint64_t>();
        if (v <= static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) out = static_cast<std::int32_t>(v);
    } else if (it->is_number_integer()) {
        const auto v = it->get<std::int64_t>();
        // Negative numbers arrive here: -5 is stored, while -2147483649 is one below the smallest
        // 32-bit value and keeps `out`.
        if (v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max()) {
            out = static_cast<std::int32_t>(v);
        }
    }
}

// Enumerations go through the integer reader, seeded with the current value, so a missing or
// mistyped key casts that same value back.
template <typename E>
    requires std::is_enum_v<E>
void Read(const Json& o, const char* key, E& out) {
    auto v = static_cast<std::int32_t>(out);
    Read(o, key, v);
    out = static_cast<E>(v);
}

void Read(const Json& o, const char* key, float& out) {
    const auto it = o.find(key);
    // Whole numbers count as numbers here too, so a stored 3 reads as 3.0f.
    if (it == o.end() || !it->is_number()) return;
    // A double beyond the float range cannot be converted (undefined); it keeps `out` too.
    const double v = it->get<double>();
    // For example 1e39 is a finite double but lies above the largest float, about 3.4e38, so it is
    // refused.
    if (std::isfinite(v) && std::fabs(v) <= static_cast<double>(std::numeric_limits<float>::max())) {
        out = static_cast<float>(v);
    }
}

void Read(const Json& o, const char* key, bool& out) {
    const auto it = o.find(key);
    if (it != o.end() && it->is_boolean()) out = it->get<bool>();
}

void Read(const Json& o, const char* key, std::string& out) {
    const auto it = o.find(key);
    if (it != o.end() && it->is_string()) out = it->get<std::string>();
}

Json ToJson(const Perk& p) {
    Json j = Json::object();
    j["modificator"] = static_cast<std::int32_t>(p.modificator);
    j["value"] = JsonFloat(p.value);
    return j;
}

Json ToJson(const std::vector<Perk>& perks) {
    Json a = Json::array();
    for (const auto& p : perks) a.push_back(ToJson(p));
    return a;
}

void Read(const Json& o, const char* key, std::vector<Perk>& out) {
    const auto it = o.find(key);
    if (it == o.end() || !it->is_array()) return;
    // A stored array replaces the whole list rather than merging with it. With two built-in perks,
    // an array of one leaves one and an empty array leaves none; only a missing key or a value
    // that is not an array keeps the two.
    out.clear();
    for (const auto& e : *it) {
        if (!e.is_object()) continue;
        // Each perk starts from a default Perk, not from the built-in perk at the same position,
        // so a missing "value" does not fall back to the catalogue.
        Perk p;
        Read(e, "modificator", p.modificator);
        Read(e, "value", p.value);
        out.push_back(p);
    }
}

// The fields every item record shares, in declaration order.
template <typename Item>
void WriteItemHead(Json& j, const Item& item) {
    j["name"] = item.name;
    j["source"] = static_cast<std::int32_t>(item.source);
    j["quality"] = static_cast<std::int32_t>(item.quality);
    j["rank"] = item.rank;
    j["price"] = item.price;
    j["day"] = item.day;
    j["isOpened"] = item.isOpened;
    j["lvl"] = item.lvl;
}

// Mirrors WriteItemHead key for key; a field added to one belongs in the other as well. Fields
// whose key is absent keep what BaseRecord supplied.
template <typename Item>
void ReadItemHead(const Json& j, Item& item) {
    Read(j, "name", item.name);
    Read(j, "source", item.source);
    Read(j, "quality", item.quality);
    Read(j, "rank", item.rank);
    Read(j, "price", item.price);
    Read(j, "day", item.day);
    Read(j, "isOpened", item.isOpened);
    Read(j, "lvl", item.lvl);
}

Json ToJson(const CharacterData& c) {
    Json j = Json::object();
    WriteItemHead(j, c);
    j["health"] = c.health;
    j["armor"] = c.armor;
    j["speed"] = JsonFloat(c.speed);
    j["perks"] = ToJson(c.perks);
    return j;
}

Json ToJson(const WeaponData& w) {
    Json j = Json::object();
    WriteItemHead(j, w);
    j["damage"] = w.damage;
    j["speed"] = JsonFloat(w.speed);
    j["radius"] = JsonFloat(w.radius);
    j["perks"] = ToJson(w.perks);
    return j;
}

// The built-in record named like the stored one, or a blank record for a name the catalogue
// does not hold: the base that a stored record's missing or mistyped fields keep.
template <typename Record, typename Container>
Record BaseRecord(const Json& j, const Container& builtIn) {
    // The name is read ahead of the other fields because it selects the base record. Without a
    // usable name the lookup runs with an empty one.
    std::string name;
    Read(j, "name", name);
    // The record is returned by value, so the fields read over it later do not change the
    // catalogue.
    if (const Record* shipped = builtIn.Find(name)) return *shipped;
    return Record{};
}

CharacterData CharacterFrom(const Json& j, const CharactersData& builtIn) {
    // The base has to be in place before any field is read, since the readers only overwrite. A
    // stored record holding just a name and "health": 50 gets that health and keeps the built-in
    // armor, speed and perks.
    CharacterData c = BaseRecord<CharacterData>(j, builtIn);
    ReadItemHead(j, c);
    Read(j, "health", c.health);
    Read(j, "armor", c.armor);
    Read(j, "speed", c.speed);
    Read(j, "perks", c.perks);
    return c;
}

WeaponData WeaponFrom(const Json& j, const WeaponsData& builtIn) {
    WeaponData w = BaseRecord<WeaponData>(j, builtIn);
    ReadItemHead(j, w);
    Read(j, "damage", w.damage);
    Read(j, "speed", w.speed);
    Read(j, "radius", w.radius);
    Read(j, "perks", w.perks);
    return w;
}

Json ToJson(const Quest& q) {
    Json j = Json::object();
    j["id"] = q.id;
    j["group"] = q.group;
    j["progress"] = q.progress;
    j["completeCount"] = q.completeCount;
    j["collected"] = q.collected;
    return j;
}

Quest QuestFrom(const Json& j) {
    // Quests have no built-in record to fall back on, so missing fields keep the defaults of Quest
    // itself.
    Quest q;
    Read(j, "id", q.id);
    Read(j, "group", q.group);
    Read(j, "progress", q.progress);
    Read(j, "completeCount", q.completeCount);
    Read(j, "collected", q.collected);
    return q;
}

// The quest counters with their keys, in declaration order.
template <typename Stats, typename Visit>
void EachCounter(Stats& s, Visit&& visit) {
    // One list of keys serves both directions: Stats is const when writing and mutable when
    // reading, so a counter added here is both saved and loaded.
    visit("deathMatchPlayed", s.deathMatchPlayed);
    visit("battleRoyalePlayed", s.battleRoyalePlayed);
    visit("firstKillTime", s.firstKillTime);
    visit("kills", s.kills);
    visit("bestKills", s.bestKills);
    visit("bleedKills", s.bleedKills);
    visit("bleedSurvive", s.bleedSurvive);
    visit("damage", s.damage);
    visit("heal", s.heal);
    visit("chests", s.chests);
    visit("runes", s.runes);
    visit("characterUpgrades", s.characterUpgrades);
    visit("weaponUpgrades", s.weaponUpgrades);
    visit("bestLevel", s.bestLevel);
    visit("hasteRuneKills", s.hasteRuneKills);
    visit("damageRuneKills", s.damageRuneKills);
    visit("coins", s.coins);
    visit("bestCoins", s.bestCoins);
    visit("dominatingCount", s.dominatingCount);
}

void Unreadable(std::string_view what, std::string_view why) {
    Log::Warn(kSaveDocumentsLog, std::string(what) + " cannot be read (" + std::string(why) + "); using its default");
}

// The text parsed as JSON, or none (logged).
std::optional<Json> Parse(std::string_view text, std::string_view what) {
    // With exceptions turned off, malformed text comes back as a discarded value, which has to be
    // caught here before anyone uses it as a document.
    Json j = Json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (j.is_discarded()) {
        Unreadable(what, "not JSON");
        return std::nullopt;
    }
    return j;
}

// The array under `key` of a document object, or none (logged).
std::optional<Json> ArrayUnder(std::string_view text, const char* key, std::string_view what) {
    auto j = Parse(text, what);
    if (!j) return std::nullopt;
    // Tested apart from the missing array below so that the log tells the two reasons apart.
    if (!j->is_object()) {
        Unreadable(what, "not an object");
        return std::nullopt;
    }
    const auto it = j->find(key);
    if (it == j->end() || !it->is_array()) {
        Unreadable(what, std::string("no \"") + key + "\" array");
        return std::nullopt;
    }
    // Returns a copy of the array, because the parsed document it sits in is destroyed when this
    // function ends.
    return *it;
}

// Reads every object element of `array` with `from`; other elements are skipped (logged).
template <typename T, typename From>
std::vector<T> ReadRecords(const Json& array, From&& from, std::string_view what) {
    // Order is kept and gaps close up: an array of record, 7, record gives two records and one log
    // line reporting 1 skipped. An empty array gives an empty list, which is a valid result and
    // not a failed read.
    std::vector<T> out;
    size_t skipped = 0;
    for (const auto& e : array) {
        if (e.is_object()) {
            out.push_back(from(e));
        } else {
            ++skipped;
        }
    }
    if (skipped > 0) {
        Log::Warn(kSaveDocumentsLog, std::string(what) + ": skipped " + std::to_string(skipped) + " entries that are not records");
    }
    return out;
}

}  // namespace

std::string SaveDocuments::Write(const CharactersData& characters) {
    Json a = Json::array();
    for (const auto& c : characters.data) a.push_back(ToJson(c));
    Json doc = Json::object();
    doc["data"] = std::move(a);
    return doc.dump();
}

std::string SaveDocuments::Write(const WeaponsData& weapons) {
    Json a = Json::array();
    for (const auto& w : weapons.data) a.push_back(ToJson(w));
    Json doc = Json::object();
    doc["data"] = std::move(a);
    return doc.dump();
}

std::string SaveDocuments::Write(const QuestList& quests) {
    Json a = Json::array();
    for (const auto& q : quests.quests) a.push_back(ToJson(q));
    Json doc = Json::object();
    doc["quests"] = std::move(a);
    return doc.dump();
}

std::string SaveDocuments::Write(const QuestStats& stats) {
    Json doc = Json::object();
    // The visitor takes the counter by value, as writing only needs to copy it into the document
    // under its key.
    EachCounter(stats, [&](const char* key, std::int32_t value) { doc[key] = value; });
    return doc.dump();
}

std::optional<CharactersData> SaveDocuments::ReadCharacters(std::string_view text, std::string_view what) {
    const auto array = ArrayUnder(text, "data", what);
    if (!array) return std::nullopt;
    // Built once per call and shared by all records; the lambda holds it by reference, so it must
    // outlive ReadRecords. The result holds just the records found in the text: built-in
    // characters absent from it are not added.
    const CharactersData builtIn = CharactersData::Catalogue();
    return CharactersData{ReadRecords<CharacterData>(
        *array, [&](const Json& j) { return CharacterFrom(j, builtIn); }, what)};
}

std::optional<WeaponsData> SaveDocuments::ReadWeapons(std::string_view text, std::string_view what) {
    const auto array = ArrayUnder(text, "data", what);
    if (!array) return std::nullopt;
    // Same pattern as ReadCharacters: the catalogue supplies base values, not extra entries.
    const WeaponsData builtIn = WeaponsData::Catalogue();
    return WeaponsData{ReadRecords<WeaponData>(*array, [&](const Json& j) { return WeaponFrom(j, builtIn); }, what)};
}

std::optional<QuestList> SaveDocuments::ReadQuestList(std::string_view text, std::string_view what) {
    const auto array = ArrayUnder(text, "quests", what);
    if (!array) return std::nullopt;
    return QuestList{ReadRecords<Quest>(*array, QuestFrom, what)};
}

std::optional<QuestStats> SaveDocuments::ReadQuestStats(std::string_view text, std::string_view what) {
    const auto j = Parse(text, what);
    if (!j) return std::nullopt;
    // The counters sit at the top level of the document, so there is no array to look for. An
    // empty object is accepted and gives the default counters.
    if (!j->is_object()) {
        Unreadable(what, "not an object");
        return std::nullopt;
    }
    QuestStats stats;
    // Here the visitor takes a reference, so Read writes straight into `stats`, and a bad counter
    // does not affect the others.
    EachCounter(stats, [&](const char* key, std::int32_t& value) { Read(*j, key, value); });
    return stats;
}

std::optional<std::vector<Quest>> SaveDocuments::ReadQuestArray(std::string_view text, std::string_view what) {
    const auto j = Parse(text, what);
    if (!j) return std::nullopt;
    if (!j->is_array()) {
        Unreadable(what, "not an array");
        return std::nullopt;
    }
    return ReadRecords<Quest>(*j, QuestFrom, what);
}

}  // namespace vd
