/*
 * Runs one fighter's life in the arena, from its record's set-up to its death, its return to the
 * pool or its revival. Init must supply the PlayerInfo first: without it the rhythms, damage and
 * healing do nothing. Update works out stun, speeds and the zone flag, and LateUpdate then spends
 * them on regeneration, bleeding and zone damage. A blow travels from UseAttack through the
 * animator's "Hit" event to DealDamage and the victim's TakeDamage, which ends in Die or a push.
 * Abilities wait in abilityQueue between UseAbility and the "CastAbility" event.
 */
#include "arena/Player.h"

#include <algorithm>

#include "arena/ArenaController.h"
#include "arena/Character.h"
#include "arena/MatchTrace.h"
#include "arena/PlayerInfo.h"
#include "arena/PlayerUi.h"
#include "arena/Zoning.h"
#include "combat/AbilitiesImpact.h"
#include "combat/Ability.h"
#include "combat/Chest.h"
#include "combat/ReusableFx.h"
#include "content/FighterBody.h"
#include "content/ResourceManager.h"
#include "core/Numbers.h"
#include "core/Random.h"
#include "engine/Camera.h"
#include "engine/DebugShape.h"
#include "engine/GameObject.h"
#include "engine/Layers.h"
#include "engine/Templates.h"
#include "engine/Time.h"
#include "engine/animation/AnimationEvent.h"
#include "engine/animation/Animator.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "frontend/CharacterSounds.h"
#include "frontend/VibrationHandler.h"


