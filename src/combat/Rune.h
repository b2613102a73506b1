#pragma once
// A rune lying in the arena. The first fighter to touch its trigger volume takes it: a heal
// rune is left for someone else while the fighter is at full health. Taking it applies its
// effect to the fighter and destroys the rune; `pickUp` is called whenever the rune object
// goes, taken, replaced or cleared with the scene.

#include <cstdint>
#include <functional>

#include "core/EnumHelper.h"
#include "engine/Component.h"

namespace vd {

class Player;

class Rune : public Component {
public:
    enum class Type : std::int32_t {
        Damage = 0,     // double blow damage for a while
        Haste = 1,      // double movement speed for a while
        MinorHeal = 2,  // a fifth of maximum health back
        MajorHeal = 3,  // full health back
        Armor = 4,      // taken, but gives nothing
    };

    Type type = Type::Damage;               // set per rune template in content
    std::function<void(Rune&)> pickUp;      // set by the match controller when it places the rune

    // True when `fighter` may take this rune now.
    bool CanBeTakenBy(const Player& fighter) const;
    // Gives the rune to `fighter` when it may take it; true when taken.
    bool TryPickUp(Player& fighter);
    bool taken() const { return taken_; }

    void OnTriggerEnter(Collider& other) override;
    void OnDestroy() override;

private:
    bool taken_ = false;  // taken once: a second toucher in the same step gets nothing
};

template <>
struct EnumTable<Rune::Type> {
    using T = Rune::Type;
    static constexpr EnumEntry<T> entries[] = {
        {T::Damage, "Damage", ""},       {T::Haste, "Haste", ""}, {T::MinorHeal, "MinorHeal", ""},
        {T::MajorHeal, "MajorHeal", ""}, {T::Armor, "Armor", ""},
    };
};

}  // namespace vd
