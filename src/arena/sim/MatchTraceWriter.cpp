/*
 * Writes match events as JSON, one object per line, in the order the calls arrive. The event
 * methods start a line with Begin, which stamps the game time and event name, add their own fields
 * and pass it to Write. Damage is the exception: it writes nothing and just remembers the cause,
 * which Kill looks up later and Spawn clears. That memory is keyed by the fighter's address, so a
 * body used again must pass through Spawn first.
 */
#include "arena/sim/MatchTraceWriter.h"

#include "arena/Player.h"
#include "arena/PlayerInfo.h"
#include "arena/sim/SummaryRounding.h"
#include "combat/Ability.h"
#include "core/Analytics.h"
#include "core/EnumHelper.h"
#include "engine/Time.h"

namespace vd {

namespace {

constexpr double kTimeResolution = 1000.0;     // the time is written to the millisecond
constexpr double kPositionResolution = 100.0;  // positions to the centimetre
constexpr double kScaleResolution = 10000.0;   // zone scales to four decimals


// Gives a three-element array in x, y, z order.
nlohmann::ordered_json Position(const glm::vec3& p) {
    return nlohmann::ordered_json::array(
        {SummaryRounding::Rounded(p.x, kPositionResolution), SummaryRounding::Rounded(p.y, kPositionResolution),
         SummaryRounding::Rounded(p.z, kPositionResolution)});
}

// The name serves both as a value and as a key in Upgrade, so changing it alters the trace in two
// places.
const char* UpgradeKindName(MatchTrace::UpgradeKind kind) {
    return kind == MatchTrace::UpgradeKind::Ability ? "ability" : "perk";
}

}  // namespace

// Sets the time and name before the caller adds fields, so each line opens with the same two keys.
MatchTraceWriter::Line MatchTraceWriter::Begin(const char* event) const {
    Line line;
    line["t"] = SummaryRounding::Rounded(Time::timeAsDouble(), kTimeResolution);
    line["event"] = event;
    return line;
}

// The dump has no indentation and escapes line breaks inside strings, so an event stays on one
// line. Strings must be valid UTF-8, or the dump throws.
void MatchTraceWriter::Write(const Line& line) {
    *out_ << line.dump() << '\n';
    ++lines_;
}

// A fighter without a record gets an empty nick, so its events are still written.
std::string MatchTraceWriter::Nick(const Player& fighter) { return fighter.Info ? fighter.Info->nick : std::string(); }

void MatchTraceWriter::Spawn(const Player& fighter, int spawnIndex, std::string_view character,
                             std::int32_t characterLvl, std::string_view weapon, std::int32_t weaponLvl) {
    // Without this, a body that took damage in an earlier life could have that old cause written
    // for its next death.
    lastCause_.erase(&fighter);
    Line line = Begin("spawn");
    line["nick"] = Nick(fighter);
    line["tag"] = fighter.Info ? fighter.Info->tag : std::string();
    line["character"] = character;
    line["character_lvl"] = characterLvl;
    line["weapon"] = weapon;
    line["weapon_lvl"] = weaponLvl;
    line["level"] = fighter.Info ? fighter.Info->Level : 0;
    line["spawn"] = spawnIndex;
    line["position"] = Position(fighter.transform().position());
    Write(line);
}

void MatchTraceWriter::Damage(const Player& victim, const Player* from, Cause cause, std::int32_t amount) {
    (void)from;
    (void)amount;
    // Overwrites the earlier cause, so the last damage before the death decides: a blow followed
    // by zone damage is remembered as the zone.
    lastCause_[&victim] = cause;
}

void MatchTraceWriter::Kill(const Player* killer, const Player& victim) {
    // This guess is used when no damage was recorded: a killer suggests a blow, no killer the
    // zone. A recorded cause replaces it, whether or not a killer is given.
    Cause cause = killer ? Cause::Blow : Cause::Zone;
    if (const auto found = lastCause_.find(&victim); found != lastCause_.end()) cause = found->second;
    Line line = Begin("kill");
    // A death without a killer writes null, which a reader can tell apart from a killer whose nick
    // is empty.
    line["killer"] = killer ? Line(Nick(*killer)) : Line(nullptr);
    line["victim"] = Nick(victim);
    // A cause without a string value is written as empty text, and the key is still present.
    line["cause"] = EnumHelper::GetStringValue(cause).value_or("");
    Write(line);
}

void MatchTraceWriter::LevelUp(const Player& fighter) {
    Line line = Begin("level_up");
    line["nick"] = Nick(fighter);
    line["tag"] = fighter.Info ? fighter.Info->tag : std::string();
    line["level"] = fighter.Info ? fighter.Info->Level : 0;
    Write(line);
}

void MatchTraceWriter::Upgrade(const Player& fighter, UpgradeKind kind, std::string_view what) {
    Line line = Begin("upgrade");
    line["nick"] = Nick(fighter);
    line["kind"] = UpgradeKindName(kind);
    // The kind is also the key, so a perk line holds "kind":"perk" and then "perk" with what was
    // taken.
    line[UpgradeKindName(kind)] = what;
    Write(line);
}

void MatchTraceWriter::AbilityCast(const Player& fighter, const Ability& ability) {
    Line line = Begin("ability_cast");
    line["nick"] = Nick(fighter);
    // Names the ability by its description key, not by a translated text.
    line["ability"] = ability.descriptionKey;
    Write(line);
}

void MatchTraceWriter::SoundPlayed(std::string_view clip, const std::optional<glm::vec3>& position) {
    Line line = Begin("sound");
    line["clip"] = clip;
    // A sound without a position writes null, so the key is present on every sound line.
    line["position"] = position ? Position(*position) : Line();
    Write(line);
}

void MatchTraceWriter::RuneSpawn(const Rune& rune, const glm::vec3& position) {
    Line line = Begin("rune_spawn");
    // The rune is named by its enumerator, as in RunePick, so renaming one changes the trace.
    line["rune"] = EnumHelper::GetName(rune.type);
    line["position"] = Position(position);
    Write(line);
}

void MatchTraceWriter::RunePick(const Player& fighter, Rune::Type type) {
    Line line = Begin("rune_pick");
    line["nick"] = Nick(fighter);
    line["rune"] = EnumHelper::GetName(type);
    Write(line);
}

void MatchTraceWriter::ChestOpen(const Player& fighter) {
    Line line = Begin("chest_open");
    line["nick"] = Nick(fighter);
    Write(line);
}

void MatchTraceWriter::Revive(const Player& fighter, bool accepted) {
    Line line = Begin("revive");
    line["nick"] = Nick(fighter);
    // Refused revives are written as well, with accepted false.
    line["accepted"] = accepted;
    Write(line);
}

void MatchTraceWriter::Result(bool win, std::int32_t coins, std::int32_t xp) {
    // The line names neither scene nor fighter, so a reader must place it by its order in the
    // trace.
    Line line = Begin("result");
    line["win"] = win;
    line["coins"] = coins;
    line["xp"] = xp;
    Write(line);
}

void MatchTraceWriter::ExtraReward(std::int32_t coins, std::int32_t xp) {
    Line line = Begin("extra_reward");
    line["coins"] = coins;
    line["xp"] = xp;
    Write(line);
}

void MatchTraceWriter::RankUp(std::int32_t rankNumber) {
    Line line = Begin("rank_up");
    // Written as passed in, with no offset added here.
    line["rank"] = rankNumber;
    Write(line);
}

void MatchTraceWriter::SceneLoad(std::string_view scene) {
    Line line = Begin("scene_load");
    line["name"] = scene;
    Write(line);
}

void MatchTraceWriter::ZoneActivate(float scale) {
    Line line = Begin("zone_activate");
    // Rounding also hides float noise: 0.1f widened to double would print as 0.10000000149011612.
    line["scale"] = SummaryRounding::Rounded(scale, kScaleResolution);
    Write(line);
}

void MatchTraceWriter::ZoneScale(float scale) {
    Line line = Begin("zone_scale");
    line["scale"] = SummaryRounding::Rounded(scale, kScaleResolution);
    Write(line);
}

void MatchTraceWriter::Teleport(const Player& fighter, const glm::vec3& position) {
    Line line = Begin("teleport");
    line["nick"] = Nick(fighter);
    // Uses the position handed in and not the fighter's transform, which Spawn reads.
    line["position"] = Position(position);
    Write(line);
}

void MatchTraceWriter::VendorOffer(std::string_view type, std::string_view outcome) {
    Line line = Begin("vendor_offer");
    line["type"] = type;
    line["outcome"] = outcome;
    Write(line);
}

void MatchTraceWriter::Portal(const Player& fighter) {
    Line line = Begin("portal");
    line["nick"] = Nick(fighter);
    Write(line);
}

void MatchTraceWriter::AnalyticsReported(const AnalyticsEvent& event) {
    Line line = Begin("analytics");
    line["name"] = event.name;
    // Made an object explicitly, so an event without parameters writes {} and not null.
    Line params = Line::object();
    for (const auto& [key, value] : event.parameters) {
        // Whole numbers stay JSON numbers. Anything else must hold a string, because std::get
        // throws on another type.
        if (const auto* number = std::get_if<std::int64_t>(&value)) {
            params[key] = *number;
        } else {
            params[key] = std::get<std::string>(value);
        }
    }
    line["params"] = params;
    Write(line);
}

}  // namespace vd
