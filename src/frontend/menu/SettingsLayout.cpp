/*
 * Builds the widgets of the settings screen, the key bindings screen and the key prompt, and
 * stores in those screens the sliders, images and texts they work with later. Build makes the
 * bindings screen and the prompt first, because the Controls button in the settings needs the
 * bindings screen as its target. The remaining functions each fill one column or screen. Actions
 * that call a screen hold a Ref to it and test it when pressed.
 */
#include "frontend/menu/SettingsLayout.h"

#include <functional>
#include <iterator>
#include <string>

#include "core/Graphics.h"
#include "core/InputBindings.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIText.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSlider.h"
#include "frontend/AudioManager.h"
#include "frontend/SoundsButton.h"
#include "frontend/UiSoundsManager.h"
#include "frontend/VibroButton.h"
#include "frontend/menu/BrowserLink.h"
#include "frontend/menu/KeyBindingsScreen.h"
#include "frontend/menu/KeyCapturePrompt.h"
#include "frontend/menu/MenuController.h"
#include "frontend/menu/MenuUiBuilder.h"
#include "frontend/menu/SettingsScreen.h"
#include "progression/Language.h"

namespace vd {
namespace {

using L = MenuLook;
using HAlign = UIText::HAlign;

// The left column spans 50 to 770 and the right one 860 to 1580, both inside the panel's width of
// 1640.
constexpr float kColumnWidth = 720.0f;
constexpr float kLeft = 50.0f;    // the left column's x in the panel
constexpr float kRight = 860.0f;  // the right column's x
// Three choices and two gaps fill a column exactly: 3 * 226 + 2 * 21 = 720. Change one of these
// numbers and the others have to follow.
constexpr float kChoiceWidth = 226.0f;
constexpr float kChoiceHeight = 100.0f;
constexpr float kChoiceGap = 21.0f;
constexpr float kLabelHeight = 70.0f;
// A step of 80 with a height of 72 leaves 8 between rows.
constexpr float kBindingRow = 80.0f;  // rows of the key bindings, step
constexpr float kBindingHeight = 72.0f;

// Makes the action of a back button. It keeps a Ref instead of the raw pointer, so a press after
// the controller is gone does nothing.
std::function<void()> BackOf(MenuController* controller) {
    Ref<MenuController> menu(controller);
    return [menu] {
        if (menu) menu->NavigateBack();
    };
}

void Click() {
    if (UiSoundsManager* sounds = UiSoundsManager::Instance()) sounds->Click();
}

// A volume slider: a track, its fill and a handle.
UiSlider* VolumeSlider(MenuUiBuilder& b, GameObject* go) {
    b.Image(go, L::kTrack, "ui/panel", true);
    auto* slider = go->AddComponent<UiSlider>();
    GameObject* fill = b.Node("Fill", go);
    b.Image(fill, L::kGold, "ui/panel");
    // The fill gets no margin of its own, while the handle below gets offsets of 30 to the sides
    // and 14 up and down.
    fill->GetComponent<RectTransform>()->SetOffsets({0, 0}, {0, 0});
    GameObject* handle = b.Node("Handle", go);
    b.Image(handle, L::kText, "ui/button");
    handle->GetComponent<RectTransform>()->SetOffsets({-30, -14}, {30, 14});
    // Fill and handle are plain children of the slider's object; these two references are what
    // ties them to the slider.
    slider->fillRect = fill->GetComponent<RectTransform>();
    slider->handleRect = handle->GetComponent<RectTransform>();
    return slider;
}

// A choice button of a row: its own text, or a translated one.
UiButton* ChoiceButton(MenuUiBuilder& b, GameObject* panel, const std::string& name, glm::vec2 at,
                       const std::string& key, const std::string& text, std::function<void()> action) {
    GameObject* button = b.At(name, panel, at, {kChoiceWidth, kChoiceHeight});
    UiButton* pressed = b.Button(button, key, L::kSecondary, std::move(action), L::kBody);
    // Without a key the button gets a label with the text as given, for language names and values
    // such as "125 %". With a key `text` is ignored.
    if (key.empty()) b.Text(b.Fill("Label", button, 8), L::kBody)->text = text;
    return pressed;
}

// The place of choice i in a row at height y. Index 2 gives x = 860 + 2 * 247 = 1354, ending at
// 1580; index 3 would run past the panel's edge, so callers keep i below 3 or wrap it.
glm::vec2 ChoiceAt(float y, size_t i) { return {kRight + static_cast<float>(i) * (kChoiceWidth + kChoiceGap), y}; }

// Fills the left column from top to bottom: switches, volumes, page buttons. The two sliders are
// stored in the screen, because its Show sets them to the current volumes.
void BuildSoundColumn(MenuUiBuilder& b, GameObject* panel, SettingsScreen& screen) {
    // The two switches, each an icon button with its name.
    auto toggle = [&](const char* name, float y, const char* key) {
        GameObject* button = b.At(name, panel, {kLeft, y}, {L::kTouch, L::kTouch});
        b.Image(button, L::kText, "", true);
        // The click action is added by the caller, since the component that handles it is put on
        // the object only after this returns.
        button->AddComponent<UiButton>();
        // The name starts 170 from the column's left edge and takes the remaining 550.
        b.Label(b.At(name + std::string("Label"), panel, {kLeft + 170, y}, {kColumnWidth - 170, L::kTouch}), key,
                L::kBody, HAlign::Left);
        return button;
    };
    GameObject* sound = toggle("Sound", 30, "settings_sound");
    Ref<SoundsButton> soundRef(sound->AddComponent<SoundsButton>());
    sound->GetComponent<UiButton>()->onClick.Add([soundRef] {
        if (soundRef) soundRef->OnBtnClick();
    });
    GameObject* vibro = toggle("Vibration", 190, "settings_vibration");
    Ref<VibroButton> vibroRef(vibro->AddComponent<VibroButton>());
    vibro->GetComponent<UiButton>()->onClick.Add([vibroRef] {
        if (vibroRef) vibroRef->OnBtnClick();
    });

    // The volumes.
    b.Label(b.At("SoundVolumeLabel", panel, {kLeft, 360}, {kColumnWidth, kLabelHeight}), "settings_sound_volume",
            L::kBody, HAlign::Left);
    // The slider is 30 shorter than the column at each end, the same amount as the handle's side
    // offsets, which leaves the handle room at both ends.
    screen.soundsVolume = VolumeSlider(b, b.At("SoundVolume", panel, {kLeft + 30, 440}, {kColumnWidth - 60, 40}));
    // The value goes straight to the audio manager and the lambda captures nothing, so no Ref to
    // the screen is needed.
    screen.soundsVolume->onValueChanged.Add([](float v) { AudioManager::SetSoundsVolume(v); });
    b.Label(b.At("MusicVolumeLabel", panel, {kLeft, 500}, {kColumnWidth, kLabelHeight}), "settings_music_volume",
            L::kBody, HAlign::Left);
    screen.musicVolume = VolumeSlider(b, b.At("MusicVolume", panel, {kLeft + 30, 580}, {kColumnWidth - 60, 40}));
    screen.musicVolume->onValueChanged.Add([](float v) { AudioManager::SetMusicVolume(v); });

    // The pages in the browser; a long name takes two lines.
    const float half = (kColumnWidth - 30) / 2;
    // The link is captured as a bare pointer, so it has to outlive the button, as a string
    // constant does.
    auto page = [&](const char* name, float x, const char* key, const char* link) {
        UiButton* button = b.Button(b.At(name, panel, {x, 700}, {half, 120}), key, L::kSecondary, [link] {
            Click();
            BrowserLink::Open(link);
        }, L::kBody);
        // Finds the text by its child name "Label"; if the builder named it otherwise, the text
        // would stay on one line.
        if (auto* label = button->gameObject().transform().Find("Label")) label->gameObject().GetComponent<UIText>()->wrap = true;
    };
    page("Privacy", kLeft, "gdpr_terms", BrowserLink::kPrivacyPolicy);
    page("SocialPage", kLeft + half + 30, "settings_social_page", BrowserLink::kSocialPage);
}

// Fills the right column: languages, graphics quality, text size and the way to the key bindings.
// Quality and text size buttons are also recorded in the screen, which recolours them when the
// choice changes.
void BuildChoiceColumn(MenuUiBuilder& b, GameObject* panel, SettingsScreen& screen, KeyBindingsScreen& controls,
                       MenuController* controller) {
    struct LanguageChoice {
        // Has to be spelled exactly as Language::ISO() gives it: it is compared with that, passed
        // to SetLanguage and made part of the button's name.
        const char* code;
        const char* name;  // in its own language, so a player finds it in any language
    };
    constexpr LanguageChoice kLanguages[] = {{"EN", "English"}, {"RU", "Русский"},  {"TH", "ไทย"},
                                             {"JA", "日本語"},   {"KO", "한국어"},   {"CH-s", "简体中文"}};
    constexpr size_t kPerRow = 3;
    Ref<SettingsScreen> self(&screen);

    b.Label(b.At("LanguageLabel", panel, {kRight, 20}, {kColumnWidth, kLabelHeight}), "settings_language", L::kBody,
            HAlign::Left);
    for (size_t i = 0; i < std::size(kLanguages); ++i) {
        const LanguageChoice& l = kLanguages[i];
        // Languages wrap after three: index 4 is row 1, column 1, so y = 95 + 115 = 210 and x =
        // 860 + 247 = 1107.
        glm::vec2 at = ChoiceAt(95 + static_cast<float>(i / kPerRow) * (kChoiceHeight + 15), i % kPerRow);
        UiButton* button = ChoiceButton(b, panel, std::string("Language") + l.code, at, "", l.name,
                                        [self, code = std::string(l.code)] {
                                            if (self) self->SetLanguage(code);
                                        });
        // The current language is marked once, while building. No list is needed to move the mark,
        // because a change of language loads the menu scene again.
        if (Language::ISO() == l.code) button->gameObject().GetComponent<UiImage>()->color = L::kButton;
    }

    b.Label(b.At("QualityLabel", panel, {kRight, 330}, {kColumnWidth, kLabelHeight}), "settings_quality", L::kBody,
            HAlign::Left);
    for (size_t i = 0; i < std::size(GraphicsService::kAll); ++i) {
        const GraphicsQuality q = GraphicsService::kAll[i];
        // The name is used twice, in the object's name and in the text key, so a new quality level
        // also needs a "quality_" text.
        const std::string name(GraphicsService::Name(q));
        UiButton* button = ChoiceButton(b, panel, "Quality" + name, ChoiceAt(405, i), "quality_" + name, "", [self, q] {
            if (self) self->SetQuality(q);
        });
        // The image is stored with its value, so ShowChoices can tell which button to highlight.
        screen.qualityChoices.push_back({q, Ref<UiImage>(button->gameObject().GetComponent<UiImage>())});
    }

    b.Label(b.At("TextScaleLabel", panel, {kRight, 525}, {kColumnWidth, kLabelHeight}), "settings_text_size", L::kBody,
            HAlign::Left);
    // These choices do not wrap: a fourth percentage would fall outside the panel.
    for (size_t i = 0; i < std::size(UIText::kTextScalePercents); ++i) {
        const int percent = UIText::kTextScalePercents[i];
        UiButton* button = ChoiceButton(b, panel, "TextScale" + std::to_string(percent), ChoiceAt(600, i), "",
                                        std::to_string(percent) + " %", [self, percent] {
                                            if (self) self->SetTextScale(percent);
                                        });
        screen.textScaleChoices.push_back({percent, Ref<UiImage>(button->gameObject().GetComponent<UiImage>())});
    }

    Ref<MenuController> menu(controller);
    Ref<KeyBindingsScreen> target(&controls);
    b.Button(b.At("Controls", panel, {kRight, 730}, {kColumnWidth - 20, 110}), "settings_controls", L::kButton,
             [menu, target] {
                 // The bindings screen and the controller are separate objects, so both are tested
                 // before navigating.
                 if (menu && target) menu->NavigateForward(target.get());
             },
             L::kBody);
}

// Fills the key bindings screen: a row for each action with a button for each key slot, and a
// message line below. Only the buttons and empty labels are made here; the labels are handed to
// the screen through its rows.
void BuildControls(MenuUiBuilder& b, KeyBindingsScreen& screen, MenuController* controller) {
    GameObject* root = &screen.gameObject();
    b.Image(root, L::kDim, "", true);
    b.BackButton(root, BackOf(controller));
    b.Label(b.At("Title", root, {300, 40}, {1100, 110}), "settings_controls", L::kTitle)->outlineWidth = 3.0f;
    Ref<KeyBindingsScreen> self(&screen);
    b.Button(b.At("Reset", root, {1420, 30}, {460, L::kTouch}), "controls_reset", L::kSecondary, [self] {
        if (self) self->ResetToDefaults();
    });
    GameObject* panel = b.At("Panel", root, {140, 180}, {1640, 880});
    b.Image(panel, L::kPanel, "ui/panel");
    // The message starts at 750, so nine rows fit above it: the ninth ends at 16 + 8 * 80 + 72 =
    // 728, and a tenth would overlap it.
    for (int a = 0; a < InputBindings::kActionCount; ++a) {
        const auto action = static_cast<InputBindings::Action>(a);
        const std::string name(InputBindings::Name(action));
        GameObject* row = b.At(name, panel, {40, 16 + static_cast<float>(a) * kBindingRow}, {1560, kBindingHeight});
        // The action's name completes the text key, so every action needs a "controls_" text.
        b.Label(b.At("Name", row, {20, 0}, {640, kBindingHeight}), "controls_" + name, L::kBody, HAlign::Left);
        KeyBindingsScreen::Row keys;
        keys.action = action;
        for (int slot = 0; slot < InputBindings::kSlots; ++slot) {
            // Slot 0 starts at 700 and slot 1 at 1140, ending at 1560, the full width of the row;
            // a third slot would not fit.
            GameObject* key = b.At("Key" + std::to_string(slot), row, {700 + static_cast<float>(slot) * 440, 0},
                                   {420, kBindingHeight});
            // Built without a text key, because the key's label is a separate text that the screen
            // keeps and can change.
            b.Button(key, "", L::kSecondary, [self, action, slot] {
                if (self) self->Choose(action, slot);
            });
            keys.keys[static_cast<size_t>(slot)] = b.Text(b.Fill("Label", key, 6), L::kBody);
        }
        // Added after the slot loop because the list receives a copy; a label set later would not
        // reach it.
        screen.rows.push_back(keys);
    }
    UIText* message = b.Text(b.At("Message", panel, {60, 750}, {1520, 110}), L::kBody);
    message->wrap = true;
    message->color = L::kGold;
    screen.message = message;
}

// Fills the panel of the key prompt. The large text gets no wording here and is handed to the
// prompt, while the hint below it is a fixed translated text.
void BuildPrompt(MenuUiBuilder& b, KeyCapturePrompt& prompt, GameObject* panel, MenuController* controller) {
    (void)controller;
    UIText* text = b.Text(b.At("Text", panel, {60, 40}, {980, 200}), L::kTitle);
    text->wrap = true;
    text->outlineWidth = 2.0f;
    prompt.text = text;
    b.Label(b.At("Hint", panel, {60, 250}, {980, 80}), "controls_press_hint", L::kBody)->color = L::kMuted;
    Ref<KeyCapturePrompt> self(&prompt);
    b.Button(b.At("Cancel", panel, {300, 360}, {500, L::kTouch}), "controls_cancel", L::kSecondary, [self] {
        if (self) self->Cancel();
    });
}

}  // namespace

void SettingsLayout::Build(MenuUiBuilder& b, SettingsScreen& settings, const Context& context) {
    // The key bindings screen beside the settings, and its prompt over everything.
    GameObject* controlsObject = b.Fill("Controls", &settings.gameObject().transform().parent()->gameObject());
    // Both the bindings screen and the prompt start inactive, so building the settings does not
    // bring them up.
    controlsObject->SetActive(false);
    auto* controls = controlsObject->AddComponent<KeyBindingsScreen>();
    GameObject* promptPanel = b.PopUp("KeyPrompt", context.popUpParent, {1100, 560});
    // PopUp returns the inner panel, while its parent is the whole pop-up. The parent is what gets
    // hidden and carries the component; hiding just the panel would leave the rest active.
    GameObject* promptObject = &promptPanel->transform().parent()->gameObject();
    promptObject->SetActive(false);
    auto* prompt = promptObject->AddComponent<KeyCapturePrompt>();
    // The prompt and the bindings screen refer to each other, so both have to exist before either
    // link is set.
    prompt->owner = controls;
    controls->prompt = prompt;

    GameObject* root = &settings.gameObject();
    b.Image(root, L::kDim, "", true);
    b.BackButton(root, BackOf(context.controller));
    b.Label(b.At("Title", root, {300, 40}, {1320, 110}), "menu_settings", L::kTitle)->outlineWidth = 3.0f;
    GameObject* panel = b.At("Panel", root, {140, 180}, {1640, 880});
    b.Image(panel, L::kPanel, "ui/panel");
    BuildSoundColumn(b, panel, settings);
    // Receives the bindings screen while it is still empty; the Controls button needs just the
    // object, and its rows follow in the next call.
    BuildChoiceColumn(b, panel, settings, *controls, context.controller);
    BuildControls(b, *controls, context.controller);
    BuildPrompt(b, *prompt, promptPanel, context.controller);
}

}  // namespace vd
