/*
 * Places fighters from a pool of reusable bodies, counts deaths and steers the round to its end.
 * Awake sets the limits, fills the pool and places the player before the bots, because bot levels
 * derive from the player's record. BotGeneration then reuses bodies that BackToPool returns, while
 * PlayerKilled trims Players and raises killedPlayers, from which AlivePlayersCount and
 * RoundIsOver are worked out. Update starts a delayed follow-up sequence for a won round or a dead
 * player, and a completion flag holds further checks back until ResetCompletionTrigger. The win
 * and teleport sequences check the player again after their wait, since the winner may have died
 * meanwhile.
 */
#include "arena/ArenaController.h"

#include <algorithm>

#include "arena/BonusIsland.h"
#include "arena/BotController.h"
#include "arena/BotSettings.h"
#include "arena/Character.h"
#include "arena/GameController.h"
#include "arena/MatchTrace.h"
#include "arena/Player.h"
#include "arena/PlayerInfo.h"
#include "arena/Zoning.h"
#include "arena/ZoningBotController.h"
#include "combat/CharacterData.h"
#include "combat/Rune.h"
#include "combat/WeaponData.h"
#include "content/ResourceManager.h"
#include "core/Clock.h"
#include "core/Format.h"
#include "core/Log.h"
#include "core/Random.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Templates.h"
#include "engine/World.h"
#include "frontend/CharacterSounds.h"
#include "progression/ArmoryManager.h"
#include "progression/LeagueManager.h"
#include "progression/LeagueSettings.h"
#include "progression/LeagueStatus.h"
#include "progression/Nicknames.h"
#include "progression/Preferences.h"

