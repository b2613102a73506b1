/*
 * Translates the panel's texts each time it is shown, so a language change is picked up, and
 * routes its two buttons to the actions set from outside.
 */
#include "services/ConsentPanel.h"

#include "engine/GameObject.h"
#include "progression/Localization.h"
#include "services/MaxIntegration.h"

namespace vd {
namespace {

void Fill(std::string& value, const Ref<UIText>& label, const char* key) {
    value = Localization::Instance().Translate(key);
    if (label) label->text = value;
}

}  // namespace

void ConsentPanel::Show() {
    Fill(title, titleLabel, kTitleKey);
    Fill(text, textLabel, kTextKey);
    Fill(acceptText, acceptLabel, kAcceptKey);
    Fill(termsText, termsLabel, kTermsKey);
    gameObject().SetActive(true);
}

void ConsentPanel::Hide() { gameObject().SetActive(false); }

bool ConsentPanel::IsShown() const { return gameObject().activeSelf(); }

void ConsentPanel::Accept() {
    if (!IsShown()) return;
    // A set action replaces the default entirely, so it has to call AcceptGdpr itself for the
    // consent to be recorded.
    if (onAccept) {
        onAccept();
        return;
    }
    if (MaxIntegration* ads = MaxIntegration::Instance()) ads->AcceptGdpr();
}

void ConsentPanel::OpenTerms() {
    if (onTerms) onTerms();
}

}  // namespace vd
