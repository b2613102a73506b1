/*
 * Steps through the flow's prompts as a small state machine that is advanced once per call of Act.
 * Act notices a new prompt, lets the look time pass, and then passes offers to ActOnOffer and the
 * result screen to ActOnResult. Both share step_ and askedAt_, which is sound because one prompt
 * is handled at a time and each new one starts again at Fresh.
 */
#include "arena/sim/FlowPilot.h"

#include "arena/GameController.h"
#include "combat/BonusAdsOfferController.h"
#include "combat/GameResultController.h"
#include "combat/ReviveController.h"
#include "engine/GameObject.h"

namespace vd {

void FlowPilot::Act(GameController& flow, float now) {
    const int prompt = static_cast<int>(flow.PendingPrompt());
    // The flow is compared as well as the prompt, so the same kind of prompt in a newly loaded
    // scene starts afresh and does not inherit a finished step.
    if (prompt != prompt_ || flow_.get() != &flow) {
        prompt_ = prompt;
        flow_ = &flow;
        seenAt_ = now;
        step_ = Step::Fresh;
    }
    if (now - seenAt_ < kLookSeconds) return;

    switch (static_cast<GameController::Prompt>(prompt)) {
        case GameController::Prompt::None:
            return;
        case GameController::Prompt::Revive: {
            const ReviveController* revive = flow.reviveController.get();
            ActOnOffer(flow, "revive", revive && revive->IsWaitingForAdvert(), revive && revive->IsShown(), now);
            return;
        }
        case GameController::Prompt::BonusOffer: {
            const BonusAdsOfferController* offer = nullptr;
            if (flow.bonusAdsOfferPerk && flow.bonusAdsOfferPerk->IsShown()) offer = flow.bonusAdsOfferPerk.get();
            if (!offer && flow.bonusAdsOfferHeal && flow.bonusAdsOfferHeal->IsShown()) offer = flow.bonusAdsOfferHeal.get();
            ActOnOffer(flow, "watch", offer && offer->IsWaitingForAdvert(), offer != nullptr, now);
            return;
        }
        case GameController::Prompt::LeagueCompleted:
        case GameController::Prompt::ZoneCompleted:
        case GameController::Prompt::RankUp:
            // Forgetting the prompt restarts the look time even when the next window is of the
            // same kind. A press that fails keeps it, so closing is tried again on the next call.
            if (flow.Press("close")) prompt_ = -1;  // the window below gets its own look
            return;
        case GameController::Prompt::Result:
            ActOnResult(flow, now);
            return;
    }
}

// A failed watch press stays at Fresh and is repeated on the next call. Once asked at 20 s, an
// advert still awaited is given up when the clock passes 32 s.
void FlowPilot::ActOnOffer(GameController& flow, const char* watch, bool waitingForAdvert, bool stillOpen, float now) {
    switch (step_) {
        case Step::Fresh:
            if (flow.Press(watch)) {
                step_ = Step::AdvertAsked;
                askedAt_ = now;
            }
            return;
        case Step::AdvertAsked:
            // the advert paid: the offer has closed and a new prompt follows
            if (!stillOpen) return;
            // it did not pay, or no advert came in time: give up on this offer
            if (!waitingForAdvert || now - askedAt_ > kPatience) {
                flow.Press("decline");
                step_ = Step::Done;
            }
            return;
        case Step::Done:
            return;
    }
}

void FlowPilot::ActOnResult(GameController& flow, float now) {
    const GameResultController* result = flow.gameResultController.get();
    switch (step_) {
        case Step::Fresh:
            step_ = Step::AdvertAsked;
            askedAt_ = now;
            if (!flow.Press("double_reward")) step_ = Step::Done;
            return;
        case Step::AdvertAsked:
            // Waits only while the extra reward is still allowed and patience lasts; a missing
            // result controller ends the wait too.
            if (result && result->AllowExtraReward && now - askedAt_ <= kPatience) return;
            step_ = Step::Done;
            return;
        case Step::Done:
            if (!flow.Press("continue")) flow.Press("home");
            return;
    }
}

}  // namespace vd