namespace vd {

// Animator parameters are addressed by hash, so Update does not pass strings every frame. The
// names have to match the parameters of the fighter's animator.
const int Player::MoveSpeedMultiplyer = Animator::StringToHash("MoveSpeed");
const int Player::AttackSpeedMultiplyer = Animator::StringToHash("AttackSpeed");
const int Player::IsRun = Animator::StringToHash("IsRun");
const int Player::IsStun = Animator::StringToHash("IsStun");
const int Player::Attack = Animator::StringToHash("Attack");
const int Player::DanceTrigger = Animator::StringToHash("Dance");
const int Player::Death = Animator::StringToHash("Death");

namespace {

// Function names OnAnimationEvent compares with. Renaming one here without the animation clips
// silently stops that action.
constexpr std::string_view kHitEvent = "Hit";
constexpr std::string_view kResetHitEvent = "ResetHit";
constexpr std::string_view kStepEvent = "Step";
constexpr std::string_view kCastAbilityEvent = "CastAbility";
constexpr size_t kBlowResultsReserve = 32;  // colliders one blow may reach without the buffer growing

// Plays an effect that may not be assigned on this fighter; an empty reference is simply skipped.
void Show(const Ref<ReusableFx>& fx) {
    if (fx) fx->Activate();
}

}  // namespace

Player::Player() { Abilities.reserve(kMaxAbilities); }

Player::~Player() = default;

// Caches the neighbouring components. A fighter may lack some of them, which is why later uses
// test for null.
void Player::Awake() {
    character = GetComponent<vd::Character>();
    abilitiesImpact = GetComponent<vd::AbilitiesImpact>();
    playerUi = GetComponent<vd::PlayerUi>();
    Agent = GetComponent<NavMeshAgent>();
    body_ = GetComponent<Rigidbody>();
    bodyCollider_ = GetComponent<CapsuleCollider>();
    if (!sounds) sounds = GetComponent<CharacterSounds>();
    // The agent stays off until Init has put the fighter on its spawn point.
    if (Agent) Agent->enabled = false;
    if (Animator* anim = animator()) {
        // Blows, footsteps and casts are released only through this sink; UseAttack and UseAbility
        // merely start the animation.
        anim->SetEventSink([this](const AnimationEvent& event) { OnAnimationEvent(event); });
    }
    blowResults_.reserve(kBlowResultsReserve);
    FindArenaController();
}

// The controller is looked for on the direct parent and kept once found. Init and Die call this
// again, so a fighter given its parent after Awake still finds it.
void Player::FindArenaController() {
    if (arenaController) return;
    if (Transform* parent = transform().parent()) arenaController = parent->gameObject().GetComponent<ArenaController>();
}

// Prefers the character's animator and falls back to one on the fighter itself. It is looked up on
// each call, so callers must be ready for null and need not care if the character's animator
// changes.
Animator* Player::animator() const {
    if (character && character->animator()) return character->animator();
    return GetComponent<Animator>();
}

// Decided by the tag, which Init copies from the record, so the answer is reliable only after
// Init.
bool Player::IsHumanPlayer() const { return gameObject().CompareTag(kPlayerTag); }

bool Player::IsStunned() const { return abilitiesImpact && abilitiesImpact->Stun != 0.0f; }

// The rune's effect doubles as its timer: the boost lasts as long as the effect is shown, and a
// fighter with no such effect assigned never has the boost.
bool Player::HasDamageRune() const { return damageRune && damageRune->IsShown(); }

bool Player::HasHasteRune() const { return hasteRune && hasteRune->IsShown(); }

// A positive radius in the record wins; zero, or no record yet, falls back to the shipped body's
// reach.
float Player::BlowReach() const {
    const float recordReach = Info ? Info->Stats().AttackRadius : 0.0f;
    return recordReach > 0.0f ? recordReach : FighterBody::Shipped().blowReach;
}

// Record speed times the ability factor, then times the haste factor: speed 5 under a 0.8 slow
// gives 4 before haste. Update applies the limits, so this value is unclamped.
float Player::EffectiveMoveSpeed() const {
    if (!Info) return 0.0f;
    const float factor = abilitiesImpact ? abilitiesImpact->MoveSpeedValue : 1.0f;
    float s = Info->MoveSpeed * factor;
    if (HasHasteRune()) s *= kHasteSpeedFactor;
    return s;
}

// ---------------------------------------------------------------- set-up

void Player::Init(std::shared_ptr<PlayerInfo> info, float dmgModValue, float admgModValue, float stunModValue) {
    // These factors belong to the receiving side: TakeDamage scales incoming blows by dmgMod and
    // incoming abilities by admgMod.
    dmgMod = dmgModValue;
    admgMod = admgModValue;
    stunMod = stunModValue;
    Info = std::move(info);
    if (!Info) return;
    FindArenaController();

    // A body back from the pool starts its new life without the old life's bleeding and
    // abilities: the new record's keys (and the template's extra abilities) are all it holds.
    StopBleeding();
    // Must come before the new abilities are added, because leftovers would use up places under
    // kMaxAbilities.
    DropAbilities();

    transform().SetPosition(Info->spawn);
    gameObject().SetTag(Info->tag);
    if (Agent) Agent->speed = Info->MoveSpeed;
    SetupUi();
    if (Agent) {
        // Enabled only after the transform has moved, then warped, so the agent does not start
        // from the place where the previous life ended.
        Agent->enabled = true;
        Agent->Warp(Info->spawn);
    }
    IsDead = false;
    // Die left the animator on its death trigger and the collider switched off; a reused body
    // needs both undone.
    if (Animator* anim = animator()) anim->Rebind();
    if (bodyCollider_) bodyCollider_->enabled = true;

    // The registry's abilities serve as sources only; the fighter holds its own copies, parented
    // to it. The record's keys go first, so at the cap it is the test abilities that are left out.
    if (!Info->AbilitiesKeys().empty()) {
        if (ResourceManager* registry = ResourceManager::Instance()) {
            for (Ability* source : registry->GetAbilitiesByKeys(Info->AbilitiesKeys())) {
                if (source) AddAbilityCopy(source->CreateCopy(&transform()));
            }
        }
    }
    // An unknown template name yields null, which AddAbilityCopy ignores.
    for (const std::string& name : testAbilities) {
        if (name.empty()) continue;
        GameObject* copy = Templates::Instantiate(name, &transform());
        AddAbilityCopy(copy ? copy->GetComponent<Ability>() : nullptr);
    }
}

// Takes charge of a copy that already exists in the world. One above the cap is destroyed, since
// otherwise it would stay under the fighter with nobody using it.
void Player::AddAbilityCopy(Ability* ability) {
    if (!ability) return;
    if (static_cast<int>(Abilities.size()) >= kMaxAbilities) {
        world().Destroy(&ability->gameObject());
        return;
    }
    ability->Init(this);
    Abilities.emplace_back(ability);
}

// A dotAmount of zero is what keeps LateUpdate from calling Dot.
void Player::StopBleeding() {
    dotResponsible.reset();
    dotAmount = 0;
    dotTick = 0;
}

// The queue is emptied together with the list, so a late "CastAbility" event finds nothing to
// release from the old set.
void Player::DropAbilities() {
    abilityQueue.clear();
    for (const Ref<Ability>& held : Abilities) {
        if (held) world().Destroy(&held->gameObject());
    }
    Abilities.clear();
}

// Shared by Init and Revive; the latter needs it because Die hid the fighter's UI.
void Player::SetupUi() {
    if (playerUi && Info) playerUi->Setup(Info);
    if (circle && Info) circle->color = Info->color;
}

// ---------------------------------------------------------------- rhythms

void Player::Update() {
    if (IsDead || !Info) return;
    Animator* anim = animator();

    // A dancing fighter turns to the camera every frame. The camera is looked up once and then
    // kept.
    if (IsDancig) {
        if (!camera_) camera_ = Camera::main();
        if (camera_) {
            const glm::vec3 here = transform().position();
            // The world point (0, 0, camera z), taken at the fighter's own height so it stays upright.
            const glm::vec3 target(0.0f, here.y, camera_->transform().position().z);
            // With no horizontal distance to the target there is no direction to look in, so the
            // turn is skipped.
            if (glm::vec2(target.x - here.x, target.z - here.z) != glm::vec2(0.0f)) transform().LookAt(target);
        }
    }

    // Stun stops the agent and ends the update here, so speeds and the zone flag keep their last
    // values until it wears off.
    const float stun = abilitiesImpact ? abilitiesImpact->Stun : 0.0f;
    if (stun > 0.0f) {
        if (anim) anim->SetBool(IsStun, true);
        if (stunned) stunned->Activate(stun);
        if (Agent) Agent->speed = 0.0f;
        return;
    }

    if (anim) anim->SetBool(IsStun, false);
    const float s = EffectiveMoveSpeed();
    const float attackFactor = abilitiesImpact ? abilitiesImpact->AttackSpeedValue : 1.0f;
    // The run animation follows the real speed: twice kRunAnimationBaseSpeed asks for playback at
    // 2, before the limits. The agent's speed below has its own ceiling, so the two can stop
    // rising at different points.
    if (anim) {
        anim->SetFloat(MoveSpeedMultiplyer,
                       std::clamp(s / kRunAnimationBaseSpeed, kMinRunAnimationSpeed, kMaxRunAnimationSpeed));
        anim->SetFloat(AttackSpeedMultiplyer, Info->AttackSpeed * attackFactor);
    }
    if (Agent) Agent->speed = std::clamp(s, 0.0f, kMaxAgentSpeed);
    UpdateZone();
}

// Starts from "inside", so a match without an active zone, or a zone with no radius to give, harms
// nobody. With radius 20 around the origin, a fighter at (15, 0, 15) is about 21.2 away and counts
// as outside; exactly 20 is still inside.
void Player::UpdateZone() {
    IsOutOfZone = false;
    ArenaController* arena = arenaController.get();
    vd::Zoning* zone = arena && arena->ActiveZoning ? arena->Zoning() : nullptr;
    const std::optional<float> safeRadius = zone ? zone->SafeRadius() : std::nullopt;
    if (!safeRadius) return;
    // Outside: farther from the zone's centre than half the safe collider's width along x.
    IsOutOfZone = glm::distance(transform().position(), zone->transform().position()) > *safeRadius;
}

// Runs after Update has refreshed the zone flag. Regeneration comes before the two kinds of wear,
// each of which keeps its own clock.
void Player::LateUpdate() {
    if (IsDead || !Info) return;
    const float now = Time::time();
    Info->Regenerate(allowRegeneration);
    if (dotAmount > 0 && now > lastDot + kDotInterval) Dot();
    // IsDead is tested again because the bleeding tick just above may have killed the fighter.
    if (!IsDead && IsOutOfZone && now > lastZoneDamage + kZoneDamageInterval) ZoneDamage();
}

// Names not listed here are ignored. Only "Hit" uses its integer, as the combo step of the swing.
void Player::OnAnimationEvent(const AnimationEvent& event) {
    if (event.functionName == kHitEvent) Hit(event.intParameter);
    else if (event.functionName == kResetHitEvent) ResetHit();
    else if (event.functionName == kStepEvent) Step();
    else if (event.functionName == kCastAbilityEvent) CastAbility();
}

// ---------------------------------------------------------------- control

void Player::AnimateMove(bool value) {
    // While dancing, movement requests are dropped so the run animation cannot break into the
    // dance.
    if (IsDancig) return;
    IsRunning = value;
    if (Animator* anim = animator()) anim->SetBool(IsRun, value);
}

// Null clears the target. A dead fighter keeps the one it had.
void Player::Focus(GameObject* target) {
    if (IsDead) return;
    FocusTarget = target;
}

// Only starts the swing; damage comes later with the "Hit" event. The result tells the caller
// whether the attack was accepted, and a stun refuses it.
bool Player::UseAttack() {
    if (IsStunned()) return false;
    if (Animator* anim = animator()) anim->SetTrigger(Attack);
    return true;
}

void Player::Hit(int combo) {
    if (IsDead) return;  // a swing cut short by death lands nothing
    if (sounds) sounds->Swing();
    DealDamage(combo);
}

// Clears an attack request the animator has not used yet, so it does not set off another swing.
void Player::ResetHit() {
    if (Animator* anim = animator()) anim->ResetTrigger(Attack);
}

void Player::Step() {
    if (sounds) sounds->Step();
}

// Accepts a use only with the cooldown at exactly zero and no stun; otherwise it returns silently,
// with nothing traced.
void Player::UseAbility(int index) {
    if (index < 0 || index >= static_cast<int>(Abilities.size())) return;
    Ability* ability = Abilities[static_cast<size_t>(index)].get();
    if (!ability || ability->CooldownValue() != 0.0f || IsStunned()) return;
    // The queue holds one ability at most: a new use replaces one whose cast event has not arrived
    // yet.
    abilityQueue.clear();
    abilityQueue.emplace_back(ability);
    // Every held ability gets the Gcd call, the chosen one included, before that one is enqueued.
    for (const Ref<Ability>& held : Abilities) {
        if (held) held->Gcd();
    }
    ability->Enqueue();
    if (Animator* anim = animator(); anim && !ability->animationTrigger.empty()) anim->SetTrigger(ability->animationTrigger);
    if (MatchTrace* trace = MatchTrace::Installed()) trace->AbilityCast(*this, *ability);
}

void Player::CastAbility() {
    if (abilityQueue.empty()) return;
    if (IsDead) {  // a cast cut short by death releases nothing
        abilityQueue.clear();
        return;
    }
    Ref<Ability> ability = abilityQueue.front();
    // Taken off the queue before casting, so a second event from the same animation releases
    // nothing.
    abilityQueue.pop_front();
    if (ability) ability->Cast();
}

// An invalid index or empty slot answers 1, which reads as "not ready", since UseAbility demands
// 0.
float Player::AbilityCooldown(int index) const {
    if (index < 0 || index >= static_cast<int>(Abilities.size())) return 1.0f;
    const Ability* ability = Abilities[static_cast<size_t>(index)].get();
    return ability ? ability->CooldownValue() : 1.0f;
}

// Writes the key into the record as well as holding the ability. Unlike AddAbilityCopy it neither
// initialises the ability nor destroys one refused at the cap; both stay with the caller.
void Player::AddAbility(Ability* ability) {
    if (!ability || !Info || static_cast<int>(Abilities.size()) >= kMaxAbilities) return;
    Info->AddAbility(ability->descriptionKey);
    Abilities.emplace_back(ability);
}

void Player::AddPerk(const SessionPerk& perk) {
    if (Info) Info->AddPerk(perk);
}

void Player::AddBonusPerk() {
    if (Info) Info->AddBonusPerk();
}

void Player::Heal() {
    if (Info) Heal(Info->Health);
}

// Damage and haste runes only start their effect here; DealDamage and EffectiveMoveSpeed look at
// that effect later. A minor heal does not raise the Runes count, and an armor rune is traced but
// changes nothing.
void Player::ApplyRune(Rune::Type type) {
    if (!Info) return;
    if (MatchTrace* trace = MatchTrace::Installed()) trace->RunePick(*this, type);
    switch (type) {
        case Rune::Type::Damage:
            if (sounds) sounds->DamageRune();
            if (damageRune) damageRune->Activate(kRuneDuration);
            ++Info->Runes;
            break;
        case Rune::Type::Haste:
            if (sounds) sounds->HasteRune();
            if (hasteRune) hasteRune->Activate(kRuneDuration);
            ++Info->Runes;
            break;
        case Rune::Type::MinorHeal:
            Show(greenUp);
            if (sounds) sounds->HealRune();
            // A share of full health, not of what is missing: a share of 0.25 with Health 1000
            // asks for 250.
            Heal(nearest(kMinorHealShare * static_cast<float>(Info->Health)));
            break;
        case Rune::Type::MajorHeal:
            Show(greenUp);
            if (sounds) sounds->HealRune();
            Heal(Info->Health);
            ++Info->Runes;
            break;
        case Rune::Type::Armor:
            break;
    }
}

// The record decides whether the chest brought a level. The trace gets the chest before the level
// it caused.
void Player::PickUpChest() {
    if (!Info) return;
    Show(yellowUp);
    const bool levelled = Info->OpenChest();
    if (MatchTrace* trace = MatchTrace::Installed()) {
        trace->ChestOpen(*this);
        if (levelled) trace->LevelUp(*this);
    }
    if (levelled) Show(levelUp);
}

// Plays the effect only; the level itself is raised in the record by whoever calls for it.
void Player::LevelUp() { Show(levelUp); }

// The unbreakable flag is tested by TakeDamage alone. Dot and ZoneDamage do not look at it, so
// bleeding and the zone flag are cleared separately below.
void Player::Dance() {
    isUnbreakable = true;
    allowRegeneration = false;
    IsDancig = true;
    IsRunning = false;
    // The round is won: nothing wears the winner down any more, neither a bleeding still running
    // nor the zone it may have been standing outside of (a stunned fighter keeps its last zone state).
    StopBleeding();
    IsOutOfZone = false;
    if (Animator* anim = animator()) {
        anim->SetBool(IsRun, false);
        anim->SetTrigger(DanceTrigger);
    }
}

// Ends the turning to the camera and lets AnimateMove work again; the other flags Dance set are
// left as they are.
void Player::StopDancing() { IsDancig = false; }

void Player::Die(Player* who, Player* whom) {
    (void)whom;
    if (IsDead) return;  // one death per life: a second lethal hit in the same moment counts nothing
    FindArenaController();
    // Called before IsDead is set, so during this call the victim still reads as alive. The killer
    // is null for zone damage.
    if (ArenaController* arena = arenaController.get()) arena->PlayerKilled(who, this);
    IsDead = true;
    // Both counters can rise on one kill, when the killer carries both runes.
    if (who && who->Info) {
        if (who->HasHasteRune()) ++who->Info->HasteRuneKills;
        if (who->HasDamageRune()) ++who->Info->DamageRuneKills;
    }
    if (sounds) sounds->Death();
    if (Animator* anim = animator()) {
        // Update no longer runs its course for a dead fighter, so a stun pose has to be cleared
        // here.
        anim->SetBool(IsStun, false);
        anim->SetTrigger(Death);
    }
    // Takes the body out of reach of DealDamage's sphere and stops its navigation.
    SetBodyActive(false);
    if (damageRune) damageRune->Deactivate();
    if (hasteRune) hasteRune->Deactivate();
    if (playerUi) playerUi->Hide();
    // The human player's body stays where it fell, ready for Revive; the others sink and go back
    // to the pool.
    if (!IsHumanPlayer()) StartSequence(Disappearance());
}

void Player::SetBodyActive(bool active) {
    if (bodyCollider_) bodyCollider_->enabled = active;
    if (Agent) Agent->enabled = active;
}

Sequence Player::Disappearance() {
    // The potion is dropped at the place of death, before the body starts to move.
    if (ArenaController* arena = arenaController.get(); arena && !healPotion.empty()) {
        arena->RuneAppear(healPotion, transform().position());
    }
    co_await Wait(kDisappearDelay);
    float t = 0.0f;
    while (t < kSinkDuration) {
        const float dt = Time::deltaTime();
        t += dt;
        const glm::vec3 p = transform().position();
        const glm::vec3 bottom(p.x, kSinkDepth, p.z);
        // Each frame covers dt / kSinkDuration of the distance still left, so the sinking slows
        // down. With frames a tenth of the duration, ten steps leave 0.9^10, about 35%, of the
        // way. The cap of 1 stops a long frame from overshooting.
        transform().SetPosition(p + (bottom - p) * std::min(dt / kSinkDuration, 1.0f));
        if (t >= kSinkDuration) break;
        co_await NextFrame();
    }
    // Comes last, because from here on the body may be given a new life through Init.
    if (ArenaController* arena = arenaController.get()) arena->BackToPool(this);
}

// Keeps the same record, so perks and abilities survive and only health is refilled. The fighter
// gets up where it fell, without a warp.
void Player::Revive() {
    if (!Info) return;
    StartSequence(Unbreakable());
    SetupUi();
    Show(greenUp);
    if (sounds) sounds->HealRune();
    // Goes straight to the record instead of through Player::Heal, so no heal number is shown.
    Info->Heal(Info->Health);
    IsDead = false;
    SetBodyActive(true);
    if (Animator* anim = animator()) anim->Rebind();
}

// Covers the first moments after a revival, when TakeDamage returns 0 for blows and abilities.
Sequence Player::Unbreakable() {
    isUnbreakable = true;
    co_await Wait(kReviveUnbreakableTime);
    isUnbreakable = false;
}

// ---------------------------------------------------------------- damage and healing

void Player::DealDamage(int combo) {
    if (!Info) return;
    const float reach = BlowReach();
    const glm::vec3 here = transform().position();
    // The sphere sits ahead of the fighter but still reaches slightly behind it. With reach 2 and
    // a back offset of 0.5 its centre is 1.5 ahead, covering from 0.5 behind to 3.5 in front.
    const glm::vec3 centre = here + transform().forward() * (reach - kHitSphereBackOffset);
    Physics::OverlapSphereNonAlloc(centre, reach, blowResults_, Layers::MaskOf(Layers::Character) | Layers::MaskOf(Layers::Chest));
    if (blowResults_.empty()) return;

    // Later swings of a combo hit harder: with a step of 0.1, combo 0 gives 1.0 and combo 2 gives
    // 1.2.
    const float m = 1.0f + kComboStep * static_cast<float>(combo);
    const float damageDone = abilitiesImpact ? abilitiesImpact->DamageDoneValue : 1.0f;
    const float critBonus = abilitiesImpact ? abilitiesImpact->CritValue : 0.0f;
    const glm::vec3 from = Agent ? Agent->transform().position() : here;

    for (Collider* collider : blowResults_) {
        // The buffer was filled before the loop, and hits made on the way may have changed the
        // world since.
        if (!collider || !collider->IsAlive()) continue;
        GameObject& object = collider->gameObject();
        if (object.layer() == Layers::Character) {
            Player* victim = object.GetComponent<Player>();
            // The sphere can contain the attacker's own collider.
            if (!victim || victim == this) continue;
            const std::int32_t base = nearest(m * (damageDone * static_cast<float>(Info->Damage)));
            // Rolled per victim, so one swing can be critical for one fighter and plain for
            // another.
            const bool critical = Random::Engine().Chance(Info->CritChance + critBonus);
            glm::vec3 dir = collider->bounds().ClosestPoint(from) - from;
            // The vector is zero when the attacker stands inside the victim's bounds, and
            // normalizing it would divide by zero. A zero direction means no push and no turned
            // blood effect.
            dir = glm::dot(dir, dir) > 0.0f ? glm::normalize(dir) : glm::vec3(0.0f);
            std::int32_t b = base;
            if (critical) b *= kCriticalFactor;
            // The two factors multiply: if both were 2, a critical blow of 100 under the rune
            // would become 400.
            if (HasDamageRune()) b *= kDamageRuneFactor;
            const std::int32_t dealt = victim->TakeDamage(this, b, critical, false, dir);
            if (dealt > 0) {
                if (IsHumanPlayer()) VibrationHandler::DealDamage();
                if (sounds) sounds->Hit();
                // Healing and bleeding are based on the blow as struck, not on what the victim
                // lost: a blow of 100 halved by the victim still heals 10 at a 0.1 share.
                Vampirism(b);
                if (Random::Engine().Chance(Info->BleedChance)) victim->Bleed(this, b);
            }
        } else if (object.layer() == Layers::Chest) {
            if (Chest* chest = object.GetComponent<Chest>()) chest->Hit(*this);
        }
    }
}

// Returns the damage applied, or 0 if the fighter was dead, unbreakable, evaded it or the amount
// rounded to nothing. DealDamage relies on that 0 to skip its sounds, healing and bleeding.
std::int32_t Player::TakeDamage(Player* from, std::int32_t value, bool isCritical, bool isAbility, glm::vec3 pushBack) {
    if (!Info || IsDead) return 0;
    if (isUnbreakable) return 0;
    // Numbers and misses appear only when the human player struck or was struck; fights among the
    // others stay silent.
    const bool playerInvolved = IsHumanPlayer() || (from && from->IsHumanPlayer());
    if (Random::Engine().Chance(Info->Stats().EvadeChance)) {
        if (playerInvolved && playerUi) playerUi->DisplayMiss(IsHumanPlayer());
        return 0;
    }
    const float k = isAbility ? admgMod : dmgMod;
    const float taken = abilitiesImpact ? abilitiesImpact->DamageTakenValue : 1.0f;
    // With a factor of 0.8, a value of 50 and a damage-taken factor of 1.5 this gives 60. It is
    // not cut to the remaining health, so a killing blow is credited in full.
    const std::int32_t dealt = nearest(k * static_cast<float>(value) * taken);
    if (dealt <= 0) return 0;

    if (from && from->Info) from->Info->AddDamageDone(dealt);
    Info->TakeDamage(static_cast<float>(dealt));
    if (MatchTrace* trace = MatchTrace::Installed()) {
        trace->Damage(*this, from, isAbility ? MatchTrace::Cause::Ability : MatchTrace::Cause::Blow, dealt);
    }
    if (blood) {
        if (pushBack != glm::vec3(0.0f)) {
            Transform& fx = blood->transform();
            fx.LookAt(fx.position() + pushBack);
        }
        blood->Activate();
    }
    if (IsHumanPlayer()) VibrationHandler::TakeDamage();
    if (playerInvolved && playerUi) playerUi->DisplayDamage(dealt, isCritical, IsHumanPlayer());
    // A killed fighter is not pushed; its body is left to the death sequence.
    if (Info->CurrentHealth <= 0.0f) Die(from);
    else PushBack(pushBack);
    return dealt;
}

void Player::PushBack(glm::vec3 dir) { StartSequence(PushBackSequence(dir)); }

Sequence Player::PushBackSequence(glm::vec3 dir) {
    if (body_) {
        // The force needs a non-kinematic body. Once the push time is over it is made kinematic
        // again, which ends the slide.
        body_->SetKinematic(false);
        body_->AddForce(dir * kPushBackForce);
    }
    co_await Wait(kPushBackTime);
    if (body_) body_->SetKinematic(true);
}

void Player::Vampirism(std::int32_t value) {
    if (!Info) return;
    const float bonus = abilitiesImpact ? abilitiesImpact->VampirismValue : 0.0f;
    // Record share and ability bonus add up first: (0.1 + 0.05) of a 200 blow heals 30. A result
    // of zero shows no effect.
    const std::int32_t h = nearest((Info->Vampirism + bonus) * static_cast<float>(value));
    if (h <= 0) return;
    Show(redUp);
    Heal(h);
}

void Player::Heal(std::int32_t value) {
    if (!Info) return;
    Info->Heal(value);
    // Shows the amount asked for, which near full health can exceed what was missing.
    if (IsHumanPlayer() && playerUi) playerUi->DisplayHeal(value);
}

// A new bleeding replaces the running one instead of adding to it, and the blame moves to the new
// attacker.
void Player::Bleed(Player* from, std::int32_t damage) {
    dotResponsible = from;
    dotAmount = damage;
    // A bleeding below kBleedTicks would tick 0 and never end: it ticks at least kMinBleedTick.
    dotTick = damage > 0 ? std::max(kMinBleedTick, damage / kBleedTicks) : 0;
}

// Takes health directly from the record, past evasion, damage factors and the attacker's damage
// total. The last tick is a full one: 52 damage at 10 a tick runs six times and takes 60.
void Player::Dot() {
    if (!Info) return;
    lastDot = Time::time();
    dotAmount -= dotTick;
    Info->TakeDamage(static_cast<float>(dotTick));
    Show(blood);
    // Fetched once and null if the attacker is gone; the bleeding goes on without it and a death
    // then has no killer.
    Player* responsible = dotResponsible.get();
    if (MatchTrace* trace = MatchTrace::Installed()) trace->Damage(*this, responsible, MatchTrace::Cause::Bleed, dotTick);
    if (responsible && (IsHumanPlayer() || responsible->IsHumanPlayer()) && playerUi) {
        playerUi->DisplayDamage(dotTick, false, IsHumanPlayer());
    }
    if (Info->CurrentHealth <= 0.0f) {
        Die(responsible);
        // Credited only if the attacker is still alive when its bleeding kills.
        if (responsible && !responsible->IsDead && responsible->Info) ++responsible->Info->BleedKills;
    }
    // The bleeding has run out; living through its final tick counts as a survival.
    if (dotAmount <= 0) {
        dotResponsible.reset();
        if (!IsDead) ++Info->BleedSurvive;
    }
}

void Player::ZoneDamage() {
    if (!Info) return;
    lastZoneDamage = Time::time();
    // Keeps the upper limit from falling below the lower one, which std::clamp requires, even for
    // a fighter with less health than kMinZoneDamage.
    const std::int32_t health = std::max(Info->Health, kMinZoneDamage);
    // A share of full health, so the zone wears everyone down at the same pace whatever they have
    // left: 0.1 of 300 takes 30 each time.
    const std::int32_t d = std::clamp(nearest(kZoneDamageShare * static_cast<float>(Info->Health)), kMinZoneDamage, health);
    Info->TakeDamage(static_cast<float>(d));
    if (MatchTrace* trace = MatchTrace::Installed()) trace->Damage(*this, nullptr, MatchTrace::Cause::Zone, d);
    Show(blood);
    if (IsHumanPlayer() && playerUi) playerUi->DisplayDamage(d, false, true);
    if (Info->CurrentHealth <= 0.0f) Die(nullptr);
}

}  // namespace vd