namespace vd {

namespace {

constexpr float kByte = 255.0f;
// Maps 0..255 channels to 0..1 with full opacity: (231, 163, 0) becomes about (0.906, 0.639, 0,
// 1).
constexpr glm::vec4 Rgb(int r, int g, int b) {
    return {static_cast<float>(r) / kByte, static_cast<float>(g) / kByte, static_cast<float>(b) / kByte, 1.0f};
}

// The fighters' colours, in palette order.
constexpr std::array<glm::vec4, ArenaController::kPaletteSize> kPalette = {
    Rgb(202, 30, 31), Rgb(231, 163, 0), Rgb(219, 84, 183), Rgb(17, 117, 236),
    Rgb(23, 212, 38), Rgb(156, 20, 221), Rgb(23, 212, 183), Rgb(171, 89, 44),
};

// Reads the static mode at each call instead of caching it, so changing the mode during a match
// would switch the rules midway.
bool IsLeague() { return ArenaController::mode == ArenaController::Mode::League; }

}  // namespace

ArenaController::Mode ArenaController::mode = ArenaController::Mode::DeathMatch;

ArenaController::ArenaController() : colors(kPalette) {}
ArenaController::~ArenaController() = default;

// ---------------------------------------------------------------- scene load

void ArenaController::Awake() {
    playersSpawned = 0;
    killedPlayers = 0;
    bool fillPool = true;
    if (IsLeague()) {
        // The setting has to be read before the limit, which is computed from its fighter count.
        arenaSetting = LeagueSettings::Current();
        playersLimit = LeagueLimit(arenaSetting.players);
        fillPool = playersLimit > 0;
    } else {
        playersLimit = kMaxFighters;
    }
    Revived = false;
    if (SpawnCount() == 0) {
        // nowhere to stand: nobody is placed (the arena's content is broken)
        Log::Error("arena", "the arena has no spawn points; no fighter is placed");
        // Leaving here also skips the pool and the bot sequence, so the random spawn picks further
        // on can rely on at least one point.
        return;
    }
    if (SpawnCount() < playersLimit) {
        // Too few points is no reason to stop: the loop below ends at the last point and the
        // remaining bodies wait in the pool for BotGeneration.
        Log::Warn("arena", Format("the spawn group holds {0} points, the match needs {1}", SpawnCount(), playersLimit));
    }
    if (fillPool) FillPool();

    // Keeps the player's spawn index so that the bot loop can skip it. It is -1 when the pool is
    // empty, and then that loop places nobody.
    const int h = InstantiatePlayer();
    const std::vector<std::string> nicks = Nicknames::Generate(playersLimit);
    for (int i = 0; !playersPool.empty() && i < SpawnCount() && i < static_cast<int>(nicks.size()); ++i) {
        if (i == h) continue;
        // The index selects both nickname and spawn point. With 16 bodies and 16 points the player
        // takes one and the other 15 go to bots, leaving the nickname at the player's index
        // unused.
        InstantiateBot(nicks[static_cast<size_t>(i)], i);
    }
    StartSequence(BotGeneration());
}

void ArenaController::Start() { StartTime = Clock::UnixSeconds(); }

// Creates up to playersLimit bodies under this object. The first failure ends the filling but
// keeps the bodies already made, so the pool can be smaller than the limit.
void ArenaController::FillPool() {
    const ResourceManager* registry = ResourceManager::Instance();
    // Without a registry, or when it names no fighter template, the built-in template name is
    // used.
    const std::string fighterTemplate =
        registry && !registry->GetCharacters().empty() ? registry->GetCharacters() : ResourceManager::kFighterTemplate;
    for (std::int32_t i = 0; i < playersLimit; ++i) {
        GameObject* body = Templates::Instantiate(fighterTemplate, &transform());
        vd::Player* fighter = body ? body->GetComponent<vd::Player>() : nullptr;
        if (!fighter) {
            Log::Error("arena", Format("the fighter template \"{0}\" makes no fighter; the pool stays at {1}",
                                       fighterTemplate, static_cast<int>(playersPool.size())));
            return;
        }
        playersPool.emplace_back(fighter);
    }
}

// Hands out the body that has waited longest and drops references that have gone empty on the way.
// Null means the pool is exhausted, so each caller has to test for it.
vd::Player* ArenaController::Dequeue() {
    while (!playersPool.empty()) {
        vd::Player* fighter = playersPool.front().get();
        playersPool.pop_front();
        if (fighter) return fighter;
    }
    return nullptr;
}

void ArenaController::Equip(vd::Player& fighter, const std::string& characterName, const std::string& weaponName) {
    vd::Character* body = fighter.character.get();
    // The fighter's own reference may not be set yet, so its children are searched before giving
    // up.
    if (!body) body = fighter.gameObject().GetComponentInChildren<vd::Character>(true);
    if (!body) return;
    body->SetActiveModel(characterName);
    const ResourceManager* registry = ResourceManager::Instance();
    std::optional<std::string> weaponTemplate = registry ? registry->GetWeapon(weaponName) : std::nullopt;
    // A weapon the registry does not know still gets a template name, built from the common prefix
    // and the weapon's name.
    if (!weaponTemplate) weaponTemplate = std::string(ResourceManager::kWeaponTemplatePrefix) + weaponName;
    body->SetWeapon(*weaponTemplate);
}

// Counts placements, not distinct bodies: a bot returning from the pool adds one again.
// BotGeneration depends on that when it compares the total with the arena's fighter count.
void ArenaController::AddToPlay(vd::Player& fighter, int spawnIndex) {
    Players.emplace_back(&fighter);
    ++playersSpawned;
    (void)spawnIndex;
}

// ---------------------------------------------------------------- placing

int ArenaController::InstantiatePlayer() {
    // The upper bound is exclusive, so the result is a valid child index as long as there is at
    // least one spawn point.
    const int h = Random::Engine().Range(0, SpawnCount());
    vd::Player* fighter = Dequeue();
    if (!fighter) return -1;

    Preferences& prefs = Preferences::Instance();
    const std::string characterName = prefs.GetCharacter();
    const std::string weaponName = prefs.GetWeapon();
    Equip(*fighter, characterName, weaponName);

    LeagueManager& league = LeagueManager::Instance();
    std::shared_ptr<PlayerInfo> info;
    std::int32_t characterLvl = 0;
    std::int32_t weaponLvl = 0;
    if (IsLeague() && league.GetPlayerInfo()) {
        // from the second arena of a zone on the record carries over; only the spawn is new
        info = league.GetPlayerInfo();
        info->spawn = SpawnPosition(h);
    } else {
        ArmoryManager& armory = ArmoryManager::Instance();
        const CharacterData* owned = armory.GetCharacterData(characterName);
        const WeaponData* ownedWeapon = armory.GetWeaponData(weaponName);
        // A saved choice that the armory has no record for falls back to the armory's selected
        // item.
        const CharacterData& c = owned ? *owned : armory.SelectedCharacter();
        const WeaponData& w = ownedWeapon ? *ownedWeapon : armory.SelectedWeapon();
        // Kept in members because DeathMatchBot rolls the levels of every later bot against them.
        characterValue = c.lvl;
        weaponValue = w.lvl;
        info = std::make_shared<PlayerInfo>(1, c, w);
        info->nick = prefs.GetNick();
        info->color = RandomColor();
        info->spawn = SpawnPosition(h);
        info->tag = vd::Player::kPlayerTag;
        // The manager shares this record, which lets the next league arena pick it up in the
        // branch above.
        league.SetPlayerInfo(info);
    }
    characterLvl = characterValue;
    weaponLvl = weaponValue;

    if (fighter->sounds) fighter->sounds->SetupSource(true);
    // Has to be set before any bot is placed, since InstantiateBot reads the player's level and
    // kills through it.
    Player = fighter;
    if (IsLeague()) {
        // Only the player's fighter takes the league modifiers; bots are initialised with 1 for
        // all three.
        fighter->Init(info, arenaSetting.damageMod, arenaSetting.abilityDamageMod, arenaSetting.stunMod);
    } else {
        fighter->Init(info, 1.0f, 1.0f, 1.0f);
    }
    AddToPlay(*fighter, h);
    if (MatchTrace* trace = MatchTrace::Installed()) {
        trace->Spawn(*fighter, h, characterName, characterLvl, weaponName, weaponLvl);
    }
    return h;
}

void ArenaController::InstantiateBot(const std::string& nick, int spawnIndex) {
    vd::Player* fighter = Dequeue();
    if (!fighter) return;

    // If no player was placed, bots are built as if against a level 1 player without kills.
    const PlayerInfo* playerInfo = Player ? Player->Info.get() : nullptr;
    const std::int32_t playerLevel = playerInfo ? playerInfo->Level : 1;
    const std::int32_t playerKills = playerInfo ? playerInfo->Kills : 0;
    std::shared_ptr<PlayerInfo> info;
    // the bot's own copies of built-in records: the levels written on them are this bot's
    CharacterData c;
    WeaponData w;
    if (IsLeague()) {
        c = ArmoryManager::GetCharacterDataByQuality(arenaSetting.minQuality, arenaSetting.maxQuality);
        w = ArmoryManager::GetWeaponDataByQuality(arenaSetting.minQuality, arenaSetting.maxQuality);
        // Both builders write the levels into c and w, so the trace at the end reports the values
        // this bot really got.
        info = LeagueBot(c, w, arenaSetting, playerLevel);
    } else {
        c = ArmoryManager::GetCharacterDataByQuality(ArmoryManager::GetMinCharacterQuality());
        w = ArmoryManager::GetWeaponDataByQuality(ArmoryManager::GetMinWeaponQuality());
        info = DeathMatchBot(c, w, characterValue, weaponValue, playerKills, playerLevel);
    }
    info->nick = nick;
    info->spawn = SpawnPosition(spawnIndex);
    info->color = RandomColor();
    info->tag = vd::Player::kBotTag;

    Equip(*fighter, c.name, w.name);
    if (fighter->sounds) fighter->sounds->SetupSource(false);
    fighter->Init(info, 1.0f, 1.0f, 1.0f);

    if (BotController* bot = fighter->GetComponent<BotController>()) {
        // A reused body already has its controller and is only initialised again; adding the
        // component each time would stack controllers on one body.
        bot->Init();  // a pooled bot coming back keeps its aim and its planned abilities
    } else {
        fighter->gameObject().AddComponent<BotController>();
    }
    // One zone-border sensor per body: a pooled bot coming back already carries its own.
    if (IsLeague() && !zoningBotController.empty() && !fighter->gameObject().GetComponentInChildren<ZoningBotController>(true)) {
        Templates::Instantiate(zoningBotController, &fighter->transform());
    }
    AddToPlay(*fighter, spawnIndex);
    if (MatchTrace* trace = MatchTrace::Installed()) trace->Spawn(*fighter, spawnIndex, c.name, c.lvl, w.name, w.lvl);
}

std::shared_ptr<PlayerInfo> ArenaController::DeathMatchBot(CharacterData& character, WeaponData& weapon,
                                                           std::int32_t characterValueOfPlayer,
                                                           std::int32_t weaponValueOfPlayer, std::int32_t playerKills,
                                                           std::int32_t playerLevel) {
    Random& random = Random::Engine();
    const std::int32_t equipBonus = playerKills / BotSettings::EquipImprovementBaseOnKills;
    // The roll excludes the player's own level: with a level 3 character it gives 0, 1 or 2, and
    // the bonus from kills is added on top.
    character.lvl = random.Range(0, characterValueOfPlayer) + equipBonus;
    weapon.lvl = equipBonus + random.Range(0, weaponValueOfPlayer);
    // For a level 4 player with 12 kills this is max(1, 3) + 12 / 5 = 3 + 2 = 5, as the division
    // drops the remainder.
    const std::int32_t level = std::max(1, playerLevel - 1) + playerKills / BotSettings::LevelImprovementBaseOnKills;
    return std::make_shared<PlayerInfo>(level, character, weapon);
}

std::shared_ptr<PlayerInfo> ArenaController::LeagueBot(CharacterData& character, WeaponData& weapon,
                                                       const ArenaSetting& setting, std::int32_t playerLevel) {
    character.lvl = setting.equipPoints / 2;
    // Taking the remainder instead of a second half keeps the sum exact: 7 points split into 3 for
    // the character and 4 for the weapon.
    weapon.lvl = setting.equipPoints - setting.equipPoints / 2;
    if (const auto extra = setting.weaponPoints.find(weapon.name); extra != setting.weaponPoints.end()) {
        // The extra points may be negative, so the level is held at zero: 4 with an extra of -6
        // gives 0. They come after the split and do not affect the other item.
        weapon.lvl = std::max<std::int32_t>(0, weapon.lvl + extra->second);
    }
    if (const auto extra = setting.characterPoints.find(character.name); extra != setting.characterPoints.end()) {
        character.lvl = std::max<std::int32_t>(0, character.lvl + extra->second);
    }
    return std::make_shared<PlayerInfo>(std::max(playerLevel, setting.startLevel), character, weapon);
}

std::int32_t ArenaController::LeagueLimit(std::int32_t players) {
    // An arena of 30 gives min(16, 25) = 16 and one of 20 gives 15. Five or fewer fighters give
    // zero or less, for which Awake fills no pool.
    return std::min(kMaxFighters, players - kLeagueReserved);
}

// ---------------------------------------------------------------- bots joining

Sequence ArenaController::BotGeneration() {
    // Read once for the whole match, so the spawn group must keep its children while this sequence
    // runs.
    const int count = SpawnCount();
    while (!stop) {
        co_await Wait(kBotSpawnInterval);
        // Stop may have been called during the wait, so the flag is tested again before anyone is
        // placed.
        if (stop) co_return;
        // An empty pool does not end the sequence; a body returned by BackToPool can be used at a
        // later tick.
        if (playersPool.empty()) continue;
        const int index = Random::Engine().Range(0, count);
        // a bot never appears where the player can see it; the tick is simply lost
        if (IsSpawnOnScreen(SpawnPosition(index))) continue;
        InstantiateBot(Nicknames::Generate(PlayingNicknames()), index);
        // In a 20-fighter league arena with a full pool of 15, this is reached once five more bots
        // have been placed from returned bodies. In death match only the stop flag ends the loop.
        if (IsLeague() && playersSpawned >= arenaSetting.players) {
            // every fighter of the arena is in: the safe zone takes over from here
            if (vd::Zoning* zone = Zoning()) zone->Activate();
            ActiveZoning = true;
            co_return;
        }
    }
}

// Lists the fighters still in Players; PlayerKilled removes the fallen, so their nicknames no
// longer count as taken.
std::vector<std::string> ArenaController::PlayingNicknames() const {
    std::vector<std::string> nicks;
    nicks.reserve(Players.size());
    for (const Ref<vd::Player>& fighter : Players) {
        if (fighter && fighter->Info) nicks.push_back(fighter->Info->nick);
    }
    return nicks;
}

bool ArenaController::IsSpawnOnScreen(const glm::vec3& point) {
    const Camera* camera = Camera::main();
    // Without a camera nothing counts as visible, so bots can still be placed.
    if (!camera) return false;
    const glm::vec3 v = camera->WorldToViewportPoint(point);
    // The depth test is needed because a point behind the camera can also project to x and y
    // between 0 and 1.
    return v.x > 0.0f && v.x < 1.0f && v.y > 0.0f && v.y < 1.0f && v.z > 0.0f;
}

int ArenaController::SpawnCount() const {
    const GameObject* group = spawns.get();
    return group ? group->transform().childCount() : 0;
}

glm::vec3 ArenaController::SpawnPosition(int index) const {
    const GameObject* group = spawns.get();
    const Transform* point = group ? group->transform().GetChild(index) : nullptr;
    return point ? point->position() : glm::vec3(0.0f);
}

glm::vec4 ArenaController::RandomColor() const {
    // Each draw is independent, so fighters can share a colour; with 16 fighters and 8 entries
    // some must.
    return colors[static_cast<size_t>(Random::Engine().Range(0, kPaletteSize))];
}

// ---------------------------------------------------------------- deaths and the round

void ArenaController::PlayerKilled(vd::Player* who, vd::Player* whom) {
    if (MatchTrace* trace = MatchTrace::Installed(); trace && whom) trace->Kill(who, *whom);
    if (who && who->Info) {
        if (GameController* flow = Flow(); flow && whom && whom->Info) {
            flow->ShowKill(*who->Info, *whom->Info);
            // the streak text is chosen by the kills before this one
            if (who->gameObject().CompareTag(vd::Player::kPlayerTag)) flow->ShowStreak(*who->Info);
        }
        // Zero means Start has not stamped the time yet; subtracting it would record the whole
        // Unix time as the kill time.
        if (StartTime > 0) who->Info->NoteKillTime(Clock::UnixSeconds() - StartTime);
        if (who->Info->AddKill()) {
            who->LevelUp();
            if (MatchTrace* trace = MatchTrace::Installed()) trace->LevelUp(*who);
        }
    }
    // Clears out references that have gone empty along with the fallen fighter.
    std::erase_if(Players, [whom](const Ref<vd::Player>& p) { return !p || p.get() == whom; });
    ++killedPlayers;
}

GameController* ArenaController::Flow() {
    // A failed search is not remembered, so each call tries again until the tagged object is
    // found. The search also repeats if the cached reference goes empty.
    if (!flow_) {
        if (GameObject* host = world().FindWithTag(GameController::kTag)) flow_ = host->GetComponent<GameController>();
    }
    return flow_.get();
}

void ArenaController::Update() {
    if (сompletionIsTriggered) return;
    if (RoundIsOver()) {
        // The league moves on once per round, even if the round has to be won a second time
        // after a revive (the winner fell during the wait).
        if (!roundStatus_) roundStatus_ = LeagueManager::Instance().NextStage();
        if (Player) Player->Dance();
        if (vd::Zoning* zone = Zoning()) zone->Stop();
        ActiveZoning = false;
        // NextArena leads to the bonus island; any other answer goes to the result screen.
        StartSequence(*roundStatus_ != LeagueStatus::NextArena ? WinSequence() : TeleportSequence());
    } else if (Player && Player->IsDead) {
        StartSequence(ReviveSequence());
    }
}

Sequence ArenaController::ReviveSequence() {
    // Raised before the wait so that Update starts no second sequence meanwhile. Nothing here
    // lowers it again; that is left to ResetCompletionTrigger.
    сompletionIsTriggered = true;
    co_await Wait(kCompletionDelay);
    if (ReviveAction) ReviveAction();
}

bool ArenaController::WinnerStillStanding() {
    if (Player && !Player->IsDead) return true;
    // The winner fell during the wait: the revive offer comes first, as for any death.
    StartSequence(ReviveSequence());
    return false;
}

Sequence ArenaController::WinSequence() {
    сompletionIsTriggered = true;
    co_await Wait(kCompletionDelay);
    // If the winner has fallen, the revive sequence is already started, so this one must end
    // without reporting a win.
    if (!WinnerStillStanding()) co_return;
    if (ResultAction) ResultAction(true);
}

Sequence ArenaController::TeleportSequence() {
    сompletionIsTriggered = true;
    co_await Wait(kCompletionDelay);
    if (!WinnerStillStanding()) co_return;
    if (vd::Zoning* zone = Zoning()) zone->Hide();
    // The island is optional: without one the player stays put, and the stage callback still runs.
    if (vd::BonusIsland* island = BonusIsland(); island && Player) island->Teleport(*Player);
    if (StageIndicationAction) StageIndicationAction();
}

void ArenaController::Revive() {
    vd::Player* fighter = Player.get();
    if (!fighter) return;
    Revived = true;
    fighter->Revive();
    // PlayerKilled took the player off the list, so the fighter is normally appended again; the
    // search prevents a double entry.
    if (std::find(Players.begin(), Players.end(), Player) == Players.end()) Players.push_back(Player);
    // Undoes the count of the player's own death. In a league arena of 20 with all others fallen,
    // it goes from 20 back to 19, one fighter is left, and Update can find the round won again.
    --killedPlayers;
}

// Call it only after Revive: while the player still counts as dead, the next Update would start
// another revive sequence.
void ArenaController::ResetCompletionTrigger() { сompletionIsTriggered = false; }

// Hand a body over once per fall, because an entry queued twice would be dealt out as two
// fighters. Null and the player's body are ignored.
void ArenaController::BackToPool(vd::Player* player) {
    if (!player || player->gameObject().CompareTag(vd::Player::kPlayerTag)) return;
    playersPool.emplace_back(player);
}

GameObject* ArenaController::RuneAppear(const std::string& runeTemplate, const glm::vec3& position) {
    GameObject* copy = Templates::Instantiate(runeTemplate, position, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), &transform());
    if (!copy) return nullptr;
    vd::Rune* rune = copy->GetComponent<vd::Rune>();
    // A copy without a rune component is still placed and returned, but it is neither listed in
    // Runes nor traced.
    if (!rune) return copy;
    // The callback holds a checked reference instead of a bare pointer, so a rune that outlives
    // this controller does nothing when picked up.
    rune->pickUp = [self = Ref<ArenaController>(this)](vd::Rune& r) {
        if (self) self->RunePickedUp(r);
    };
    Runes.emplace_back(rune);
    if (MatchTrace* trace = MatchTrace::Installed()) trace->RuneSpawn(*rune, position);
    return copy;
}

