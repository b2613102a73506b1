#pragma once
// What a match run without screens needs of the match flow: it opens the upgrade picker while
// the player's fighter has a level-up choice pending, reports "skill_upgrade" when the player
// takes a perk, and notes when the revive offer is due (the player's fighter has fallen and its
// revive sequence fired). A run ends there; nothing is offered.

#include "engine/Component.h"
#include "engine/Ref.h"

namespace vd {

class ArenaController;
class SessionUpgrades;
struct SessionPerk;

class HeadlessMatchFlow : public Component {
public:
    Ref<ArenaController> arenaController;  // the match
    Ref<SessionUpgrades> sessionUpgrades;  // the upgrade picker
    bool reviveOffered = false;            // the player's revive sequence fired

    void Start() override;
    void Update() override;

    // "skill_upgrade" for a perk the player took, then a send.
    static void ReportPerk(const SessionPerk& perk, int level);
};

}  // namespace vd
