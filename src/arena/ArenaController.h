#pragma once
// Runs one match in one arena scene, from the "ArenaManager" object: owns the pool of fighter
// bodies, places the player's fighter and the bots on the spawn points, keeps bots coming every
// half second while the pool has room, takes the news of every death, decides when a league
// round is over and hands the end of the match to the flow layer through its three callbacks.
//
// The scene wiring fills the editor-set fields (spawns, zoning, bonusIsland,
// zoningBotController) while the object is still inactive, then activates it: Awake is the
// scene load. Rhythms: Awake builds the pool and places the first fighters, Start stamps the
// start time, Update runs the per-frame end-of-round check.

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "core/EnumHelper.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Sequence.h"
#include "progression/ArenaSetting.h"
#include "progression/LeagueStatus.h"

namespace vd {

class BonusIsland;
class GameController;
struct CharacterData;
class GameObject;
class Player;
class PlayerInfo;
class Rune;
struct WeaponData;
class Zoning;

class ArenaController : public Component {
public:
    enum class Mode : std::int32_t { DeathMatch = 0, League = 1 };

    static constexpr int kPaletteSize = 8;               // fighter colours
    static constexpr std::int32_t kMaxFighters = 16;     // fighters present at once, at most
    static constexpr std::int32_t kLeagueReserved = 5;   // league pool = players - this (capped at kMaxFighters)
    static constexpr float kBotSpawnInterval = 0.5f;     // seconds between two bot placement tries
    static constexpr float kCompletionDelay = 2.0f;      // seconds from a death or round end to its follow-up

    // ---- editor-set ----
    std::array<glm::vec4, kPaletteSize> colors;  // RGBA 0..1, the palette fighters draw their colour from
    Ref<GameObject> spawns;                      // the spawn group; only its children's positions are used
    Ref<vd::BonusIsland> bonusIsland;            // the bonus stage; may be empty
    Ref<vd::Zoning> zoning;                      // the safe zone; empty where the arena has none in play
    std::string zoningBotController;             // template of the zone-border sensor given to league bots

    // The current match mode, process-wide; set before the arena scene loads.
    static Mode mode;

    // ---- state other parts read ----
    std::int64_t StartTime = 0;             // match start, Unix seconds (stamped at the first frame)
    bool ActiveZoning = false;              // the safe zone shrinks; never set in death match
    std::vector<Ref<vd::Player>> Players;   // fighters in play (alive), in order of entry
    std::vector<Ref<vd::Rune>> Runes;       // runes lying in the arena, in order of appearance
    Ref<vd::Player> Player;                 // the player's own fighter
    bool Revived = false;                   // the player has been revived in this match
    std::function<void()> ReviveAction;            // flow layer: offer the revive; skipped when unset
    std::function<void()> StageIndicationAction;   // flow layer: show the bonus-stage indicators
    std::function<void(bool win)> ResultAction;    // flow layer: show the result screen

    // ---- internal state (public for the flow layer, tools and tests) ----
    std::deque<Ref<vd::Player>> playersPool;  // idle fighter bodies, first in first out
    std::int32_t characterValue = 0;          // the player's character upgrade level; death match only, >= 0
    std::int32_t weaponValue = 0;             // the player's weapon upgrade level; death match only, >= 0
    std::int32_t playersSpawned = 0;          // fighters placed so far, the player included
    std::int32_t killedPlayers = 0;           // deaths so far, the player's included, less revives
    std::int32_t playersLimit = 0;            // pool size: the most fighters present at once, 0..kMaxFighters
    ArenaSetting arenaSetting;                // the arena's league tuning; league only
    bool stop = false;                        // the match is stopped; bot generation ends
    // The name begins with the Cyrillic letter es (U+0441), not the Latin c: type it by copying.
    bool сompletionIsTriggered = false;       // a death or end-of-round sequence runs; the check is suspended

    ArenaController();
    ~ArenaController() override;

    void Awake() override;
    void Start() override;
    void Update() override;

    // ---- operations other parts call ----
    // A death; `who` is the killer or null (zone damage), `whom` the fallen fighter.
    void PlayerKilled(vd::Player* who, vd::Player* whom);
    // The player accepted the revive.
    void Revive();
    // Lets the per-frame check run again (the flow layer calls it right after Revive).
    void ResetCompletionTrigger();
    // End of a fallen bot's disappearance: its body goes back to the pool (never the player's).
    void BackToPool(vd::Player* player);
    // Places a copy of a rune template under this object at `position`; null for an unknown template.
    GameObject* RuneAppear(const std::string& runeTemplate, const glm::vec3& position);
    // A rune object went away (taken, replaced or cleared).
    void RunePickedUp(vd::Rune& rune);
    // The result screen opened: bot generation ends and the living bots are removed.
    void Stop();

    // ---- read-only properties ----
    // League: the arena's fighters minus the fallen (unplaced ones count); death match: playersLimit.
    std::int32_t AlivePlayersCount() const;
    // Only one fighter left and it is the player's (league only).
    bool RoundIsOver() const;
    vd::Zoning* Zoning() const;
    vd::BonusIsland* BonusIsland() const;

    // ---- rules, public for tests ----
    // A palette entry at a random index 0..7.
    glm::vec4 RandomColor() const;
    // The main camera sees the point: viewport 0 < x < 1, 0 < y < 1 and z > 0, all strict.
    // False when there is no main camera.
    static bool IsSpawnOnScreen(const glm::vec3& point);
    // The pool size for a league arena of `players` fighters (0 or less: no pool).
    static std::int32_t LeagueLimit(std::int32_t players);
    // Death-match bot record: equipment levels from the player's levels and kills, fighter level
    // max(1, playerLevel - 1) + playerKills / 5. Writes the two `lvl` fields it uses.
    static std::shared_ptr<PlayerInfo> DeathMatchBot(CharacterData& character, WeaponData& weapon,
                                                     std::int32_t characterValue, std::int32_t weaponValue,
                                                     std::int32_t playerKills, std::int32_t playerLevel);
    // League bot record: equipPoints split half (rounded down) to the character, the rest to the
    // weapon; fighter level max(playerLevel, startLevel).
    static std::shared_ptr<PlayerInfo> LeagueBot(CharacterData& character, WeaponData& weapon,
                                                 const ArenaSetting& setting, std::int32_t playerLevel);

    // Number of spawn points (children of `spawns`).
    int SpawnCount() const;
    // World position of spawn point `index` (the origin for a missing one).
    glm::vec3 SpawnPosition(int index) const;

private:
    void FillPool();
    int InstantiatePlayer();
    void InstantiateBot(const std::string& nick, int spawnIndex);
    vd::Player* Dequeue();
    void Equip(vd::Player& fighter, const std::string& characterName, const std::string& weaponName);
    void AddToPlay(vd::Player& fighter, int spawnIndex);
    std::vector<std::string> PlayingNicknames() const;
    Sequence BotGeneration();
    Sequence ReviveSequence();
    Sequence WinSequence();
    Sequence TeleportSequence();
    // True when the player's fighter is alive at the end of a win or teleport wait; otherwise
    // starts the revive sequence instead.
    bool WinnerStillStanding();
    // The flow layer on the object tagged "GameController", or null.
    GameController* Flow();

    Ref<GameController> flow_;  // found on the first death
    std::optional<LeagueStatus> roundStatus_;  // what NextStage() answered when the round was won
};

template <>
struct EnumTable<ArenaController::Mode> {
    using T = ArenaController::Mode;
    static constexpr EnumEntry<T> entries[] = {
        {T::DeathMatch, "DeathMatch", ""},
        {T::League, "League", ""},
    };
};

}  // namespace vd