void ArenaController::RunePickedUp(vd::Rune& rune) {
    std::erase_if(Runes, [&rune](const Ref<vd::Rune>& r) { return !r || r.get() == &rune; });
}

void ArenaController::Stop() {
    // A waiting BotGeneration sees this flag when it wakes and ends without placing another bot.
    stop = true;
    // Walks over a copy, so the loop stays valid even if removing a bot changes Players. The bot
    // controller tells bots apart, and a fighter without one is left standing.
    for (const Ref<vd::Player>& fighter : std::vector<Ref<vd::Player>>(Players)) {
        if (fighter && fighter->GetComponent<BotController>()) world().Destroy(&fighter->gameObject());
    }
}

std::int32_t ArenaController::AlivePlayersCount() const {
    // With 20 league fighters, 15 placed and 3 fallen, this gives 17, so the round cannot end
    // while bots are still to come.
    return IsLeague() ? arenaSetting.players - killedPlayers : playersLimit;
}

bool ArenaController::RoundIsOver() const {
    return AlivePlayersCount() <= 1 && Player && !Player->IsDead;
}

vd::Zoning* ArenaController::Zoning() const { return zoning.get(); }
vd::BonusIsland* ArenaController::BonusIsland() const { return bonusIsland.get(); }

}  // namespace vd
