#pragma once
// Writes the moments of a match as JSON Lines, one event per line: every line is an object
// with the game time "t" (seconds, to the millisecond) and the "event" name, then the event's
// own fields in a fixed order:
//
//   spawn        nick, tag, character, character_lvl, weapon, weapon_lvl, level, spawn, position
//   kill         killer (nick or null), victim, cause ("blow", "ability", "bleed" or "zone")
//   level_up     nick, tag, level
//   upgrade      nick, kind ("perk" or "ability"), perk or ability (the perk kind or the ability key)
//   ability_cast nick, ability
//   rune_spawn   rune, position
//   rune_pick    nick, rune
//   chest_open   nick
//   analytics    name, params (in the order reported)
//
// Positions are [x, y, z] in world units to the centimetre. The same match gives the same lines.

#include <cstdint>
#include <ostream>
#include <string>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "arena/MatchTrace.h"

namespace vd {

struct AnalyticsEvent;

class MatchTraceWriter final : public MatchTrace {
public:
    // Writes to `out`, which must outlive the writer.
    explicit MatchTraceWriter(std::ostream& out) : out_(&out) {}

    void Spawn(const Player& fighter, int spawnIndex, std::string_view character, std::int32_t characterLvl,
               std::string_view weapon, std::int32_t weaponLvl) override;
    void Damage(const Player& victim, const Player* from, Cause cause, std::int32_t amount) override;
    void Kill(const Player* killer, const Player& victim) override;
    void LevelUp(const Player& fighter) override;
    void Upgrade(const Player& fighter, UpgradeKind kind, std::string_view what) override;
    void AbilityCast(const Player& fighter, const Ability& ability) override;
    void RuneSpawn(const Rune& rune, const glm::vec3& position) override;
    void RunePick(const Player& fighter, Rune::Type type) override;
    void ChestOpen(const Player& fighter) override;
    // An analytics event as the game reported it.
    void AnalyticsReported(const AnalyticsEvent& event);

    // Lines written so far.
    std::int64_t lines() const { return lines_; }
    // False once a write to the stream failed.
    bool good() const { return out_->good(); }

private:
    using Line = nlohmann::ordered_json;
    Line Begin(const char* event) const;
    void Write(const Line& line);
    static std::string Nick(const Player& fighter);

    std::ostream* out_;
    std::int64_t lines_ = 0;
    std::unordered_map<const Player*, Cause> lastCause_;  // what last hurt each fighter
};

}  // namespace vd
