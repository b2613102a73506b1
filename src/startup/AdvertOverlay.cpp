/*
 * Builds one canvas and then keeps it in step with the local advertising service by polling.
 * LateUpdate asks whether an advert is showing, switches the cover to match, and rewrites the
 * countdown and the title only when their values change. The other direction is a single call: the
 * close button asks the service to close the advert. The component sits on the root while only the
 * cover beneath it is switched, so polling goes on while the panel is hidden.
 */
#include "startup/AdvertOverlay.h"

#include <cmath>

#include "core/Services.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIText.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"
#include "frontend/menu/MenuUiBuilder.h"
#include "platform/providers/LocalAdvertising.h"
#include "progression/LocalizedText.h"
#include "progression/Localization.h"

namespace vd {
namespace {

const glm::vec4 kCover{0.0f, 0.0f, 0.0f, 0.92f};
const glm::vec4 kPanel{0.12f, 0.14f, 0.2f, 1.0f};
const glm::vec4 kButton{0.3f, 0.32f, 0.38f, 1.0f};
const glm::vec4 kText{0.97f, 0.97f, 0.95f, 1.0f};
constexpr float kTitleSize = 60.0f;
constexpr float kSecondsSize = 120.0f;
constexpr float kButtonTextSize = 40.0f;
constexpr float kMinTextSize = 28.0f;
constexpr const char* kPlayingKey = "hud_advert_playing";
constexpr const char* kRewardKey = "hud_advert_reward";
constexpr const char* kCloseKey = "hud_advert_close";

// Null both when no service is installed and when the installed one is of another type, so callers
// must check. It is looked up at each use because the service can be replaced or removed while the
// overlay lives on.
LocalAdvertising* LocalService() { return dynamic_cast<LocalAdvertising*>(Services::Advertising()); }

GameObject* Node(World& world, const char* name, GameObject* parent) {
    GameObject* go = world.Create(name, parent ? &parent->transform() : nullptr);
    go->AddComponent<RectTransform>();
    return go;
}

UIText* Text(GameObject& go, float size, const char* key) {
    auto* text = go.AddComponent<UIText>();
    text->color = kText;
    text->fontSize = size;
    // Keeps the best-fit minimum from exceeding the size itself: 40 gives a minimum of 28, while
    // 20 would give 20.
    text->minFontSize = std::min(size, kMinTextSize);
    text->bestFit = true;
    auto* localized = go.AddComponent<LocalizedText>();
    // The seconds text passes null, since LateUpdate writes its digits and there is nothing to
    // translate.
    if (key) localized->key = key;
    return text;
}

}  // namespace

AdvertOverlay* AdvertOverlay::Place(World& world) {
    if (AdvertOverlay* existing = Instance()) return existing;
    GameObject* root = Node(world, kName, nullptr);
    root->AddComponent<Canvas>()->sortOrder = kSortOrder;
    GameObject* cover = Node(world, "Cover", root);
    cover->GetComponent<RectTransform>()->Stretch();
    cover->AddComponent<UiImage>()->color = kCover;  // takes every tap meant for what is behind
    GameObject* panel = Node(world, "Panel", cover);
    panel->GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {0.0f, 0.0f}, {1000.0f, 620.0f});
    auto* back = panel->AddComponent<UiImage>();
    back->color = kPanel;
    back->sprite = MenuLook::kPanelSprite;
    back->sliceBorder = MenuLook::kPanelCorner;
    GameObject* title = Node(world, "Title", panel);
    title->GetComponent<RectTransform>()->Place({0.5f, 1.0f}, {0.0f, -70.0f}, {900.0f, 80.0f});
    UIText* titleText = Text(*title, kTitleSize, kPlayingKey);
    GameObject* seconds = Node(world, "Seconds", panel);
    seconds->GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {0.0f, 20.0f}, {400.0f, 160.0f});
    UIText* secondsText = Text(*seconds, kSecondsSize, nullptr);
    GameObject* close = Node(world, "Close", panel);
    close->GetComponent<RectTransform>()->Place({0.5f, 0.0f}, {0.0f, 50.0f}, {460.0f, 140.0f});
    auto* closeImage = close->AddComponent<UiImage>();
    closeImage->color = kButton;
    closeImage->sprite = "ui/button";
    close->AddComponent<UiButton>()->onClick.Add([] {
        if (LocalAdvertising* service = LocalService()) service->Close();
    });
    GameObject* label = Node(world, "Label", close);
    label->GetComponent<RectTransform>()->Stretch(12.0f);
    Text(*label, kButtonTextSize, kCloseKey);

    auto* overlay = root->AddComponent<AdvertOverlay>();
    // These are filled in after AddComponent, so Awake must not rely on them; LateUpdate returns
    // early while the cover is unset.
    overlay->cover_ = Ref<GameObject>(cover);
    overlay->seconds_ = Ref<UIText>(secondsText);
    overlay->title_ = Ref<UIText>(titleText);
    cover->SetActive(false);
    return overlay;
}

void AdvertOverlay::Awake() { ClaimInstance(); }

void AdvertOverlay::LateUpdate() {
    const LocalAdvertising* service = LocalService();
    const bool on = service && service->IsShowing();
    GameObject* cover = cover_.get();
    if (!cover) return;
    // Acts only on the change, so the close button is selected once as the advert opens and the
    // selection is not pulled back every frame.
    if (cover->activeSelf() != on) {
        cover->SetActive(on);
        if (on) {
            if (auto* close = cover->GetComponentInChildren<UiButton>()) world().System<UiSystem>().Select(close);
        }
    }
    if (!on) return;
    // Rounds up, so 4.2 seconds left shows 5 and the number disappears only when no time is left.
    const int left = static_cast<int>(std::ceil(service->SecondsLeft()));
    // The remembered value starts at -1, which no countdown shows, so the first one is written
    // even if it is 0.
    if (UIText* text = seconds_.get(); text && left != shownSeconds_) {
        shownSeconds_ = left;
        text->text = left > 0 ? std::to_string(left) : std::string();
    }
    const bool reward = service->HasEarnedReward();
    // Starts as false to match the title built in Place. A later advert that has not yet earned
    // its reward turns the title back to the playing text.
    if (UIText* text = title_.get(); text && reward != shownReward_) {
        shownReward_ = reward;
        text->text = Localization::Instance().Translate(reward ? kRewardKey : kPlayingKey);
    }
}

}  // namespace vd
