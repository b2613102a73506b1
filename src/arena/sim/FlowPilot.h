#pragma once
// Answers the match flow's prompts the way a player who takes every advert offer would, for
// the simulator. It looks at a new prompt for a moment, then:
//   revive offer        watch the advert; when it does not pay (or no advert comes within the
//                       patience), decline
//   bonus-stage offer   the same with the offer's watch and decline buttons
//   zone, league and rank-up windows   close them
//   result screen       watch the double-reward advert once where it is offered, then continue
//                       (after a win) or go home
// It presses the flow's buttons by name (GameController::Press), as the screens' buttons do.

#include "engine/Ref.h"

namespace vd {

class GameController;

class FlowPilot {
public:
    static constexpr float kLookSeconds = 0.5f;  // game seconds a new prompt is looked at first
    // Game seconds an advert may take from the watch button to its answer (waiting for one to
    // load, then playing it) before the pilot gives up on the offer.
    static constexpr float kPatience = 12.0f;

    // One look at the flow, once per frame; `now` is the game clock.
    void Act(GameController& flow, float now);

private:
    // What the pilot did on the prompt now shown.
    enum class Step { Fresh, AdvertAsked, Done };

    void ActOnOffer(GameController& flow, const char* watch, bool waitingForAdvert, bool stillOpen, float now);
    void ActOnResult(GameController& flow, float now);

    int prompt_ = -1;          // the prompt being answered (GameController::Prompt), -1: none
    Ref<GameController> flow_; // the flow it belongs to (a new scene brings a new one)
    float seenAt_ = 0.0f;      // game clock when the prompt appeared
    float askedAt_ = 0.0f;     // game clock when the advert was asked for
    Step step_ = Step::Fresh;
};

}  // namespace vd
