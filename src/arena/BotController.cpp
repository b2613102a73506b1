/*
 * Steers a bot through three timed loops that share fields: the decision loop sets destination
 * from the arena's runes and fighters, adding the dispersionVector drawn by the dispersion loop,
 * and the destination loop passes the result to the agent. Start finds the fighter and settles the
 * dispersion before Init launches the loops. Update runs apart from them, reacting each frame to
 * the fighter's focus target and pending upgrades. The loops end once they find the fighter dead,
 * so Init has to run again before a revived bot decides anything.
 */
#include "arena/BotController.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "arena/ArenaController.h"
#include "arena/BotSettings.h"
#include "arena/MatchTrace.h"
#include "arena/Player.h"
#include "arena/PlayerInfo.h"
#include "combat/Ability.h"
#include "combat/Rune.h"
#include "combat/SessionPerk.h"
#include "combat/SessionUpgrades.h"
#include "content/ResourceManager.h"
#include "core/EnumHelper.h"
#include "core/Random.h"
#include "engine/GameObject.h"
#include "engine/navigation/NavMeshAgent.h"
#include "progression/RankManager.h"

namespace vd {

namespace {

// A uniform random point inside the unit ball (rejection from the cube around it).
glm::vec3 InsideUnitSphere(Random& random) {
    // Points in the cube's corners are thrown away, so no direction is favoured. The ball fills
    // about 52% of the cube, so a point takes about two tries on average.
    for (;;) {
        const glm::vec3 p(random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f));
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

// Squared distances sort in the same order as distances and spare the square root, but a limit
// compared with them has to be squared too.
float DistanceSquared(const glm::vec3& a, const glm::vec3& b) {
    const glm::vec3 d = a - b;
    return glm::dot(d, d);
}

bool IsHealRune(Rune::Type type) { return type == Rune::Type::MinorHeal || type == Rune::Type::MajorHeal; }

}  // namespace

void BotController::Start() {
    // References that are already set are kept; the parent and this object are searched only for
    // missing ones.
    if (!arenaController) {
        if (Transform* parent = transform().parent()) {
            arenaController = parent->gameObject().GetComponent<vd::ArenaController>();
        }
    }
    if (!player) player = GetComponent<vd::Player>();
    // Settled before Init, because the dispersion loop started there multiplies by it. It is read
    // once, so a later change of rank or league does not reach a running bot.
    dispersion = ArenaController::mode == ArenaController::Mode::League
                     ? BotSettings::Dispersion::GetLeagueBasedValue()
                     : BotSettings::Dispersion::GetRankBasedValue(RankManager::Instance().Rank());
    // The order of this list matters: SelfUpgrade uses the number of abilities already held as its
    // index.
    predefineAbilities.clear();
    if (const ResourceManager* registry = ResourceManager::Instance()) {
        for (Ability* ability : registry->GetRandomAbilities()) predefineAbilities.emplace_back(ability);
    }
    Init();
}

void BotController::Init() {
    upgrades = 0;
    // Loops left from an earlier Init are stopped first; otherwise two of each would run side by
    // side and write the same fields.
    for (SequenceId* loop : {&calculateDispersion, &setDestination, &decision}) {
        if (*loop) StopSequence(*loop);
        *loop = 0;
    }
    calculateDispersion = StartSequence(DispersionLoop());
    setDestination = StartSequence(DestinationLoop());
    decision = StartSequence(DecisionLoop());
}

void BotController::NearVoidZone() { isNearVoidZone = true; }

// ---------------------------------------------------------------- the loops

Sequence BotController::DispersionLoop() {
    Random& random = Random::Engine();
    for (;;) {
        if (!player || player->IsDead) co_return;
        dispersionVector = static_cast<float>(dispersion) * InsideUnitSphere(random);
        co_await Wait(random.Range(kMinDispersionInterval, kMaxDispersionInterval));
    }
}

Sequence BotController::DestinationLoop() {
    // Gives the decision loop, at 0.1 s a turn, time to fill destination before the agent first
    // receives it.
    co_await Wait(kDestinationDelay);
    for (;;) {
        if (!player || player->IsDead) co_return;
        if (player->Agent) player->Agent->SetDestination(destination);
        co_await Wait(kDestinationInterval);
    }
}

Sequence BotController::DecisionLoop() {
    for (;;) {
        if (!player || player->IsDead) co_return;
        Decide();
        co_await Wait(kDecisionInterval);
    }
}

void BotController::Decide() {
    // Contact with the border outranks runes and opponents, but the flag is spent on this one
    // decision; only another NearVoidZone call renews it.
    if (isNearVoidZone) {
        // back towards the middle of the arena, where the safe zone closes in
        isNearVoidZone = false;
        // Taken as a world position, the offset is a point at most `dispersion` units from the
        // origin.
        destination = dispersionVector;
        return;
    }
    const vd::ArenaController* arena = arenaController.get();
    if (!arena) return;
    // A rune wins over any opponent, and its exact position is used because an offset could make
    // the bot miss it.
    if (const vd::Rune* rune = RuneOfInterest(arena->Runes, *player)) {
        destination = rune->transform().position();
        return;
    }
    if (const vd::Player* target = NearestOpponent(arena->Players, *player)) {
        // With a dispersion of 4 the bot heads for a point up to 4 units from the target, and that
        // point shifts whenever the offset is redrawn.
        destination = target->transform().position() + dispersionVector;
    } else {
        destination = glm::vec3(0.0f);
    }
}

// ---------------------------------------------------------------- each frame

void BotController::Update() {
    vd::Player* self = player.get();
    if (!self || self->IsDead || !self->Info) return;

    if (const GameObject* target = self->FocusTarget.get()) {
        const float reach = self->BlowReach();
        if (glm::distance(self->transform().position(), target->transform().position()) <= reach) {
            self->UseAttack();
            // Slots are tried in order and the loop stops after one cast, so a lower slot goes
            // first when several are ready in the same frame.
            for (int i = 0; i < static_cast<int>(self->Abilities.size()); ++i) {
                if (!IsReady(self->AbilityCooldown(i))) continue;
                self->UseAbility(i);
                break;
            }
        }
    }
    const bool moving = self->Agent && self->Agent->velocity() != glm::vec3(0.0f);
    self->AnimateMove(moving);
    if (self->Info->AvailableUpgrades > 0) SelfUpgrade();
}

void BotController::SelfUpgrade() {
    vd::Player& self = *player;
    // The old value is used, so choices count from 0. The counter advances even when an ability
    // choice ends up as a perk.
    const std::int32_t u = upgrades++;
    const int held = static_cast<int>(self.Abilities.size());
    if (IsAbilityChoice(u, held) && held < static_cast<int>(predefineAbilities.size())) {
        // The planned ability is shared registry content, so the fighter gets its own copy, bound
        // to it by Init before it is added. With one ability held, entry 1 is learned next. If the
        // entry is gone or the copy fails, the choice falls through to a perk.
        if (const Ability* planned = predefineAbilities[static_cast<size_t>(held)].get()) {
            if (Ability* copy = planned->CreateCopy(&self.transform())) {
                copy->Init(&self);
                self.AddAbility(copy);
                if (MatchTrace* trace = MatchTrace::Installed()) trace->Upgrade(self, MatchTrace::UpgradeKind::Ability, copy->descriptionKey);
                return;
            }
        }
    }
    const ResourceManager* registry = ResourceManager::Instance();
    const std::vector<const SessionPerk*> offer =
        registry ? registry->GetRandomSessionPerks() : std::vector<const SessionPerk*>{};
    if (offer.empty()) {
        self.Info->Upgrade();  // nothing to take: the choice lapses rather than waiting forever
        return;
    }
    const SessionPerk& perk = *offer[static_cast<size_t>(Random::Engine().Range(0, static_cast<int>(offer.size())))];
    self.AddPerk(perk);
    if (MatchTrace* trace = MatchTrace::Installed()) {
        trace->Upgrade(self, MatchTrace::UpgradeKind::Perk,
                       EnumHelper::GetStringValue(perk.modificator).value_or(EnumHelper::GetName(perk.modificator)));
    }
}

// ---------------------------------------------------------------- decisions

vd::Rune* BotController::RuneOfInterest(const std::vector<Ref<vd::Rune>>& runes, const vd::Player& self) {
    const glm::vec3 from = self.transform().position();
    const PlayerInfo* info = self.Info.get();
    // The test on Health prevents a division by zero. At 79 of 100 the ratio is below 0.8 and heal
    // runes count; at 80 of 100 they do not.
    const bool hurt = info && info->Health > 0 &&
                      info->CurrentHealth / static_cast<float>(info->Health) < kHealRuneHealthRatio;
    vd::Rune* best = nullptr;
    // Starting at the squared radius, 100, makes the nearest search filter by range as well: a
    // rune offset by 6 and 8 units gives exactly 100 and is rejected.
    float bestDistance = kRuneInterestRadius * kRuneInterestRadius;
    for (const Ref<vd::Rune>& entry : runes) {
        vd::Rune* rune = entry.get();
        if (!rune) continue;
        if (IsHealRune(rune->type) && !hurt) continue;
        const float d = DistanceSquared(rune->transform().position(), from);
        if (d < bestDistance) {
            bestDistance = d;
            best = rune;
        }
    }
    return best;
}

vd::Player* BotController::NearestOpponent(const std::vector<Ref<vd::Player>>& players, const vd::Player& self) {
    const glm::vec3 from = self.transform().position();
    vd::Player* best = nullptr;
    // Unlike the rune search, this one has no range limit, so a living opponent is found however
    // far away.
    float bestDistance = std::numeric_limits<float>::max();
    for (const Ref<vd::Player>& entry : players) {
        vd::Player* other = entry.get();
        if (!other || other == &self || other->IsDead) continue;
        const float d = DistanceSquared(other->transform().position(), from);
        if (d < bestDistance) {
            bestDistance = d;
            best = other;
        }
    }
    return best;
}

bool BotController::IsReady(float cooldownFraction) {
    // In effect the fraction must have reached zero; a slot with 0.001 left is still cooling down.
    return std::fabs(cooldownFraction) <= std::numeric_limits<float>::denorm_min();
}

bool BotController::IsAbilityChoice(std::int32_t choice, int abilities) {
    // the same rhythm as the player's upgrade picker: abilities on the 1st, 3rd and 5th choice
    const auto& schedule = SessionUpgrades::kAbilityChoices;
    // Both conditions must hold: a scheduled choice still becomes a perk once the fighter's
    // ability slots are full.
    return std::find(schedule.begin(), schedule.end(), choice) != schedule.end() && abilities < Player::kMaxAbilities;
}

}  // namespace vd
