#pragma once
// A vendor figure on the bonus stage of a league zone. While it lives it chatters: every 0 to 1
// seconds it sets its animation integer "Talk" to a random line 0..8. When the player's fighter
// (the object tagged "Player") walks into its trigger volume, it asks its bonus stage to offer
// its advert bonus: one more in-match perk (Perk) or a full heal (Heal). The match flow decides
// whether the offer is still available; the vendor asks every time the player steps up.
//
// Its trigger volume is a trigger collider on the vendor's object (the arena builder makes it).

#include <cstdint>

#include "core/EnumHelper.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Sequence.h"

namespace vd {

class Animator;
class BonusIsland;
class Collider;

class Vendor : public Component {
public:
    enum class VendorType : std::int32_t { Perk = 0, Heal = 1 };

    static constexpr const char* kPlayerTag = "Player";
    static constexpr const char* kTalkParameter = "Talk";  // animation integer: the idle line
    static constexpr int kTalkLines = 9;                   // idle lines 0..kTalkLines-1
    static constexpr float kMaxTalkPause = 1.0f;           // seconds, at most, between two lines

    VendorType type = VendorType::Perk;
    Ref<vd::BonusIsland> bonusIsland;  // the stage it stands on; no offer without one
    Ref<Animator> animator;            // may be empty: the lines are still drawn, nothing plays them

    void Start() override;
    void OnTriggerEnter(Collider& other) override;

private:
    Sequence IdleTalk();
};

template <>
struct EnumTable<Vendor::VendorType> {
    using T = Vendor::VendorType;
    static constexpr EnumEntry<T> entries[] = {
        {T::Perk, "Perk", "perk"},
        {T::Heal, "Heal", "heal"},
    };
};

}  // namespace vd
