#pragma once
// The match on screen: a screen canvas ("HudCanvas", a root object of the arena scene) that draws
// what the match flow keeps as values and presses what the flow's buttons press.
//
//   "HudCanvas"
//     "TopBar"       "Level", "XpBar" (fill), "Kills", "Coins", "Alive" (fighters left, league
//                    mode), "Pause" (toggles the in-match menu)
//     "Stick"        the floating joystick over the left half (feeds Input's axes)
//     "Controls"     "Attack", "Ability1".."Ability3" (icon + radial cooldown fill)
//     "KillFeed"     "Row0".."Row3" ("Who", "Skull", "Whom"), newest at the top
//     "Streak", "Stages" ("Flag0".."Flag2"), "Cards" ("Card0".."Card2"), "Dim" (the one dim
//     under the offers, the revive offer, the result and its windows, steady while one of them
//     gives way to the next), "Menu" ("Resume",
//     "Restart", "Leave"), "Revive", "Result", "ZoneCompleted", "LeagueCompleted", "RankUp"
//     ("Rank", "Rewards" > "Cell0".."Cell3": picture, item name, quality), "BonusOfferPerk" and
//     "BonusOfferHeal" ("Vendor", "Title", "Picture", "Text", "NotWatched", "Decline", "Watch"),
//     "AdvertWaiting" (an offer waits for its advert: "Close" gives it up), "Loading" and
//     "Fade" (the scene transitions, darkening over their fade-out clip)
//
// With a phone's cut-outs the panels, bars and buttons keep inside the safe area (HudSafeArea
// on the root); "Dim", "Cards", the modal panels' own dims, "Loading" and "Fade" cover the
// whole screen, with what they hold inside the safe area.
//
// Panels fade in and out with a short slide (PanelMotion through a UiGroup): they take presses
// from their first frame and none while fading away.
//
// Every element reads its flow value through a HudView binding; every button calls the flow's
// operation (GameController::Press by name, PlayerController for the fighter's buttons and the
// cards). Both apps build it, so the simulator's --dump-ui and --input see the same screen.

namespace vd {

class GameController;
class GameObject;
class World;

class HudCanvas {
public:
    static constexpr const char* kName = "HudCanvas";
    static constexpr int kFeedRows = 4;     // kill feed rows shown, newest first
    static constexpr int kSortOrder = 10;   // draws over the world canvases
    // Canvas units from the screen's top to the top bar's lower edge: the band that the name
    // plates over the fighters keep out of, so they never pass under the counters.
    static constexpr float kTopBarBottom = 128.0f;

    // Builds the canvas for the flow on `flow`'s object; returns the canvas root.
    static GameObject* Build(World& world, GameController& flow);
};

}  // namespace vd
