// The autopilot's card taps: the ability or perk it likes best, the first on a tie.

#include <gtest/gtest.h>

#include <vector>

#include "arena/Autopilot.h"
#include "combat/SessionPerk.h"
#include "combat/SessionUpgrades.h"
#include "engine/World.h"

namespace vd {
namespace {

TEST(Autopilot, TapsThePerkItLikesBestAndTheFirstOnATie) {
    using M = SessionPerk::Modificator;
    Autopilot::Tuning tuning;
    tuning.perkPreference = {"damage", "health", "vampirism"};
    const Autopilot pilot(tuning);
    World world;
    auto* picker = world.Create("UpgradePanel")->AddComponent<SessionUpgrades>();
    picker->isAbility = false;

    struct Case {
        std::vector<M> offer;
        int card;
    };
    const Case cases[] = {
        {{M::Health, M::MoveSpeed, M::Damage}, 2},
        {{M::Vampirism, M::Health, M::CritChance}, 1},
        {{M::MoveSpeed, M::CritChance, M::Bleed}, 0},  // none liked: the first
        {{M::Health, M::Health, M::Damage}, 2},
        {{M::Health, M::Health, M::Bleed}, 0},
    };
    for (const Case& c : cases) {
        std::vector<SessionPerk> perks(c.offer.size());
        picker->perks.clear();
        for (size_t i = 0; i < c.offer.size(); ++i) {
            perks[i].modificator = c.offer[i];
            picker->perks.push_back(&perks[i]);
        }
        EXPECT_EQ(pilot.ChooseCard(*picker), c.card);
    }
}

}  // namespace
}  // namespace vd
