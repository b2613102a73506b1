/*
 * Builds, fills and fades one row of the kill feed. The template creates the child objects and
 * hands their components to the row, SetData then writes nicks and colours, and Update counts
 * down, lowers the shared alpha and finally destroys the object. Colour changes end in ApplyAlpha,
 * which keeps the three parts equally transparent.
 */
#include "combat/SummaryRow.h"

#include <algorithm>
#include <limits>

#include "arena/HudImage.h"
#include "arena/PlayerInfo.h"
#include "engine/GameObject.h"
#include "engine/Templates.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/ui/UIText.h"

namespace vd {
namespace {

constexpr glm::vec4 kSkullColor{1.0f, 1.0f, 1.0f, 1.0f};  // the skull fades from plain white
constexpr const char* kSkullSprite = "skull";             // the skull picture of the row template

}  // namespace

void SummaryRow::RegisterTemplate() {
    if (Templates::Has(kTemplate)) return;
    Templates::Register(kTemplate, [](World& world) {
        GameObject* row = world.Create(kTemplate);
        // The references are wired here, while the children are being created, so an instantiated
        // row needs no lookup by child name.
        auto* component = row->AddComponent<SummaryRow>();
        GameObject* who = world.Create("Who", &row->transform());
        component->whoText = who->AddComponent<UIText>();
        GameObject* skull = world.Create("Skull", &row->transform());
        component->skullImg = skull->AddComponent<HudImage>();
        component->skullImg->sprite = kSkullSprite;
        GameObject* whom = world.Create("Whom", &row->transform());
        component->whomText = whom->AddComponent<UIText>();
        return row;
    });
}

void SummaryRow::SetData(const PlayerInfo& who, const PlayerInfo& whom) {
    if (whoText) {
        whoText->text = who.nick;
        whoText->color = who.color;
    }
    if (whomText) {
        whomText->text = whom.nick;
        whomText->color = whom.color;
    }
    // Copying the fighters' colours also overwrote the alpha of both texts, so the row's own alpha
    // has to be put back last.
    ApplyAlpha();
}

void SummaryRow::Update() {
    disappear -= Time::deltaTime();
    // With the default delay, a row lives about three seconds: two at full alpha, then one in
    // which alpha drops by the elapsed time.
    if (disappear >= 0.0f) return;
    alpha = std::clamp(alpha - Time::deltaTime(), 0.0f, 1.0f);
    ApplyAlpha();
    // No positive float is smaller than denorm_min, so this holds once the clamp has brought alpha
    // to exactly 0.
    if (alpha < std::numeric_limits<float>::denorm_min()) world().Destroy(&gameObject());
}

void SummaryRow::ApplyAlpha() {
    if (whoText) whoText->color.a = alpha;
    if (whomText) whomText->color.a = alpha;
    if (skullImg) {
        if (disappear < 0.0f) skullImg->color = kSkullColor;
        skullImg->color.a = alpha;
    }
}

}  // namespace vd
