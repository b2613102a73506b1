#pragma once
// What a UI component implements to receive pointer, navigation and text events. A component
// derives from Component and UiEventHandler, says in `UiEvents()` which events it takes, and
// overrides their handlers.
//
// Routing: a pointer event goes to the top-most graphic under the pointer that is a raycast
// target, then up its parents to the first object with a handler that takes that event; every
// handler on that object that takes it is called ("the parent receives what a child leaves":
// a button inside a scroll view takes the click, the scroll view the drag). Enter and exit go
// to every object along the hovered chain that the pointer entered or left. Navigation and
// text events go to the selected object (and up its parents in the same way).
//
// Pointer sequence for one pointer: Down (the object that takes it is the press target) →
// Move while pressed (to the press target, if it takes Move) → BeginDrag once the pointer has
// moved past the drag threshold (to the first object up the chain that takes drags) → Drag
// → EndDrag → Up (to the press target) → Click (when released over the press target, and
// no drag began).

#include <cstdint>

#include <glm/vec2.hpp>

#include "engine/ui/UiInput.h"

namespace vd {

class GameObject;
class UiSystem;

enum class UiEvent : std::uint32_t {
    PointerEnter = 1u << 0,
    PointerExit = 1u << 1,
    PointerDown = 1u << 2,
    PointerUp = 1u << 3,
    PointerClick = 1u << 4,
    PointerMove = 1u << 5,
    BeginDrag = 1u << 6,
    Drag = 1u << 7,
    EndDrag = 1u << 8,
    Scroll = 1u << 9,
    Move = 1u << 10,    // arrows / d-pad while selected
    Submit = 1u << 11,  // Enter / gamepad A while selected
    Cancel = 1u << 12,  // Escape / gamepad B / back while selected
    Select = 1u << 13,
    Deselect = 1u << 14,
    Text = 1u << 15,    // typed text, IME composition and editing keys while selected
};

using UiEventMask = std::uint32_t;
constexpr UiEventMask operator|(UiEvent a, UiEvent b) {
    return static_cast<UiEventMask>(a) | static_cast<UiEventMask>(b);
}
constexpr UiEventMask operator|(UiEventMask a, UiEvent b) { return a | static_cast<UiEventMask>(b); }
constexpr bool Takes(UiEventMask mask, UiEvent e) { return (mask & static_cast<UiEventMask>(e)) != 0; }

// One pointer's state as the handlers see it. Positions are window pixels (y down); `delta`
// is the movement since the previous event of this pointer, and `canvasDelta` the same in
// the canvas units of the object the event was sent to (y up, as RectTransform counts).
struct UiPointerData {
    int pointerId = kMousePointerId;
    glm::vec2 position{0.0f};
    glm::vec2 delta{0.0f};
    glm::vec2 canvasDelta{0.0f};
    glm::vec2 pressPosition{0.0f};
    glm::vec2 scrollDelta{0.0f};  // wheel notches (Scroll only)
    GameObject* pressTarget = nullptr;  // the object that took the Down
    bool dragging = false;
    UiSystem* ui = nullptr;
};

class UiEventHandler {
public:
    virtual ~UiEventHandler() = default;
    virtual UiEventMask UiEvents() const = 0;
    // What --dump-ui calls the element ("button", "slider"...); null: not an element kind.
    virtual const char* UiKind() const { return nullptr; }

    virtual void OnPointerEnter(UiPointerData& e) { (void)e; }
    virtual void OnPointerExit(UiPointerData& e) { (void)e; }
    virtual void OnPointerDown(UiPointerData& e) { (void)e; }
    virtual void OnPointerUp(UiPointerData& e) { (void)e; }
    virtual void OnPointerClick(UiPointerData& e) { (void)e; }
    virtual void OnPointerMove(UiPointerData& e) { (void)e; }
    virtual void OnBeginDrag(UiPointerData& e) { (void)e; }
    virtual void OnDrag(UiPointerData& e) { (void)e; }
    virtual void OnEndDrag(UiPointerData& e) { (void)e; }
    virtual void OnScroll(UiPointerData& e) { (void)e; }
    // Returns whether it used the move (a slider takes left/right); an unused move moves the
    // focus to the nearest selectable that way.
    virtual bool OnMove(UiNavigation direction) {
        (void)direction;
        return false;
    }
    virtual void OnSubmit() {}
    // Returns whether it used the back press; an unused one goes to the back-key service.
    virtual bool OnCancel() { return false; }
    virtual void OnSelect() {}
    virtual void OnDeselect() {}
    virtual void OnText(const UiTextEvent& e) { (void)e; }
    virtual void OnEditing(const UiEditingEvent& e) { (void)e; }
    virtual void OnEditKey(UiEditKey key) { (void)key; }
};

}  // namespace vd
