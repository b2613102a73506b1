#pragma once
// The look of the settings screen and of the key bindings screen with its key prompt.
// Settings (paths under Settings/Panel): on the left Sound, Vibration, SoundVolume,
// MusicVolume, Privacy and SocialPage; on the right Language<code>, Quality<low|medium|high>,
// TextScale<100|125|150> and Controls, which opens the key bindings. Key bindings (paths under
// Controls): Back, Reset, Panel/<action>/Key0 and Key1, Panel/Message; the prompt is the
// pop-up KeyPrompt with Panel/Cancel.

namespace vd {

class GameObject;
class KeyBindingsScreen;
class KeyCapturePrompt;
class MenuController;
class MenuUiBuilder;
class SettingsScreen;

class SettingsLayout {
public:
    struct Context {
        MenuController* controller = nullptr;
        GameObject* popUpParent = nullptr;  // where the key prompt goes (over every screen)
    };
    // Builds the three; the key bindings screen and the prompt are made here, under the parent
    // of the settings screen's object and under `popUpParent`.
    static void Build(MenuUiBuilder& b, SettingsScreen& settings, const Context& context);
};

}  // namespace vd
