#pragma once
// The consent panel of the first launch: a title, a text, an accept button and a link to the
// privacy policy. There is no decline: rewarded adverts are not loaded until the player
// accepts. The panel's object is hidden until the advert controller shows it.
//
// The accept button calls Accept(). The menu sets `onAccept` to its own accept action (click
// sound, outline back on, then MaxIntegration::AcceptGdpr); without one the panel goes to the
// advert controller directly.

#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/UIText.h"

namespace vd {

class ConsentPanel : public Component {
public:
    // Text keys of the panel (assets/localization/services.json).
    static constexpr const char* kTitleKey = "gdpr_title";
    static constexpr const char* kTextKey = "gdpr_text";
    static constexpr const char* kAcceptKey = "gdpr_accept";
    static constexpr const char* kTermsKey = "gdpr_terms";

    // The panel's labels, set in the scene; an unset one is skipped.
    Ref<UIText> titleLabel;
    Ref<UIText> textLabel;
    Ref<UIText> acceptLabel;
    Ref<UIText> termsLabel;

    // The texts in the active language, filled when the panel shows.
    std::string title;
    std::string text;
    std::string acceptText;
    std::string termsText;

    std::function<void()> onAccept;  // the accept button's action; unset: MaxIntegration::AcceptGdpr
    std::function<void()> onTerms;   // the privacy-policy link's action (the menu opens the page)

    // Fills the texts and labels, then shows the panel's object.
    void Show();
    void Hide();
    bool IsShown() const;

    // The accept button. Ignored while the panel is hidden, so a double tap accepts once.
    void Accept();
    // The privacy-policy link.
    void OpenTerms();
};

}  // namespace vd
