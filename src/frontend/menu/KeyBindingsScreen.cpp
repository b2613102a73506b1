/*
 * Shows the keys of each action and carries out changes to them. Choose opens the capture prompt
 * for a slot, the prompt hands the caught key to Bind, and Bind passes it to InputBindings,
 * redraws the rows and describes the outcome in the message line. The bindings themselves live in
 * InputBindings; this screen holds no copy beyond its labels.
 */
#include "frontend/menu/KeyBindingsScreen.h"

#include "engine/ui/UIText.h"
#include "frontend/UiSoundsManager.h"
#include "frontend/menu/KeyCapturePrompt.h"
#include "frontend/menu/MenuText.h"
#include "progression/Localization.h"

namespace vd {
namespace {

constexpr const char* kActionKeyPrefix = "controls_";
constexpr const char* kEmptySlot = "controls_none";

std::string T(const std::string& key, const std::vector<FormatArg>& tokens = {}) {
    return Localization::Instance().Translate(key, tokens);
}

void Click() {
    if (UiSoundsManager* s = UiSoundsManager::Instance()) s->Click();
}

}  // namespace

std::string KeyBindingsScreen::ActionName(InputBindings::Action action) {
    // An action whose name is "x" is looked up as "controls_x", so each action needs a translation
    // under that pattern.
    return T(kActionKeyPrefix + std::string(InputBindings::Name(action)));
}

// The order of the tokens is part of each translation's format and differs between messages. An
// empty result clears the message line.
std::string KeyBindingsScreen::Describe(InputBindings::Action action, const std::string& key,
                                        const InputBindings::Rebind& r) {
    using Outcome = InputBindings::Rebind::Outcome;
    using Refusal = InputBindings::Rebind::Refusal;
    switch (r.outcome) {
        case Outcome::Bound:
        case Outcome::Unchanged:
            return T("controls_bound", {ActionName(action), key});
        case Outcome::Swapped:
            // The key came from the action's own other slot, so naming a second action would make
            // no sense.
            if (r.other == action) return T("controls_bound", {ActionName(action), key});
            // Nothing went back to the other action, so it simply lost the key.
            if (r.givenBack.empty()) return T("controls_moved", {key, ActionName(r.other), ActionName(action)});
            return T("controls_swapped", {key, ActionName(action), r.givenBack, ActionName(r.other)});
        case Outcome::Refused:
            switch (r.refusal) {
                case Refusal::Reserved:
                    return T(key == InputBindings::kEscapeKey ? "controls_reserved_back" : "controls_reserved_fullscreen");
                case Refusal::OnlyKey:
                    return T("controls_only_key", {key, ActionName(r.other)});
                case Refusal::BadSlot:
                case Refusal::None:
                    break;
            }
            break;
    }
    return {};
}

void KeyBindingsScreen::Show() {
    Activate(true);
    ShowKeys();
    Say({});
}

void KeyBindingsScreen::ShowKeys() {
    const InputBindings& bindings = InputBindings::Instance();
    // Every row is redrawn, since a swap can change a row other than the one edited.
    for (const Row& row : rows) {
        for (int slot = 0; slot < InputBindings::kSlots; ++slot) {
            const std::string key = bindings.KeyAt(row.action, slot);
            MenuText::Set(row.keys[static_cast<std::size_t>(slot)].get(), key.empty() ? T(kEmptySlot) : key);
        }
    }
}

void KeyBindingsScreen::Say(const std::string& text) { MenuText::Set(message.get(), text); }

void KeyBindingsScreen::Choose(InputBindings::Action action, int slot) {
    Click();
    if (KeyCapturePrompt* p = prompt.get()) p->Open(action, slot);
}

void KeyBindingsScreen::Bind(InputBindings::Action action, int slot, const std::string& key) {
    // The outcome is taken before the redraw, so the labels show what was really stored, even
    // after a refusal.
    const InputBindings::Rebind r = InputBindings::Instance().SetKey(action, slot, key);
    ShowKeys();
    Say(Describe(action, key, r));
}

void KeyBindingsScreen::ResetToDefaults() {
    Click();
    InputBindings::Instance().ResetToDefaults();
    ShowKeys();
    Say(T("controls_reset_done"));
}

}  // namespace vd
