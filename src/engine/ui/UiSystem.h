#pragma once
// The UI of one world: its canvases, the layout pass, the drawing lists and the event system.
// Reached with world.System<UiSystem>() (a Canvas creates it when it wakes).
//
// What the platform does each frame:
//   ui.Feed(input);        // window size, safe area, then this frame's events (handlers run)
//   world.Frame(dt);
//   ui.BuildDrawLists();   // lays out again and fills each canvas's UiDrawList (desktop draws)
//
// Layout walks every active canvas's tree: each RectTransform's rectangle from its parent's,
// layout groups placing their children, masks clipping. It runs in Feed and BuildDrawLists
// and whenever asked (Layout), and costs a walk of the tree; texts are shaped only when they
// changed.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/Ref.h"
#include "engine/World.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiEventHandler.h"
#include "engine/ui/UiInput.h"
#include "engine/ui/UiRect.h"

namespace vd {

class Canvas;
class GameObject;
class RectTransform;
class UiGraphic;
class UiScrollView;
class UiFocusScope;
class UiSelectable;

class UiSystem : public WorldSystem {
public:
    static constexpr float kDragThreshold = 10.0f;  // canvas units a press moves before it drags
    static constexpr float kFocusRingWidth = 4.0f;  // canvas units
    static constexpr glm::vec4 kFocusRingColor{1.0f, 0.85f, 0.25f, 1.0f};

    explicit UiSystem(World& world);
    ~UiSystem() override;

    // --- the platform's side
    void Feed(const UiFrameInput& input);
    void SetScreen(glm::ivec2 size, const UiPixelRect& safeArea = {});
    void Layout();
    void BuildDrawLists();
    // The active canvases in drawing order (after a layout).
    std::vector<Canvas*> CanvasesInDrawOrder() const;
    UiTextInputRequest textInput() const;

    glm::ivec2 screenSize() const { return screen_; }
    // The safe area in window pixels, y down (the whole window when none was set).
    UiPixelRect safeArea() const;
    // The scale of the screen canvases (window pixels per canvas unit).
    float screenScale() const;

    // --- elements after the last layout
    struct Element {
        GameObject* object = nullptr;
        RectTransform* rect = nullptr;  // may be null (an object without one fills its parent)
        Canvas* canvas = nullptr;
        UiGraphic* graphic = nullptr;
        UiPixelRect screenRect;
        UiPixelRect clip;  // what of it may show (the window, or its masks' overlap)
        bool clipped = false;
        int depth = 0;
        float alpha = 1.0f;        // the product of its groups' alphas (UiGroup)
        bool interactive = true;   // no group above it refuses the pointer and the focus
    };
    const std::vector<Element>& elements() const { return elements_; }
    // Whether the object was laid out (active on an active, visible canvas) in the last layout.
    const Element* ElementOf(const GameObject& object) const;
    // Visible: laid out, not empty and not wholly clipped away.
    bool IsVisible(const Element& e) const;
    // The top-most raycast target under a window point, or null.
    GameObject* Raycast(glm::vec2 position) const;
    // "Root/Child/Grandchild": an object's names from its scene root.
    static std::string PathOf(const GameObject& object);
    // The laid-out object with that path, or null.
    GameObject* FindByPath(std::string_view path) const;

    // --- focus
    UiSelectable* selected() const;
    void Select(UiSelectable* selectable);  // null: nothing
    // Whether the selected element shows its focus ring: while the player works the UI with keys
    // or a pad. None shows at launch, before the player has pressed a key or a pad button (any:
    // a navigation or a UiKeyPressEvent); a press of a pointer (mouse, finger) hides it again, so
    // a button tapped or a pop-up opened by a tap shows none; the next key or pad press shows it.
    bool focusVisible() const { return focusVisible_; }
    // The selectables the focus can move onto now, in drawing order.
    std::vector<UiSelectable*> NavigableSelectables() const;
    void AddSelectable(UiSelectable* s);
    void RemoveSelectable(UiSelectable* s);
    // Pop-ups that keep the focus while open (UiFocusScope); the open one on top, or null.
    void AddFocusScope(UiFocusScope* scope);
    void RemoveFocusScope(UiFocusScope* scope);
    UiFocusScope* OpenFocusScope() const;

