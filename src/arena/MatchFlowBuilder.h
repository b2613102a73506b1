#pragma once
// Puts the match flow into an arena scene: the GameController on the scene's "GameController"
// object, and below it the HUD, the in-match menu, the revive offer, the result screen with its
// zone, league and rank-up windows, the stage indicator, the loading and fade panels and the
// advert loaders. Every panel is values (texts, pictures, fills, shown or hidden) that the
// desktop UI draws and the headless app only reads.
//
// The arena wiring calls it once the match controller and the upgrade picker are in place:
//
//   AttachMatchFlow(world, *scene.gameController);
//
// Object tree below the "GameController" object (panels start hidden unless noted). Buttons
// and headings carry a "Label" child (UIText + LocalizedText with a key of the flow's texts);
// every text the game sets takes the active language's font.
//   "Hud" (shown)          "Alive" > "Players", "Level", "XpBar", "Kills", "Coins",
//                          "WeaponImage", "Summary" (the kill feed), "Streak"
//   "Menu"                 the in-match menu: buttons "Leave" (Leave) and "Resume" (MenuPressed)
//   "ReviveScreen"         "CountdownImage", "CountdownText", "Characters", buttons "Watch"
//                          (Revive) and "Decline" (Close), "AdsLoader"
//   "ResultScreen"         "CurrentRank", "CurrentRankProgress", "CurrentRankFill",
//                          "FutureRankFill", rows "Kills", "Damage", "Chests", "Coins", "Rank"
//                          (each with its "Value"), buttons "DoubleRewardBtn", "HomeRestartBtn"
//                          ("Home", "Restart"), "ContinueBtn" (Home), "AdsLoader",
//                          "ZoneCompleted" ("SpritesHolder", "Zone", button "Close"),
//                          "LeagueCompleted" ("SpritesHolder", "Notice", button "Close"),
//                          "RankUp" > "RankUpWindow" ("RankValue", button "Close", "RewardsBlock"
//                          > "Rewards" with one cell per catalogue item, named like the item)
//   "StageIndicator"       "Flag_<i>", one per arena of a zone
//   "BonusOfferPerk", "BonusOfferHeal"  the vendors' advert offers (BonusStageSetup's panels)
//   "LoadingPanel"         LoadingScreen with the fade panel animation
//   "FadePanel"            FadeScreen with the fade panel animation

namespace vd {

class GameController;
class GameObject;
class World;

class MatchFlowBuilder {
public:
    static constexpr const char* kFadePanelAnimation = "FadePanel";  // animation set of both panels

    // Builds the flow's panels below `gameControllerObject` and adds the GameController (which
    // wires itself to the match when it starts). Returns it; an object that already carries
    // one keeps it and gets nothing new.
    static GameController* Attach(World& world, GameObject& gameControllerObject);
};

// The arena wiring's entry: MatchFlowBuilder::Attach.
GameController* AttachMatchFlow(World& world, GameObject& gameControllerObject);

}  // namespace vd
