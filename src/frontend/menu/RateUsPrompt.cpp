/*
 * Builds the rate-us prompt as a hidden object tree on its own canvas and connects it to the
 * rank-up window. The stars and buttons call the controller, which in turn fills the stars and
 * shows the warning through the references set here.
 */
#include "frontend/menu/RateUsPrompt.h"

#include <string>

#include "combat/RankUpController.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/UiFocusScope.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "frontend/menu/MenuUiBuilder.h"
#include "frontend/menu/RateUsController.h"
#include "frontend/menu/RatingStar.h"

namespace vd {
namespace {

using L = MenuLook;
constexpr int kCanvasOrder = 40;  // over the result screen
// Tied to the top rating, so the last star is the one that leads to the store page.
constexpr int kStars = RateUsController::kTopRating;

}  // namespace

RateUsController* RateUsPrompt::Attach(World& world, RankUpController& rankUp) {
    MenuUiBuilder b(world);
    GameObject* root = b.Node(kRoot, nullptr);
    root->AddComponent<Canvas>()->sortOrder = kCanvasOrder;
    b.Image(root, L::kDim, "", true);
    root->AddComponent<UiFocusScope>();  // the keys and the gamepad answer the prompt, not the screen beneath
    auto* prompt = root->AddComponent<RateUsController>();
    // The callbacks below capture this Ref by value and test it, so a call does nothing once the
    // controller is gone.
    Ref<RateUsController> self(prompt);
    GameObject* panel = b.Centered("Panel", root, {0, 0}, {1100, 700});
    b.Image(panel, L::kPanel, "ui/panel", true);
    b.Label(b.At("Title", panel, {60, 40}, {980, 100}), "rate_title", L::kTitle)->outlineWidth = 3.0f;
    b.Label(b.At("Text", panel, {60, 150}, {980, 80}), "rate_text", L::kBody)->wrap = true;
    GameObject* stars = b.At("Stars", panel, {125, 250}, {850, 150});
    for (int v = 1; v <= kStars; ++v) {
        // Stars are 150 wide at a step of 175: the fifth starts at 700 and ends at 850, the full
        // width of the row.
        GameObject* button = b.At("Star" + std::to_string(v), stars, {(v - 1) * 175.0f, 0}, {150, 150});
        b.Image(button, L::kTrack, "icons/star", true);
        button->AddComponent<UiButton>()->onClick.Add([self, v] {
            if (self) self->SetRating(v);
        });
        auto* star = button->AddComponent<RatingStar>();
        star->value = v;
        // Lies over the same icon in the track colour; RatingStar switches only this object, so an
        // empty star stays visible and can still be pressed.
        GameObject* filled = b.Fill("Filled", button);
        b.Image(filled, L::kGold, "icons/star");
        star->star = filled;
    }
    prompt->stars = stars;
    GameObject* warning = b.At("Warning", panel, {60, 410}, {980, 70});
    b.Label(warning, "rate_warning", L::kBody)->color = L::kGold;
    prompt->warning = warning;
    b.Button(b.At("Close", panel, {80, 510}, {440, L::kTouch}), "rate_later", L::kSecondary, [self] {
        if (self) self->CLose();
    });
    b.Button(b.At("Rate", panel, {580, 510}, {440, L::kTouch}), "rate_confirm", L::kBuy, [self] {
        if (self) self->Rate();
    });
    root->SetActive(false);

    // The check is static and needs no Ref, while showing needs the controller. Both assignments
    // replace whatever these hooks held before.
    rankUp.shouldDisplayRateUs = [] { return RateUsController::ShouldDisplayRateUs(); };
    rankUp.showRateUs = [self] {
        if (self) self->Show();
    };
    return prompt;
}

}  // namespace vd
