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
//   revive       nick, accepted (the revive offer ended: taken or not)
//   result       win, coins, xp (what the result screen paid, before any doubling)
//   extra_reward coins, xp (a watched advert paid the match again)
//   rank_up      rank (1-based)
//   scene_load   name (the scene the match flow loads next)
//   zone_activate scale (the safe zone starts to shrink)
//   zone_scale   scale (once a second while it shrinks), to 1/10000
//   teleport     nick, position (the player lands on the bonus stage)
//   vendor_offer type ("perk" or "heal"), outcome ("watched", "not_watched" or "declined")
//   portal       nick (the player steps into the portal)
//   analytics    name, params (in the order reported)
//   sound        clip, position (a clip or music track that plays; position null for the
//                menus' sounds and music)
//
// Positions are [x, y, z] in world units to the centimetre. The same match gives the same lines.

#include <cstdint>
#include <optional>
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
    void Revive(const Player& fighter, bool accepted) override;
    void Result(bool win, std::int32_t coins, std::int32_t xp) override;
    void ExtraReward(std::int32_t coins, std::int32_t xp) override;
    void RankUp(std::int32_t rankNumber) override;
    void SceneLoad(std::string_view scene) override;
    void ZoneActivate(float scale) override;
    void ZoneScale(float scale) override;
    void Teleport(const Player& fighter, const glm::vec3& position) override;
    void VendorOffer(std::string_view type, std::string_view outcome) override;
    void Portal(const Player& fighter) override;
    // An analytics event as the game reported it.
    void AnalyticsReported(const AnalyticsEvent& event);
    // A clip (or music track) the game played, at its world position when it has one.
    void SoundPlayed(std::string_view clip, const std::optional<glm::vec3>& position);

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
