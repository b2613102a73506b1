/*
 * Assembles menu widgets in layers: a bare node gets its RectTransform, a placing method sets
 * where it sits, and drawing methods add images and text, which the buttons, bars and pop-ups then
 * combine. Placing methods return the object, while drawing ones return the component for the
 * caller to adjust. Callers give offsets with y down, and they are negated here because
 * RectTransform's y runs up.
 */
#include "frontend/menu/MenuUiBuilder.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiFocusScope.h"
#include "engine/ui/UiImage.h"
#include "progression/LocalizedText.h"

namespace vd {
namespace {

constexpr float kLabelInset = 10.0f;
constexpr float kIconInset = 26.0f;
constexpr float kOutline = 2.0f;
constexpr float kBackSize = 140.0f;
constexpr glm::vec2 kBackAt{40.0f, 30.0f};

}  // namespace

GameObject* MenuUiBuilder::Node(const std::string& name, GameObject* parent) {
    GameObject* go = world_.Create(name, parent ? &parent->transform() : nullptr);
    go->AddComponent<RectTransform>();
    return go;
}

GameObject* MenuUiBuilder::At(const std::string& name, GameObject* parent, glm::vec2 at, glm::vec2 size) {
    GameObject* go = Node(name, parent);
    auto* rt = go->GetComponent<RectTransform>();
    // With anchors and pivot all at the top-left, the position is a plain corner offset: the back
    // button's {40, 30} becomes (40, -30).
    rt->anchorMin = rt->anchorMax = rt->pivot = {0.0f, 1.0f};
    rt->anchoredPosition = {at.x, -at.y};
    rt->sizeDelta = size;
    return go;
}

GameObject* MenuUiBuilder::Centered(const std::string& name, GameObject* parent, glm::vec2 offset, glm::vec2 size) {
    GameObject* go = Node(name, parent);
    go->GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {offset.x, -offset.y}, size);
    return go;
}

GameObject* MenuUiBuilder::Fill(const std::string& name, GameObject* parent, float inset) {
    GameObject* go = Node(name, parent);
    go->GetComponent<RectTransform>()->Stretch(inset);
    return go;
}

UiImage* MenuUiBuilder::Image(GameObject* go, const glm::vec4& color, const std::string& sprite, bool raycast) {
    auto* image = go->AddComponent<UiImage>();
    image->color = color;
    image->sprite = sprite;
    image->raycastTarget = raycast;
    if (sprite == MenuLook::kPanelSprite) image->sliceBorder = MenuLook::kPanelCorner;
    return image;
}

UIText* MenuUiBuilder::Label(GameObject* go, const std::string& key, float size, UIText::HAlign align,
                             const std::vector<std::string>& tokens) {
    UIText* text = Text(go, size, align);
    auto* localized = go->AddComponent<LocalizedText>();
    // The translation happens when LocalizedText starts, so key and tokens have to be set before
    // then.
    localized->key = key;
    localized->tokens = tokens;
    return text;
}

UIText* MenuUiBuilder::Text(GameObject* go, float size, UIText::HAlign align) {
    auto* text = go->AddComponent<UIText>();
    text->fontSize = size;
    // Best fit can shrink text to this floor: size 44 may drop to 28, while size 20 keeps 20 so
    // the floor never exceeds the size.
    text->minFontSize = std::min(size, MenuLook::kSmall);
    text->bestFit = true;
    text->hAlign = align;
    text->vAlign = UIText::VAlign::Middle;
    text->color = MenuLook::kText;
    // Lets a press on a label reach the button image beneath it.
    text->raycastTarget = false;
    return text;
}

UiButton* MenuUiBuilder::Button(GameObject* go, const std::string& key, const glm::vec4& color,
                                std::function<void()> onClick, float textSize) {
    Image(go, color, "ui/button", true);
    auto* button = go->AddComponent<UiButton>();
    // An empty function is left out, since calling one would throw.
    if (onClick) button->onClick.Add(std::move(onClick));
    if (!key.empty()) Label(Fill("Label", go, kLabelInset), key, textSize)->outlineWidth = kOutline;
    return button;
}

UiButton* MenuUiBuilder::IconButton(GameObject* go, const std::string& icon, const glm::vec4& color,
                                    std::function<void()> onClick) {
    // The empty key skips the label, leaving the middle free for the icon.
    UiButton* button = Button(go, "", color, std::move(onClick));
    Image(Fill("Icon", go, kIconInset), MenuLook::kText, icon);
    return button;
}

UiButton* MenuUiBuilder::BackButton(GameObject* screen, std::function<void()> onClick) {
    return IconButton(At("Back", screen, kBackAt, {kBackSize, kBackSize}), "icons/back", MenuLook::kSecondary,
                      std::move(onClick));
}

UiImage* MenuUiBuilder::Bar(GameObject* go, const glm::vec4& fill) {
    Image(go, MenuLook::kTrack);
    // The fill spans the whole track, and fillAmount rather than width shows the value, from 0 to
    // 1; callers set it through the returned pointer.
    UiImage* bar = Image(Fill("Fill", go), fill);
    bar->fillMethod = UiFillMethod::Horizontal;
    bar->fillAmount = 0.0f;
    return bar;
}

GameObject* MenuUiBuilder::PopUp(const std::string& name, GameObject* parent, glm::vec2 size) {
    // The panel hangs under this backdrop, so toggling the returned panel's parent switches
    // dimming, focus scope and panel together.
    GameObject* popUp = Fill(name, parent);
    Image(popUp, MenuLook::kDim, "", true);  // takes the pointer: nothing under it reacts
    popUp->AddComponent<UiFocusScope>();     // and the keys and the gamepad while it is open
    GameObject* panel = Centered("Panel", popUp, {0.0f, 0.0f}, size);
    Image(panel, MenuLook::kPanel, MenuLook::kPanelSprite, true);
    return panel;
}

}  // namespace vd
