/*
 * Turns the fighter's record into the values the drawing reads, and runs a ring of floating number
 * slots. Each Display call claims a slot through NextNumber and then fills in its kind of text,
 * while LateUpdate advances the slots and rereads the record, so a health change needs no call
 * here.
 */
#include "arena/PlayerUi.h"

#include "arena/PlayerInfo.h"
#include "content/FighterBody.h"
#include "core/Format.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "progression/Localization.h"

namespace vd {

int PlayerUi::NumbersInFlight() const {
    int n = 0;
    for (const auto& number : numbers_) n += number.alive ? 1 : 0;
    return n;
}

const FloatingCombatText* PlayerUi::LastNumber() const { return last_; }

void PlayerUi::Setup(std::shared_ptr<const PlayerInfo> info) {
    info_ = std::move(info);
    nick = info_ ? info_->nick : std::string();
    nickColor = info_ ? info_->color : glm::vec4(1.0f);
    enabled = true;
    shown = true;
    // Minus one differs from zero and from any positive health, so the refresh below formats the
    // label at once.
    shownHealth_ = -1.0f;
    RefreshIndicators();
}

void PlayerUi::DisplayDamage(std::int32_t value, bool isCritical, bool isSelfDamage) {
    NextNumber().SetDamage(value, isCritical, isSelfDamage);
}

void PlayerUi::DisplayHeal(std::int32_t value) { NextNumber().SetHeal(value); }

void PlayerUi::DisplayMiss(bool isSelfDamage) {
    NextNumber().SetMiss(isSelfDamage, Localization::Instance().Translate(kMissKey));
}

void PlayerUi::Hide() { shown = false; }

void PlayerUi::LateUpdate() {
    if (shown) RefreshIndicators();
    const float dt = Time::deltaTime();
    // Runs even after Hide, which lets numbers already started play out.
    for (auto& number : numbers_) number.Advance(dt);
}

FloatingCombatText& PlayerUi::NextNumber() {
    FloatingCombatText& number = numbers_[next_];
    // The index wraps from 11 to 0, so a thirteenth number reuses slot 0 even if it is still
    // alive.
    next_ = (next_ + 1) % kMaxNumbers;
    number.Begin(AnchorPosition(), numberColor, numberScale);
    last_ = &number;
    return number;
}

glm::vec3 PlayerUi::AnchorPosition() const {
    if (target) return target->transform().position();
    return transform().position() + glm::vec3(0.0f, FighterBody::Shipped().uiAnchorHeight, 0.0f);
}

void PlayerUi::RefreshIndicators() {
    if (world().viewed()) anchor = AnchorPosition();  // only the drawing follows it
    if (!info_) return;
    // Zero Health gives an empty bar instead of a division by zero; 50 of 200 gives 0.25.
    healthFill = info_->Health > 0 ? info_->CurrentHealth / static_cast<float>(info_->Health) : 0.0f;
    if (info_->CurrentHealth != shownHealth_) {
        shownHealth_ = info_->CurrentHealth;
        currentHealth = Format("{0}", info_->CurrentHealth);
    }
}

}  // namespace vd
