#pragma once
// Plays arena scenes through the match flow without a window, for the simulator's sessions
// (a death match, a league zone run). Set up before the battle starts, it:
//   - keeps what the game's first scene keeps alive: the advert controller and the league tuning
//     (the advertising service itself is the caller's to install, Services::SetAdvertising);
//   - registers the arena scenes with the chosen player control (the autopilot, which also
//     walks the bonus stage to both vendors and the portal, or nobody) and, when the app has
//     none, a stand-in "MenuScreen";
//   - refreshes the quests as the menu does and notes the rank and the completed quests;
//   - installs the tally, which passes every moment on to the trace writer, and with a writer
//     the analytics wrapper that traces every event (both taken away when the runner goes).
// Play() then runs 60 frames per second of game time; the flow's prompts are answered by a
// FlowPilot (adverts watched where offered, windows closed, the result continued or left for
// home). It ends when the flow heads back to "MenuScreen" or at the time cap, and reads what
// the run paid out. The desktop app plays its window matches through the same runner, drawing
// each frame in its frame step.

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "arena/sim/RunPayout.h"

namespace vd {

class Analytics;
class AudioService;
class ArenaController;
class FighterTally;
class MatchTraceWriter;
class PlayerInfo;
class World;

class FlowRunner {
public:
    static constexpr int kFrameRate = 60;  // frames per second of game time
    static constexpr const char* kMenuScene = "MenuScreen";

    // Who plays the player's fighter: the autopilot, nobody, or the human at the window's
    // joystick and buttons (or an --input script), who also answers the flow's prompts on the
    // HUD; for the other two the FlowPilot answers them.
    enum class PlayerControl { Autopilot, Idle, Human };
    // Advances `world` by one frame of `dt` game seconds; false ends the run at once (the window
    // was closed). The desktop draws and presents each frame through it.
    using FrameStep = std::function<bool(World& world, float dt)>;

    // What the caller follows of the arena scenes (each optional).
    struct Watch {
        // A new arena scene has loaded, before its first frame (its name and match controller).
        std::function<void(const std::string& scene, ArenaController& arena)> arenaStarted;
        // After each frame, while an arena scene runs.
        std::function<void(const ArenaController& arena)> frame;
        // The arena scene is over (the next one has loaded, or the run ended).
        std::function<void()> arenaEnded;
    };

    struct Outcome {
        std::int64_t frames = 0;
        double simulatedSeconds = 0.0;
        double wallSeconds = 0.0;
        bool backAtMenu = false;  // the flow went back to the menu (else the time cap came first)
        bool stopped = false;     // the frame step said stop (the window was closed)
        RunPayout payout;
        std::shared_ptr<PlayerInfo> player;  // the player's fighter record as last seen
    };

    // `skill` is the autopilot's skill level (Autopilot::kNovice ...; empty: the average).
    FlowRunner(World& world, PlayerControl control, FighterTally& tally, MatchTraceWriter* trace,
               const std::string& skill = {});
    ~FlowRunner();
    FlowRunner(const FlowRunner&) = delete;
    FlowRunner& operator=(const FlowRunner&) = delete;

    // Loads the run's first arena scene at once; false (logged) when it holds no match.
    bool LoadFirst(const std::string& scene);
    // Plays until the flow is back at the menu or `seconds` of game time have run, one frame
    // at a time through `step` (unset: World::Frame).
    Outcome Play(double seconds, const Watch& watch = {}, const FrameStep& step = {});
    // Whether the FlowPilot answers the flow's prompts (default: unless a human plays). Off, the
    // prompts wait for the HUD's buttons, pressed by a person or an --input script.
    void SetAnswerPrompts(bool on) { answerPrompts_ = on; }

private:
    void RegisterScenes(PlayerControl control, const std::string& skill);
    std::set<std::string> CompletedQuests() const;

    World& world_;
    FighterTally& tally_;
    MatchTraceWriter* trace_;
    std::shared_ptr<Analytics> untracedAnalytics_;
    std::shared_ptr<AudioService> untracedAudio_;
    std::set<std::string> questsBefore_;
    std::int32_t rankBefore_ = 0;
    bool answerPrompts_ = true;  // the FlowPilot answers the prompts (nobody at the screen)
};

}  // namespace vd
