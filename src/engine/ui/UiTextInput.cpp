/*
 * Edits one line of UTF-8 text through a byte-offset caret that is moved by whole code points.
 * Typed text, pasted-in values and compositions are filtered first, so the stored string holds no
 * control characters and bad bytes have already become U+FFFD. Edits that alter the text end by
 * refreshing the visible elements and then telling listeners; a composition is only drawn into the
 * display and stays out of the stored text until it is committed. The caret image is placed later,
 * in LateUpdate, from the shaped text.
 */
#include "engine/ui/UiTextInput.h"

#include "engine/ui/Utf8.h"

namespace vd {
namespace {

// Line breaks and other control characters have no place in a one-line field.
std::string Printable(std::string_view s) {
    std::string out;
    for (size_t i = 0; i < s.size();) {
        const char32_t cp = Utf8::Next(s, i);
        if (cp < 0x20 || cp == 0x7F) continue;
        Utf8::Append(out, cp);
    }
    return out;
}

}  // namespace

void UiTextInput::SetText(std::string text) {
    text = Printable(text);
    // The cut counts code points, not bytes, so a multi-byte character is never split.
    if (maxLength > 0) text = std::string(Utf8::Prefix(text, static_cast<size_t>(maxLength)));
    // Compared before the move below; setting the same text again still sends the caret to the end
    // but calls no listener.
    const bool changed = text != text_;
    text_ = std::move(text);
    caret_ = text_.size();
    Show();
    if (changed) onValueChanged.Invoke(text_);
}

UiEventMask UiTextInput::UiEvents() const {
    return UiSelectable::UiEvents() | UiEvent::Submit | UiEvent::Move | UiEvent::Text;
}

void UiTextInput::Insert(std::string_view typed) {
    std::string add = Printable(typed);
    if (maxLength > 0) {
        const size_t have = Utf8::Count(text_);
        // Guards the unsigned subtraction: text already at or over the limit gives 0 room instead
        // of wrapping round. With maxLength 5 and 4 code points present, typing "abc" adds only
        // "a".
        const size_t room = have >= static_cast<size_t>(maxLength) ? 0 : static_cast<size_t>(maxLength) - have;
        add = std::string(Utf8::Prefix(add, room));
    }
    if (add.empty()) return;
    text_.insert(caret_, add);
    caret_ += add.size();
    Changed();
}

void UiTextInput::Changed() {
    Show();
    onValueChanged.Invoke(text_);
}

void UiTextInput::OnText(const UiTextEvent& e) {
    if (!interactable) return;
    // Cleared before the insert, since Insert redraws and would otherwise show the composition
    // beside the committed text.
    composition_.clear();
    Insert(e.text);
    // Insert returns without redrawing when nothing fits or nothing printable came, so this
    // removes the old composition in that case.
    Show();
}

void UiTextInput::OnEditing(const UiEditingEvent& e) {
    if (!interactable) return;
    composition_ = Printable(e.composition);
    Show();
}

void UiTextInput::OnEditKey(UiEditKey key) {
    if (!interactable) return;
    switch (key) {
        case UiEditKey::Backspace:
            if (caret_ > 0) {
                // With "aé" and the caret at 3, Previous gives 1 and both bytes of "é" go.
                const size_t from = Utf8::Previous(text_, caret_);
                text_.erase(from, caret_ - from);
                caret_ = from;
                Changed();
            }
            break;
        case UiEditKey::Delete:
            if (caret_ < text_.size()) {
                text_.erase(caret_, Utf8::After(text_, caret_) - caret_);
                Changed();
            }
            break;
        case UiEditKey::CaretLeft:
            caret_ = Utf8::Previous(text_, caret_);
            break;
        case UiEditKey::CaretRight:
            caret_ = Utf8::After(text_, caret_);
            break;
        case UiEditKey::Home:
            caret_ = 0;
            break;
        case UiEditKey::End:
            caret_ = text_.size();
            break;
    }
}

bool UiTextInput::OnMove(UiNavigation direction) {
    // Left and right move the caret inside the text; at either end they move the focus on.
    if (direction == UiNavigation::Left && caret_ > 0) {
        OnEditKey(UiEditKey::CaretLeft);
        return true;
    }
    if (direction == UiNavigation::Right && caret_ < text_.size()) {
        OnEditKey(UiEditKey::CaretRight);
        return true;
    }
    return false;
}

void UiTextInput::OnSubmit() {
    if (interactable) onSubmit.Invoke(text_);
}

void UiTextInput::OnDeselect() {
    UiSelectable::OnDeselect();
    composition_.clear();
    Show();
}

void UiTextInput::Show() {
    const bool empty = text_.empty() && composition_.empty();
    if (UIText* t = textComponent.get()) {
        t->text = text_;
        if (!composition_.empty()) t->text.insert(caret_, composition_);
        t->gameObject().SetActive(!empty || !placeholder);
    }
    if (UIText* p = placeholder.get()) p->gameObject().SetActive(empty);
}

void UiTextInput::LateUpdate() {
    UiSelectable::LateUpdate();
    RectTransform* c = caret.get();
    if (!c) return;
    const UIText* t = textComponent.get();
    const bool show = isSelected() && interactable && t;
    if (c->gameObject().activeSelf() != show) c->gameObject().SetActive(show);
    // Without shaped text there are no glyph positions to measure from.
    if (!show || !t->shaped()) return;
    // The caret stands after the composition, where the next character goes.
    const glm::vec2 at = t->shaped()->CaretPosition(caret_ + composition_.size());
    const auto* tr = t->GetComponent<RectTransform>();
    const auto* own = GetComponent<RectTransform>();
    if (!tr || !own) return;
    const float k = tr->pixelScale().x > 0.0f ? tr->pixelScale().x : 1.0f;
    // From window pixels to this field's frame: x from its left edge, y its middle.
    const float x = (t->textOrigin().x + at.x - own->screenRect().min.x) / k;
    c->Place({0.0f, 0.5f}, {x, 0.0f}, {kCaretWidth, t->fontSize * 1.2f});
    c->pivot = {0.5f, 0.5f};
}

}  // namespace vd
