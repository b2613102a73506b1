#pragma once
// The menu scene "MenuScreen": the menu camera with its outline effect, the showcase fighter on
// its pedestal, the creeping background, every menu screen and pop-up, the loading panel, and the
// consent panel's look. Registering it also registers the fifteen arena scenes as matches, so
// the menu's battle buttons lead into the arena and the match's "home" leads back here.
//
// Object paths (for --input's tap and --dump-ui), under "Menu/":
//   Main/...            the main menu: Top/Nick, Top/Coins, Top/MoreCoins, Top/Rank, Stats, StatPanel,
//                       Battle, Characters, Weapons, Quests (Quests/Badge), Follow
//   Mode/...            Mode/DeathMatch, Mode/League (Mode/League/Lock), Mode/Back
//   Characters/..., Weapons/...  see ItemScreenLayout
//   Leagues/...         Leagues/Map/Content/Zone0..Zone4/Marker/Play, Leagues/LeagueMarkers/League0..2
//   Quests/...          Quests/List/Row0..Row4 (each with Collect), Quests/Back
//   DailyReward/...     DailyReward/Panel/Day0..Day4, DailyReward/Panel/Collect
//   Exit/...            Exit/Panel/Leave, Exit/Panel/Stay
//   NotEnoughCoins/...  NotEnoughCoins/Panel/Watch, NotEnoughCoins/Panel/Close
//   AdsLoader/...       the advert wait: AdsLoader/Panel/Close
//   Loading             the loading panel
// and the consent panel "GameServices/ConsentPanel/Panel/Accept", ".../Panel/Terms".

#include <functional>
#include <memory>

namespace vd {

class PlayerInput;
class World;

class MenuSceneBuilder {
public:
    static constexpr const char* kName = "MenuScreen";
    static constexpr const char* kRoot = "Menu";
    static constexpr int kFollowCoins = 500;  // the follow reward

    // Who plays the player's fighter in the matches the menu starts: unset, the human at the
    // joystick and buttons; the simulator passes the autopilot.
    using InputFactory = std::function<std::shared_ptr<PlayerInput>()>;

    // Registers "MenuScreen" (safe to call again).
    static void RegisterScene();
    // Registers the fifteen arena scenes as matches the menu starts, played through `input`.
    static void RegisterMatches(InputFactory input = {});
    // The simulator's player: the autopilot, which also walks the bonus stage.
    static InputFactory Autopilot();
    static void Build(World& world);
};

}  // namespace vd
