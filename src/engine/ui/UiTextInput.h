#pragma once
// A single-line text field: while it has the focus it takes typed and IME-committed text
// (UTF-8) at its caret, shows the IME's composition at the caret until it is committed, and
// edits with Backspace, Delete, the caret keys, Home and End. Enter (Submit) calls onSubmit.
// It shows its text in `textComponent` (the placeholder while the text is empty and nothing is
// being composed), and places `caret` (a thin image) at the caret while it has the focus.

#include <string>

#include "engine/Ref.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIText.h"
#include "engine/ui/UiCallbacks.h"
#include "engine/ui/UiSelectable.h"

namespace vd {

class UiTextInput : public UiSelectable {
public:
    static constexpr float kCaretWidth = 3.0f;  // canvas units

    Ref<UIText> textComponent;
    Ref<UIText> placeholder;
    Ref<RectTransform> caret;
    int maxLength = 0;  // code points; 0: no limit
    UiCallbacks<const std::string&> onValueChanged;
    UiCallbacks<const std::string&> onSubmit;

    const std::string& text() const { return text_; }
    void SetText(std::string text);  // cut to maxLength; the caret goes to the end
    size_t caretOffset() const { return caret_; }  // bytes into text()
    const std::string& composition() const { return composition_; }

    void LateUpdate() override;
    UiEventMask UiEvents() const override;
    void OnSubmit() override;
    bool OnMove(UiNavigation direction) override;
    void OnText(const UiTextEvent& e) override;
    void OnEditing(const UiEditingEvent& e) override;
    void OnEditKey(UiEditKey key) override;
    void OnDeselect() override;
    const char* UiKind() const override { return "input"; }

private:
    void Insert(std::string_view typed);
    void Changed();
    void Show();
    std::string text_;
    std::string composition_;
    size_t caret_ = 0;
};

}  // namespace vd