    // --- canvases register themselves
    void AddCanvas(Canvas* canvas);
    void RemoveCanvas(Canvas* canvas);

    // Bumped by every layout.
    std::uint64_t layoutCount() const { return layoutCount_; }

    void OnObjectDestroyed(GameObject& object) override;
    void OnSceneUnload() override;

private:
    struct Mapping {
        glm::vec2 a{1.0f};  // canvas = a × local + b
        glm::vec2 b{0.0f};
    };
    struct Pointer {
        int id = kMousePointerId;
        glm::vec2 position{0.0f};
        bool down = false;
        bool dragging = false;
        bool upSent = false;
        glm::vec2 pressPosition{0.0f};
        Ref<GameObject> pressTarget;
        Ref<GameObject> clickTarget;
        Ref<GameObject> dragTarget;
        std::vector<Ref<GameObject>> hovered;  // the chain under the pointer, leaf first
    };

    void LayoutCanvas(Canvas& canvas);
    // Moves the elements of canvases laid out out of turn back into drawing order.
    void PutElementsInDrawOrder();
    // Slides a world canvas spanning `extent` window pixels up from `origin` (its lower left
    // corner) down out of its band and the elements it keeps clear of; false when that would
    // take more than its own height (it hides).
    bool SlideClear(const Canvas& canvas, float screenK, glm::vec2 extent, glm::vec2& origin) const;
    void LayoutNode(GameObject& object, const Mapping& parent, const UiRect& parentRect, Canvas& canvas,
                    float canvasScale, glm::vec2 pixelOrigin, const UiPixelRect& clip, bool clipped, int depth,
                    float alpha, bool interactive);
    void DrawCanvas(Canvas& canvas, size_t first, size_t end);

    void HandlePointer(const UiPointerEvent& e);
    void HandleWheel(const UiWheelEvent& e);
    void HandleNavigation(UiNavigation action);
    void UpdateHover(Pointer& p, GameObject* hit);
    Pointer& PointerFor(int id);
    UiPointerData DataFor(const Pointer& p, GameObject* target, glm::vec2 delta);
    // The first object from `from` up its parents with a handler taking `e`, or null.
    static GameObject* TargetFor(GameObject* from, UiEvent e);
    // Calls `f` on every handler of `object` that takes `e`.
    template <typename F>
    static void Send(GameObject* object, UiEvent e, F&& f);
    UiSelectable* FindInDirection(const UiSelectable* from, UiNavigation direction) const;
    UiSelectable* FirstSelectable() const;
    // The clamped scroll view whose content holds `object` (the focus may move onto its hidden
    // rows and scrolls them into view), or null.
    static UiScrollView* RevealingScrollOf(const GameObject& object);
    // After each layout: scopes that opened take the focus, scopes that closed give it back.
    void UpdateFocusScopes();
    // Whether the top open scope, if any, holds `object`.
    bool InOpenScope(const GameObject& object) const;

    World& world_;
    glm::ivec2 screen_{1920, 1080};
    UiPixelRect safeArea_;
    std::vector<Canvas*> canvases_;
    std::uint64_t canvasesCreated_ = 0;
    std::vector<Canvas*> drawOrder_;
    std::vector<std::pair<size_t, size_t>> canvasElements_;  // per drawOrder_ entry: [first, end)
    std::vector<Element> elements_;
    std::vector<Element> reordered_;  // PutElementsInDrawOrder's room
    std::vector<size_t> laterCanvases_;  // Layout's canvases laid out after the others
    std::uint64_t layoutCount_ = 0;
    std::vector<Pointer> pointers_;
    std::vector<UiSelectable*> selectables_;
    Ref<UiSelectable> selected_;
    struct OpenScope {
        Ref<UiFocusScope> scope;
        Ref<UiSelectable> before;  // what had the focus when it opened
    };
    std::vector<UiFocusScope*> scopes_;
    std::vector<OpenScope> openScopes_;  // in the order they opened; the last is on top
    bool updatingScopes_ = false;
    bool focusVisible_ = false;  // until the first key or pad press
};

}  // namespace vd
