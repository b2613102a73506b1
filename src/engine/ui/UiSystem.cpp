/*
 * Lays every active canvas out into one flat list of elements in drawing order, then draws that
 * list forwards, hit-tests it backwards and uses it to move the focus. Feed sets the screen, lays
 * out and hands each input event to handlers found by climbing from the hit or focused object,
 * with a new layout after events that reach handlers. BuildDrawLists lays out again and fills each
 * canvas's draw list. Elements hold plain pointers, so the list is emptied when a canvas or a
 * laid-out object goes, and pointers into it last until the next Layout.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

#include "core/Input.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiGraphic.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/UiLayoutGroup.h"
#include "engine/ui/UiMask.h"
#include "engine/ui/UiScrollView.h"
#include "engine/ui/UiFocusScope.h"
#include "engine/ui/UiSelectable.h"

namespace vd {
namespace {

// Handlers past the eighth that take the same event on one object do not get it.
constexpr int kMaxHandlersPerObject = 8;
constexpr float kWorldScaleSteps = 4.0f;  // sizes per doubling a distance-scaled world canvas keeps to
constexpr float kMaxWorldScale = 2.0f;    // the most a distance-scaled world canvas grows near the camera

// Calls f on the object's enabled handlers whose UiEvents() mask includes e, in component order.
template <typename F>
void ForEachHandler(GameObject& object, UiEvent e, F&& f) {
    // Collected first: a handler may add components to the object.
    UiEventHandler* found[kMaxHandlersPerObject];
    int n = 0;
    for (const auto& c : object.components()) {
        if (n == kMaxHandlersPerObject) break;
        if (!c->IsAlive() || !c->isActiveAndEnabled()) continue;
        if (auto* h = dynamic_cast<UiEventHandler*>(c.get()); h && Takes(h->UiEvents(), e)) found[n++] = h;
    }
    for (int i = 0; i < n; ++i) f(*found[i]);
}

bool SameRect(const UiPixelRect& a, const UiPixelRect& b) { return a.min == b.min && a.max == b.max; }

glm::vec2 Center(const UiPixelRect& r) { return (r.min + r.max) * 0.5f; }

}  // namespace

UiSystem::UiSystem(World& world) : world_(world) {}
UiSystem::~UiSystem() = default;

// Accepts null, so callers can pass on what TargetFor or a Ref gave them without a test of their
// own.
template <typename F>
void UiSystem::Send(GameObject* object, UiEvent e, F&& f) {
    if (!object || !object->IsAlive()) return;
    ForEachHandler(*object, e, f);
}

// ---------------------------------------------------------------- screen and canvases

void UiSystem::SetScreen(glm::ivec2 size, const UiPixelRect& safeArea) {
    // At least 1 by 1, as a minimised window can report zero and LayoutCanvas divides by a scale
    // made from this size.
    screen_ = glm::max(size, glm::ivec2(1));
    safeArea_ = safeArea;
}

// An unset safe area means the whole window, and a set one is cut to the window.
UiPixelRect UiSystem::safeArea() const {
    const UiPixelRect whole{{0.0f, 0.0f}, glm::vec2(screen_)};
    if (safeArea_.Empty()) return whole;
    return safeArea_.Intersect(whole);
}

// The smaller ratio, so the whole reference area fits in the window.
float UiSystem::screenScale() const {
    return std::min(static_cast<float>(screen_.x) / Canvas::kReferenceWidth,
                    static_cast<float>(screen_.y) / Canvas::kReferenceHeight);
}

void UiSystem::AddCanvas(Canvas* canvas) {
    // The creation number settles the drawing order of canvases with the same sortOrder.
    canvas->order_ = canvasesCreated_++;
    canvases_.push_back(canvas);
}

// Elements point at their canvas, and canvasElements_ is matched to drawOrder_ by index, so all
// three lists go together. Until the next Layout, ElementOf and Raycast find nothing.
void UiSystem::RemoveCanvas(Canvas* canvas) {
    canvases_.erase(std::remove(canvases_.begin(), canvases_.end(), canvas), canvases_.end());
    drawOrder_.erase(std::remove(drawOrder_.begin(), drawOrder_.end(), canvas), drawOrder_.end());
    elements_.clear();
    canvasElements_.clear();
    drawOrder_.clear();
}

void UiSystem::AddSelectable(UiSelectable* s) { selectables_.push_back(s); }

void UiSystem::RemoveSelectable(UiSelectable* s) {
    selectables_.erase(std::remove(selectables_.begin(), selectables_.end(), s), selectables_.end());
}

void UiSystem::AddFocusScope(UiFocusScope* scope) { scopes_.push_back(scope); }

void UiSystem::RemoveFocusScope(UiFocusScope* scope) {
    scopes_.erase(std::remove(scopes_.begin(), scopes_.end(), scope), scopes_.end());
}

UiFocusScope* UiSystem::OpenFocusScope() const { return openScopes_.empty() ? nullptr : openScopes_.back().scope.get(); }

namespace {

// A scope whose object is about to be destroyed already counts as closed, so the focus is handed
// back before it goes.
bool IsOpen(const UiFocusScope* scope) {
    return scope && scope->IsAlive() && scope->isActiveAndEnabled() && !scope->gameObject().isDestroyPending();
}

// An object counts as under itself, so a selectable on the scope's own object stays reachable.
bool IsUnder(const GameObject& object, const GameObject& ancestor) {
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        if (t == &ancestor.transform()) return true;
    }
    return false;
}

}  // namespace

// With no scope open, every object passes.
bool UiSystem::InOpenScope(const GameObject& object) const {
    const UiFocusScope* top = OpenFocusScope();
    return !top || IsUnder(object, top->gameObject());
}

void UiSystem::UpdateFocusScopes() {
    // Select below may run Layout, which calls this again; without the guard the inner call would
    // change openScopes_ in the middle of the loops.
    if (updatingScopes_) return;
    updatingScopes_ = true;
    // Closed ones give the focus back, the top one first.
    while (!openScopes_.empty()) {
        auto closed = std::find_if(openScopes_.begin(), openScopes_.end(),
                                   [](const OpenScope& o) { return !IsOpen(o.scope.get()); });
        if (closed == openScopes_.end()) break;
        const bool wasTop = closed + 1 == openScopes_.end();
        // Copied out because the erase below destroys the entry.
        Ref<UiSelectable> before = closed->before;
        // Say A opened over button X, then B opened over a button in A. If A closes first, B takes
        // over X, so closing B later returns the focus to X and not into the closed A.
        if (!wasTop) (closed + 1)->before = before;  // the one above it gives the focus back there
        openScopes_.erase(closed);
        if (wasTop) {
            UiSelectable* back = before.get();
            // The old element may have been disabled, or may lie outside the scope now on top.
            // Then the focus stays where it is, unless that is outside the open scope too, in
            // which case it is cleared.
            if (back && back->isActiveAndEnabled() && back->interactable && InOpenScope(back->gameObject())) {
                Select(back);
            } else if (UiSelectable* s = selected(); s && !InOpenScope(s->gameObject())) {
                Select(nullptr);
            }
        }
    }
    // Newly open ones take it.
    for (UiFocusScope* scope : scopes_) {
        if (!IsOpen(scope)) continue;
        const bool known = std::any_of(openScopes_.begin(), openScopes_.end(),
                                       [scope](const OpenScope& o) { return o.scope.get() == scope; });
        if (known) continue;
        // The current focus is recorded before it moves, and the scope is pushed before
        // FirstSelectable runs, because the search is limited to the scope on top. If nothing in
        // it can take the focus, Select gets null and clears it.
        openScopes_.push_back({Ref<UiFocusScope>(scope), Ref<UiSelectable>(selected())});
        UiSelectable* first = scope->first.get();
        if (!first || !first->isActiveAndEnabled()) first = FirstSelectable();
        Select(first);
    }
    updatingScopes_ = false;
}

void UiSystem::OnObjectDestroyed(GameObject& object) {
    // A laid-out object goes: forget the whole last layout rather than keep pointers into it.
    if (elements_.empty() || !ElementOf(object)) return;
    elements_.clear();
    canvasElements_.clear();
    drawOrder_.clear();
}

// The focus is dropped directly and not through Select, so no Deselect, PointerExit or PointerUp
// reaches the objects being unloaded.
void UiSystem::OnSceneUnload() {
    elements_.clear();
    canvasElements_.clear();
    drawOrder_.clear();
    pointers_.clear();
    selected_.reset();
    openScopes_.clear();
}

std::vector<Canvas*> UiSystem::CanvasesInDrawOrder() const { return drawOrder_; }

// ---------------------------------------------------------------- layout

void UiSystem::Layout() {
    // Each RectTransform keeps the number of the layout that last placed it. Raising the count
    // makes all of them stale at once, without visiting them.
    ++layoutCount_;
    elements_.clear();
    canvasElements_.clear();
    drawOrder_.clear();
    for (Canvas* c : canvases_) {
        if (c->IsAlive() && c->enabled && c->gameObject().activeInHierarchy()) drawOrder_.push_back(c);
    }
    // Later canvases draw over earlier ones, so the highest sortOrder ends up on top and, among
    // equals, the newest.
    std::sort(drawOrder_.begin(), drawOrder_.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortOrder != b->sortOrder) return a->sortOrder < b->sortOrder;
        return a->order_ < b->order_;
    });
    // Canvases that keep clear of other canvases' elements are laid out after all the others,
    // so they see this layout's rectangles, and then put back in their drawing place.
    canvasElements_.assign(drawOrder_.size(), {0, 0});
    std::vector<size_t>& later = laterCanvases_;  // kept, so its room is reused
    later.clear();
    for (size_t i = 0; i < drawOrder_.size(); ++i) {
        if (!drawOrder_[i]->keepClearOf.empty()) {
            later.push_back(i);
            continue;
        }
        const size_t first = elements_.size();
        LayoutCanvas(*drawOrder_[i]);
        // A half-open range of indices into elements_. A canvas that LayoutCanvas hides adds no
        // elements and gets an empty range, which DrawCanvas walks as nothing.
        canvasElements_[i] = {first, elements_.size()};
    }
    for (const size_t i : later) {
        const size_t first = elements_.size();
        LayoutCanvas(*drawOrder_[i]);
        canvasElements_[i] = {first, elements_.size()};
    }
    if (!later.empty()) PutElementsInDrawOrder();
    // Comes after the rectangles are complete, because choosing a first selectable looks its
    // element up.
    UpdateFocusScopes();
}

// Restores drawing order after some canvases were laid out late. With canvases A, B, C and B
// deferred, elements_ holds A, C, B with ranges A 0..2, B 5..6, C 2..5; afterwards they are A
// 0..2, B 2..3, C 3..6. Raycast and NavigableSelectables depend on this order, and elementIndex_
// is rewritten so ElementOf still finds its entry.
void UiSystem::PutElementsInDrawOrder() {
    std::vector<Element>& ordered = reordered_;  // kept, so its room is reused
    ordered.clear();
    ordered.reserve(elements_.size());
    for (std::pair<size_t, size_t>& range : canvasElements_) {
        const size_t first = ordered.size();
        for (size_t j = range.first; j < range.second; ++j) {
            if (RectTransform* rt = elements_[j].rect) rt->elementIndex_ = ordered.size();
            ordered.push_back(elements_[j]);
        }
        range = {first, ordered.size()};
    }
    elements_.swap(ordered);
}

bool UiSystem::SlideClear(const Canvas& canvas, float screenK, glm::vec2 extent, glm::vec2& origin) const {
    // the canvas spans x [origin.x, origin.x + extent.x] and y [origin.y - extent.y, origin.y]
    // (window pixels, y down); it only ever moves down
    const float start = origin.y;
    // The max keeps the canvas from moving up when the given edge is already above its top.
    auto below = [&](float bottom) { origin.y = std::max(origin.y, bottom + extent.y); };
    if (canvas.keepBelowTop > 0.0f) below(canvas.keepBelowTop * screenK);
    // each pass moves it below every element it still meets; one pass per element settles it
    for (size_t pass = 0; pass <= canvas.keepClearOf.size(); ++pass) {
        bool moved = false;
        for (const Ref<RectTransform>& ref : canvas.keepClearOf) {
            const RectTransform* rt = ref.get();
            if (!rt || rt->laidOutIn_ != layoutCount_) continue;  // not on screen: no room taken
            const UiPixelRect& r = rt->screenRect_;
            // Strict comparisons: after a slide the canvas's top equals the element's bottom,
            // which no longer counts as meeting, so the passes can end.
            const bool meets = r.min.x < origin.x + extent.x && origin.x < r.max.x && r.min.y < origin.y &&
                               origin.y - extent.y < r.max.y;
            if (!meets || r.Empty()) continue;
            below(r.max.y);
            moved = true;
        }
        if (!moved) break;
    }
    // Sliding by more than its own height makes LayoutCanvas hide it. With a height of 40 and a
    // bottom edge at 100, an element ending at 90 pushes it 30 and it stays; one ending at 110
    // pushes it 50 and it is hidden.
    return origin.y - start <= extent.y;
}

void UiSystem::LayoutCanvas(Canvas& canvas) {
    GameObject& root = canvas.gameObject();
    const glm::vec2 screen(screen_);
    const glm::vec2 reference = glm::max(canvas.referenceResolution, glm::vec2(1.0f));
    // The canvas keeps at least its reference size and gains room on the longer side. A reference
    // of 1000 x 500 in a window of 2000 x 1500 gives a scale of min(2, 3) = 2 and a canvas of 1000
    // x 750.
    const float screenK = std::min(screen.x / reference.x, screen.y / reference.y);
    float k = screenK;
    glm::vec2 size = screen / screenK;
    glm::vec2 origin{0.0f, screen.y};  // the window pixel of canvas point (0, 0)
    canvas.visible_ = true;
    if (canvas.renderMode == Canvas::RenderMode::WorldSpace) {
        const Camera* camera = Camera::main();
        const glm::vec3 point =
            canvas.follow ? canvas.follow->transform().position() + canvas.followOffset : canvas.worldPosition;
        const glm::vec3 vp = camera ? camera->WorldToViewportPoint(point) : glm::vec3(0.0f, 0.0f, -1.0f);
        // A point at or behind the camera hides the canvas, and so does having no main camera,
        // through the -1 above. Past this test vp.z is positive, as the division below needs.
        if (vp.z <= 0.0f) {
            canvas.visible_ = false;
            return;
        }
        if (canvas.referenceDistance > 0.0f) {
            // in steps of a few per cent, so texts keep a handful of sizes as the camera moves
            // (every size is a glyph set of its own for the renderer)
            // and never larger than kMaxWorldScale times its size (a label just in front of the
            // camera would otherwise cover the screen)
            const float octaves = std::min(std::log2(canvas.referenceDistance / vp.z), std::log2(kMaxWorldScale));
            // With a referenceDistance of 10 and a point 15 away, log2(10 / 15) is -0.58; times 4
            // and rounded that is -2, so the scale is 2^-0.5, about 0.71. At a distance of 2 the
            // limit applies and the scale is 2.
            k = screenK * std::exp2(std::round(octaves * kWorldScaleSteps) / kWorldScaleSteps);
        }
        const RectTransform* rt = root.GetComponent<RectTransform>();
        size = rt ? rt->sizeDelta : glm::vec2(100.0f);
        const glm::vec2 pivot = rt ? rt->pivot : glm::vec2(0.5f);
        // Viewport y runs up from the bottom and window y runs down, hence 1 - y.
        const glm::vec2 at{vp.x * screen.x, (1.0f - vp.y) * screen.y};
        // Finds the canvas's bottom-left corner so that its pivot lands on the point. A size of
        // 100 x 40 with a centred pivot and k = 2 at pixel (400, 300) gives (300, 340).
        origin = {at.x - pivot.x * size.x * k, at.y + pivot.y * size.y * k};
        if ((canvas.keepBelowTop > 0.0f || !canvas.keepClearOf.empty()) && !SlideClear(canvas, screenK, size * k, origin)) {
            canvas.visible_ = false;
            return;
        }
    }
    canvas.scaleFactor_ = k;
    const UiRect whole{{0.0f, 0.0f}, size};
    LayoutNode(root, Mapping{}, whole, canvas, k, origin, UiPixelRect{}, false, 0, 1.0f, true);
}

// Adds the object to elements_ before its children, so children draw over their parent and later
// siblings over earlier ones. An inactive object ends the walk for its whole subtree. Mapping,
// clip, alpha and interactive are handed down from parent to child.
void UiSystem::LayoutNode(GameObject& object, const Mapping& parent, const UiRect& parentRect, Canvas& canvas,
                          float k, glm::vec2 origin, const UiPixelRect& clip, bool clipped, int depth, float alpha,
                          bool interactive) {
    if (!object.activeSelf()) return;
    // Nested groups combine: alpha 0.5 inside 0.8 gives 0.4, and an inner group cannot turn
    // interaction back on under an outer one that is off.
    if (const UiGroup* g = object.GetComponent<UiGroup>(); g && g->enabled) {
        alpha *= std::clamp(g->alpha, 0.0f, 1.0f);
        interactive = interactive && g->interactable;
    }
    const bool isRoot = depth == 0;
    RectTransform* rt = object.GetComponent<RectTransform>();
    const UiLayoutGroup* group = object.GetComponent<UiLayoutGroup>();
    if (!group || !group->enabled) group = nullptr;
    const glm::vec2 ps = parentRect.size();

    UiRect r = parentRect;
    if (rt && !isRoot) {
        // An element's size is its anchor span plus sizeDelta, so the delta is what the content
        // needs beyond the span: 260 needed over a span of 200 stores 60. It has to be written
        // before the offsets are read below.
        if (group && group->fitContent) {
            const glm::vec2 span = (rt->anchorMax - rt->anchorMin) * ps;
            const glm::vec2 need = group->ContentSize(span + rt->sizeDelta);
            if (group->kind == UiLayoutGroup::Kind::Horizontal) {
                rt->sizeDelta.x = need.x - span.x;
            } else {
                rt->sizeDelta.y = need.y - span.y;
            }
        }
        r.min = parentRect.min + rt->anchorMin * ps + rt->offsetMin();
        r.max = parentRect.min + rt->anchorMax * ps + rt->offsetMax();
    }
    // The root fills the canvas whatever its own anchors and scale say; the canvas scale is in k.
    const glm::vec2 s = isRoot ? glm::vec2(1.0f) : glm::vec2(object.transform().localScale());
    const glm::vec2 pivot = rt ? rt->pivot : glm::vec2(0.5f);
    const glm::vec2 p = r.min + pivot * r.size();
    Mapping m;
    // A point x maps to a * x + b. Scaling by s about the pivot p is s * x + p * (1 - s), then the
    // parent's mapping applies. With an unscaled, unshifted parent, a pivot at 100 and scale 2, a
    // is 2 and b is -100: 100 stays at 100 and 110 goes to 120.
    m.a = parent.a * s;
    m.b = parent.a * p * (glm::vec2(1.0f) - s) + parent.b;
    const glm::vec2 c0 = m.a * r.min + m.b;
    const glm::vec2 c1 = m.a * r.max + m.b;
    // A negative scale swaps the corners, so they are sorted again.
    const UiRect onCanvas{glm::min(c0, c1), glm::max(c0, c1)};
    // The y axis flips here: the canvas rectangle's top edge becomes the smaller pixel y.
    const UiPixelRect pixels{{origin.x + onCanvas.min.x * k, origin.y - onCanvas.max.y * k},
                             {origin.x + onCanvas.max.x * k, origin.y - onCanvas.min.y * k}};

    Element e;
    e.object = &object;
    e.rect = rt;
    e.canvas = &canvas;
    e.graphic = object.GetComponent<UiGraphic>();
    e.screenRect = pixels;
    e.clip = clip;
    e.clipped = clipped;
    e.depth = depth;
    e.alpha = alpha;
    e.interactive = interactive;
    if (rt) {
        rt->localRect_ = r;
        rt->canvasRect_ = onCanvas;
        rt->screenRect_ = pixels;
        rt->pixelScale_ = glm::abs(m.a) * k;
        rt->laidOutIn_ = layoutCount_;
        // Taken just before the push_back, so it is the index this element is about to get.
        rt->elementIndex_ = elements_.size();
    }
    elements_.push_back(e);

    // Runs once this object's size is known and before the loop over the children, so what it
    // changes on them counts in this same layout.
    if (group) group->Arrange(r.size());
    UiPixelRect childClip = clip;
    bool childClipped = clipped;
    // A mask clips what is below it and not its own graphic, whose element already holds the
    // parent's clip. Nested masks narrow the area to their overlap.
    if (const UiMask* mask = object.GetComponent<UiMask>(); mask && mask->enabled) {
        childClip = clipped ? clip.Intersect(pixels) : pixels;
        childClipped = true;
    }
    for (Transform* child : object.transform().children()) {
        LayoutNode(child->gameObject(), m, r, canvas, k, origin, childClip, childClipped, depth + 1, alpha, interactive);
    }
}

// An object with a RectTransform is found at once through its stored index; the layout number and
// the object check reject an index left from an older or emptied list. Others need a search. Do
// not keep the result across a Layout or a Select, which may refill elements_.
const UiSystem::Element* UiSystem::ElementOf(const GameObject& object) const {
    if (const auto* rt = object.GetComponent<RectTransform>()) {
        if (rt->laidOutIn_ == layoutCount_ && rt->elementIndex_ < elements_.size() &&
            elements_[rt->elementIndex_].object == &object) {
            return &elements_[rt->elementIndex_];
        }
        return nullptr;
    }
    for (const Element& e : elements_) {
        if (e.object == &object) return &e;
    }
    return nullptr;
}

// Tests rectangles alone: an element faded to alpha 0 still counts as visible.
bool UiSystem::IsVisible(const Element& e) const {
    if (e.screenRect.Empty()) return false;
    if (e.clipped && e.clip.Intersect(e.screenRect).Empty()) return false;
    const UiPixelRect window{{0.0f, 0.0f}, glm::vec2(screen_)};
    return !window.Intersect(e.screenRect).Empty();
}

// Walks from the last drawn element back, so the topmost one under the point wins. A graphic that
// is no raycast target, or lies in a non-interactive group, lets the point through to what is
// beneath. The object returned may handle no events itself; TargetFor climbs from it.
GameObject* UiSystem::Raycast(glm::vec2 position) const {
    for (auto it = elements_.rbegin(); it != elements_.rend(); ++it) {
        const Element& e = *it;
        if (!e.graphic || !e.graphic->raycastTarget || !e.graphic->enabled || !e.interactive) continue;
        if (!e.screenRect.Contains(position)) continue;
        if (e.clipped && !e.clip.Contains(position)) continue;
        return e.object;
    }
    return nullptr;
}

// Names from the root down, so Play under Menu under Hud gives "Hud/Menu/Play".
std::string UiSystem::PathOf(const GameObject& object) {
    std::vector<const std::string*> names;
    for (const Transform* t = &object.transform(); t; t = t->parent()) names.push_back(&t->gameObject().name);
    std::string out;
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
        if (!out.empty()) out += '/';
        out += **it;
    }
    return out;
}

// Searches laid-out objects, so an inactive one is not found. When several share a path, the first
// in drawing order is returned.
GameObject* UiSystem::FindByPath(std::string_view path) const {
    for (const Element& e : elements_) {
        if (PathOf(*e.object) == path) return e.object;
    }
    return nullptr;
}

// ---------------------------------------------------------------- drawing

void UiSystem::BuildDrawLists() {
    Layout();
    for (size_t i = 0; i < drawOrder_.size(); ++i) {
        DrawCanvas(*drawOrder_[i], canvasElements_[i].first, canvasElements_[i].second);
    }
}

void UiSystem::DrawCanvas(Canvas& canvas, size_t first, size_t end) {
    UiDrawList& list = canvas.drawList_;
    list.Clear();
    list.sortOrder = canvas.sortOrder;
    bool clipOn = false;
    UiPixelRect clipNow;
    const UiSelectable* focus = selected();
    const Element* focusElement = nullptr;
    for (size_t i = first; i < end; ++i) {
        const Element& e = elements_[i];
        // Noted before the skips below, so a focused element without a graphic of its own still
        // gets its ring.
        if (focus && e.object == &focus->gameObject()) focusElement = &e;
        if (!e.graphic || !e.graphic->enabled || !e.rect) continue;
        if (const UiMask* mask = e.object->GetComponent<UiMask>(); mask && mask->enabled && !mask->showGraphic) {
            continue;
        }
        if (e.clipped && e.clip.Empty()) continue;
        // The clip is set again only where it differs from the one in force, so neighbours under
        // the same mask share it.
        if (e.clipped != clipOn || (e.clipped && !SameRect(e.clip, clipNow))) {
            list.SetClip(e.clipped ? &e.clip : nullptr);
            clipOn = e.clipped;
            clipNow = e.clip;
        }
        if (e.alpha <= 0.0f) continue;
        // The counts before Draw mark where this graphic's output starts, so the group alpha fades
        // what it added and nothing drawn earlier.
        const size_t quads = list.quads.size();
        const size_t runs = list.runs.size();
        e.graphic->Draw(list, *e.rect);
        if (e.alpha < 1.0f) {
            for (size_t q = quads; q < list.quads.size(); ++q) list.quads[q].color.a *= e.alpha;
            for (size_t g = runs; g < list.runs.size(); ++g) {
                list.runs[g].color.a *= e.alpha;
                list.runs[g].outlineColor.a *= e.alpha;
                list.runs[g].shadowColor.a *= e.alpha;
            }
        }
    }
    // Comes after every element of the canvas, so the ring lies over its neighbours. The clip is
    // lifted first because the bars lie outside the element and a mask would cut them off.
    if (focusVisible_ && focusElement && focusElement->interactive && IsVisible(*focusElement)) {
        // The focus ring: four thin bars just outside the selected element.
        if (clipOn) list.SetClip(nullptr);
        const float w = kFocusRingWidth * canvas.scaleFactor_;
        // Around what of it shows (a row half out of its list: the part inside).
        const UiPixelRect r = focusElement->clipped ? focusElement->screenRect.Intersect(focusElement->clip)
                                                    : focusElement->screenRect;
        UiQuad q;
        q.color = kFocusRingColor;
        // The top and bottom bars take in the corners and the side bars fill the height between
        // them, so no two overlap.
        q.rect = {{r.min.x - w, r.min.y - w}, {r.max.x + w, r.min.y}};
        list.AddQuad(q);
        q.rect = {{r.min.x - w, r.max.y}, {r.max.x + w, r.max.y + w}};
        list.AddQuad(q);
        q.rect = {{r.min.x - w, r.min.y}, {r.min.x, r.max.y}};
        list.AddQuad(q);
        q.rect = {{r.max.x, r.min.y}, {r.max.x + w, r.max.y}};
        list.AddQuad(q);
    }
}

// ---------------------------------------------------------------- events

void UiSystem::Feed(const UiFrameInput& input) {
    SetScreen(input.screenSize, input.safeArea);
    // Events are tested against this frame's screen size and whatever changed since the last
    // layout.
    Layout();
    for (const UiInputEvent& event : input.events) {
        if (const auto* p = std::get_if<UiPointerEvent>(&event)) {
            HandlePointer(*p);
        } else if (const auto* w = std::get_if<UiWheelEvent>(&event)) {
            HandleWheel(*w);
        } else if (const auto* n = std::get_if<UiNavigationEvent>(&event)) {
            focusVisible_ = true;
            HandleNavigation(n->action);
        } else if (std::holds_alternative<UiKeyPressEvent>(event)) {
            // A bare key press just makes the focus ring visible; no handler runs, so the layout
            // after the event is skipped.
            focusVisible_ = true;
            continue;
        } else {
            // Text, editing and edit-key events go to the focused element or its nearest ancestor
            // that takes text, and are dropped when there is none.
            UiSelectable* sel = selected();
            GameObject* target = sel ? TargetFor(&sel->gameObject(), UiEvent::Text) : nullptr;
            if (!target) continue;
            if (const auto* t = std::get_if<UiTextEvent>(&event)) {
                Send(target, UiEvent::Text, [&](UiEventHandler& h) { h.OnText(*t); });
            } else if (const auto* ed = std::get_if<UiEditingEvent>(&event)) {
                Send(target, UiEvent::Text, [&](UiEventHandler& h) { h.OnEditing(*ed); });
            } else if (const auto* k = std::get_if<UiEditKeyEvent>(&event)) {
                Send(target, UiEvent::Text, [&](UiEventHandler& h) { h.OnEditKey(k->key); });
            }
        }
        // A handler may have opened or closed a panel: later events of this frame see it.
        Layout();
    }
}

// Creates the entry on an id's first event. Do not hold the reference across calls that add or
// remove pointers, as the entries can move.
UiSystem::Pointer& UiSystem::PointerFor(int id) {
    for (Pointer& p : pointers_) {
        if (p.id == id) return p;
    }
    pointers_.push_back(Pointer{});
    pointers_.back().id = id;
    return pointers_.back();
}

UiPointerData UiSystem::DataFor(const Pointer& p, GameObject* target, glm::vec2 delta) {
    UiPointerData d;
    d.pointerId = p.id;
    d.position = p.position;
    d.delta = delta;
    float k = screenScale();
    if (target) {
        // The target's own scale makes dragged content keep up with the pointer, even on a scaled
        // canvas. At 2 pixels per unit, a move of 30 pixels down becomes a canvasDelta of (0,
        // -15).
        if (const auto* rt = target->GetComponent<RectTransform>(); rt && rt->pixelScale().x > 0.0f) {
            k = rt->pixelScale().x;
        }
    }
    d.canvasDelta = glm::vec2(delta.x, -delta.y) / k;
    d.pressPosition = p.pressPosition;
    d.pressTarget = p.pressTarget.get();
    d.dragging = p.dragging;
    d.ui = this;
    return d;
}

// Returns the object itself or its nearest ancestor with an enabled handler for e, or null. This
// is how a press on a button's label reaches the button.
GameObject* UiSystem::TargetFor(GameObject* from, UiEvent e) {
    for (GameObject* go = from; go; go = go->transform().parent() ? &go->transform().parent()->gameObject() : nullptr) {
        bool takes = false;
        ForEachHandler(*go, e, [&](UiEventHandler&) { takes = true; });
        if (takes) return go;
    }
    return nullptr;
}

// The hit object and all its ancestors count as hovered, so moving from a button onto its own
// label sends the button no exit. Exits go out before enters, and a null hit leaves everything.
void UiSystem::UpdateHover(Pointer& p, GameObject* hit) {
    std::vector<GameObject*> chain;
    for (GameObject* go = hit; go; go = go->transform().parent() ? &go->transform().parent()->gameObject() : nullptr) {
        chain.push_back(go);
    }
    auto inChain = [&](GameObject* go) { return std::find(chain.begin(), chain.end(), go) != chain.end(); };
    const std::vector<Ref<GameObject>> old = p.hovered;
    for (const Ref<GameObject>& was : old) {
        GameObject* go = was.get();
        if (!go || inChain(go)) continue;
        UiPointerData d = DataFor(p, go, {});
        Send(go, UiEvent::PointerExit, [&](UiEventHandler& h) { h.OnPointerExit(d); });
    }
    for (GameObject* go : chain) {
        const bool known = std::any_of(old.begin(), old.end(), [&](const Ref<GameObject>& r) { return r.get() == go; });
        if (known) continue;
        UiPointerData d = DataFor(p, go, {});
        Send(go, UiEvent::PointerEnter, [&](UiEventHandler& h) { h.OnPointerEnter(d); });
    }
    p.hovered.clear();
    for (GameObject* go : chain) p.hovered.emplace_back(go);
}

void UiSystem::HandlePointer(const UiPointerEvent& e) {
    Pointer& p = PointerFor(e.pointerId);
    // Must be read before the position is overwritten. A finger landing has no earlier position
    // that means anything, so its delta is 0, while the mouse is followed between presses too.
    const glm::vec2 delta = p.down || e.pointerId == kMousePointerId ? e.position - p.position : glm::vec2(0.0f);
    p.position = e.position;
    GameObject* hit = Raycast(e.position);
    switch (e.phase) {
        case UiPointerPhase::Down: {
            focusVisible_ = false;  // pointing: no focus ring until a key or the pad is used
            UpdateHover(p, hit);
            p.down = true;
            p.dragging = false;
            p.upSent = false;
            p.pressPosition = e.position;
            GameObject* press = TargetFor(hit, UiEvent::PointerDown);
            GameObject* click = TargetFor(hit, UiEvent::PointerClick);
            // Falls back to the click target, so a handler that takes clicks but no presses is
            // still known as the press target.
            p.pressTarget = press ? press : click;
            p.clickTarget = click;
            p.dragTarget = TargetFor(hit, UiEvent::BeginDrag);
            UiSelectable* sel = hit ? hit->GetComponentInParent<UiSelectable>() : nullptr;
            // A press on empty space or on a disabled element clears the focus.
            Select(sel && sel->interactable && sel->isActiveAndEnabled() ? sel : nullptr);
            UiPointerData d = DataFor(p, press, {});
            Send(press, UiEvent::PointerDown, [&](UiEventHandler& h) { h.OnPointerDown(d); });
            break;
        }
        case UiPointerPhase::Move: {
            if (!p.down) {
                if (e.pointerId == kMousePointerId) UpdateHover(p, hit);
                break;
            }
            UpdateHover(p, hit);
            // Moves keep going to the pressed object after the pointer has left it. The comparison
            // asks whether that object itself takes moves and not just an ancestor.
            if (GameObject* t = p.pressTarget.get(); t && TargetFor(t, UiEvent::PointerMove) == t) {
                UiPointerData d = DataFor(p, t, delta);
                Send(t, UiEvent::PointerMove, [&](UiEventHandler& h) { h.OnPointerMove(d); });
            }
            GameObject* drag = p.dragTarget.get();
            // Small jitters stay a click; the threshold grows with the screen scale, so it covers
            // the same share of the layout on any screen.
            if (!p.dragging && drag &&
                glm::length(e.position - p.pressPosition) >= kDragThreshold * screenScale()) {
                p.dragging = true;
                // Once a drag has begun, the release is no longer a click.
                p.clickTarget.reset();
                UiPointerData d = DataFor(p, drag, delta);
                Send(drag, UiEvent::BeginDrag, [&](UiEventHandler& h) { h.OnBeginDrag(d); });
                // When a list takes over a drag that began on one of its buttons, the button gets
                // its PointerUp now and stops looking pressed. upSent keeps the release from
                // sending a second one.
                if (GameObject* press = p.pressTarget.get(); press && press != drag && !p.upSent) {
                    p.upSent = true;
                    UiPointerData u = DataFor(p, press, {});
                    Send(press, UiEvent::PointerUp, [&](UiEventHandler& h) { h.OnPointerUp(u); });
                }
            }
            // The target is fetched again because the BeginDrag handler may have destroyed it. The
            // move that starts a drag also delivers its own Drag.
            if (p.dragging && (drag = p.dragTarget.get())) {
                UiPointerData d = DataFor(p, drag, delta);
                Send(drag, UiEvent::Drag, [&](UiEventHandler& h) { h.OnDrag(d); });
            }
            break;
        }
        case UiPointerPhase::Up:
        case UiPointerPhase::Cancel: {
            // A release without a press known here sends nothing.
            if (!p.down) break;
            if (e.pointerId == kMousePointerId) UpdateHover(p, hit);
            if (p.dragging) {
                if (GameObject* drag = p.dragTarget.get()) {
                    UiPointerData d = DataFor(p, drag, delta);
                    Send(drag, UiEvent::EndDrag, [&](UiEventHandler& h) { h.OnEndDrag(d); });
                }
            }
            if (!p.upSent) {
                GameObject* press = p.pressTarget.get();
                UiPointerData d = DataFor(p, press, {});
                Send(press, UiEvent::PointerUp, [&](UiEventHandler& h) { h.OnPointerUp(d); });
            }
            GameObject* click = p.clickTarget.get();
            // A click needs the release to land on the same click target as the press. Cancel ends
            // the drag and the press but never clicks.
            if (e.phase == UiPointerPhase::Up && !p.dragging && click && TargetFor(hit, UiEvent::PointerClick) == click) {
                UiPointerData d = DataFor(p, click, {});
                Send(click, UiEvent::PointerClick, [&](UiEventHandler& h) { h.OnPointerClick(d); });
            }
            p.down = false;
            p.dragging = false;
            p.pressTarget.reset();
            p.clickTarget.reset();
            p.dragTarget.reset();
            // A finger's entry goes once it lifts, and p must not be used after the erase. The
            // mouse keeps its entry, as it still hovers.
            if (e.pointerId != kMousePointerId) {
                UpdateHover(p, nullptr);  // a lifted finger hovers nothing
                const int id = e.pointerId;
                pointers_.erase(std::remove_if(pointers_.begin(), pointers_.end(), [id](const Pointer& q) { return q.id == id; }),
                                pointers_.end());
            }
            break;
        }
    }
}

void UiSystem::HandleWheel(const UiWheelEvent& e) {
    Pointer& p = PointerFor(kMousePointerId);
    // The wheel goes to what lies under the pointer, whatever has the focus.
    GameObject* target = TargetFor(Raycast(e.position), UiEvent::Scroll);
    if (!target) return;
    UiPointerData d = DataFor(p, target, {});
    d.position = e.position;
    d.scrollDelta = e.delta;
    Send(target, UiEvent::Scroll, [&](UiEventHandler& h) { h.OnScroll(d); });
}

// ---------------------------------------------------------------- focus

UiSelectable* UiSystem::selected() const {
    UiSelectable* s = selected_.get();
    // A disabled element reads as no focus, yet selected_ keeps it, so it has the focus again if
    // it is enabled before another is chosen.
    if (!s || !s->isActiveAndEnabled()) return nullptr;
    return s;
}

void UiSystem::Select(UiSelectable* selectable) {
    UiSelectable* old = selected_.get();
    if (old == selectable) return;
    // Set before the handlers are told, so one that asks for the focus already sees the new one.
    selected_ = selectable;
    if (old) Send(&old->gameObject(), UiEvent::Deselect, [](UiEventHandler& h) { h.OnDeselect(); });
    if (selectable) Send(&selectable->gameObject(), UiEvent::Select, [](UiEventHandler& h) { h.OnSelect(); });
    if (!selectable) return;
    // Reveal moves the content's anchor, which leaves the screen rectangles out of date until the
    // Layout that follows.
    if (UiScrollView* scroll = RevealingScrollOf(selectable->gameObject())) {
        if (const Element* e = ElementOf(selectable->gameObject())) scroll->Reveal(e->screenRect);
        Layout();
    }
}

// Finds the nearest clamped scroll view whose content holds the object. Something beside the
// content, such as a bar inside the scroll view, does not count, since scrolling would not move
// it.
UiScrollView* UiSystem::RevealingScrollOf(const GameObject& object) {
    for (const Transform* t = object.transform().parent(); t; t = t->parent()) {
        UiScrollView* s = t->gameObject().GetComponent<UiScrollView>();
        if (!s || !s->isActiveAndEnabled() || s->movement != UiScrollView::Movement::Clamped) continue;
        const RectTransform* content = s->content.get();
        if (!content) continue;
        for (const Transform* up = &object.transform(); up; up = up->parent()) {
            if (up == &content->gameObject().transform()) return s;
        }
    }
    return nullptr;
}

std::vector<UiSelectable*> UiSystem::NavigableSelectables() const {
    std::vector<std::pair<const Element*, UiSelectable*>> found;
    for (UiSelectable* s : selectables_) {
        if (!s->IsAlive() || !s->isActiveAndEnabled() || !s->interactable || !s->navigable) continue;
        if (!InOpenScope(s->gameObject())) continue;  // an open pop-up keeps the focus inside it
        const Element* e = ElementOf(s->gameObject());
        // Elements scrolled out of sight stay reachable, because Select can bring them into view;
        // others that cannot be seen are left out.
        if (!e || !e->interactive || (!IsVisible(*e) && !RevealingScrollOf(s->gameObject()))) continue;
        found.emplace_back(e, s);
    }
    // The pointers all lead into the one elements_ list, so comparing them compares drawing order.
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<UiSelectable*> out;
    out.reserve(found.size());
    for (const auto& f : found) out.push_back(f.second);
    return out;
}

UiSelectable* UiSystem::FirstSelectable() const {
    // The result is sorted by drawing order, so its last entry belongs to the topmost canvas, and
    // each entry has an element, so the lookups below are not null.
    const auto all = NavigableSelectables();
    if (all.empty()) return nullptr;
    // The top-most canvas that has any, and in it the first in drawing order.
    const Canvas* top = ElementOf(all.back()->gameObject())->canvas;
    for (UiSelectable* s : all) {
        if (ElementOf(s->gameObject())->canvas == top) return s;
    }
    return all.front();
}

UiSelectable* UiSystem::FindInDirection(const UiSelectable* from, UiNavigation direction) const {
    const Element* fromElement = ElementOf(from->gameObject());
    // A focused element that was not laid out has no place to measure from, so the search starts
    // over.
    if (!fromElement) return FirstSelectable();
    glm::vec2 dir{0.0f};
    switch (direction) {
        case UiNavigation::Up:
            dir = {0.0f, -1.0f};
            break;
        case UiNavigation::Down:
            dir = {0.0f, 1.0f};
            break;
        case UiNavigation::Left:
            dir = {-1.0f, 0.0f};
            break;
        case UiNavigation::Right:
            dir = {1.0f, 0.0f};
            break;
        default:
            return nullptr;
    }
    const glm::vec2 at = Center(fromElement->screenRect);
    UiSelectable* best = nullptr;
    float bestScore = 0.0f;
    for (UiSelectable* s : NavigableSelectables()) {
        if (s == from) continue;
        const glm::vec2 v = Center(ElementOf(s->gameObject())->screenRect) - at;
        const float along = glm::dot(dir, v);
        if (along <= 0.0f) continue;
        // Nearer and straighter wins: the cosine of the angle over the distance.
        const float score = along / glm::dot(v, v);
        // An element 100 straight ahead scores 100 / 10000 = 0.01 and beats one 60 ahead and 60
        // aside, at 60 / 7200 = 0.0083. On a tie the first in drawing order stays.
        if (score > bestScore) {
            bestScore = score;
            best = s;
        }
    }
    return best;
}

void UiSystem::HandleNavigation(UiNavigation action) {
    UiSelectable* sel = selected();
    GameObject* selObject = sel ? &sel->gameObject() : nullptr;
    switch (action) {
        case UiNavigation::Up:
        case UiNavigation::Down:
        case UiNavigation::Left:
        case UiNavigation::Right: {
            // With nothing focused, the first arrow press just places the focus.
            if (!sel) {
                Select(FirstSelectable());
                return;
            }
            bool used = false;
            // The focused element gets the move first, so a slider can step its value; the focus
            // travels when no handler used it.
            Send(TargetFor(selObject, UiEvent::Move), UiEvent::Move, [&](UiEventHandler& h) { used = h.OnMove(action) || used; });
            if (!used) {
                if (UiSelectable* next = FindInDirection(sel, action)) Select(next);
            }
            return;
        }
        case UiNavigation::Next:
        case UiNavigation::Previous: {
            const auto all = NavigableSelectables();
            if (all.empty()) return;
            auto it = std::find(all.begin(), all.end(), sel);
            // Reached with no focus, or when the focused element is not navigable: Next starts at
            // the first and Previous at the last.
            if (it == all.end()) {
                Select(action == UiNavigation::Next ? all.front() : all.back());
                return;
            }
            const auto n = static_cast<std::ptrdiff_t>(all.size());
            const std::ptrdiff_t i = it - all.begin();
            // Previous adds n - 1 instead of subtracting 1, which keeps the remainder from going
            // negative: from index 0 of 4, (0 + 3) % 4 = 3.
            const std::ptrdiff_t next = (i + (action == UiNavigation::Next ? 1 : n - 1)) % n;
            Select(all[static_cast<size_t>(next)]);
            return;
        }
        case UiNavigation::Submit:
            if (!sel) {
                Select(FirstSelectable());
                return;
            }
            // a panel fading away after it closed takes no presses
            if (const Element* e = ElementOf(*selObject); e && !e->interactive) return;
            Send(TargetFor(selObject, UiEvent::Submit), UiEvent::Submit, [](UiEventHandler& h) { h.OnSubmit(); });
            return;
        case UiNavigation::Back:
        case UiNavigation::Cancel: {
            bool used = false;
            if (sel) {
                // The focused element or an ancestor may use the action, for example to end an
                // edit. If none does, it is passed on to Input as a key press, also when nothing
                // has the focus.
                Send(TargetFor(selObject, UiEvent::Cancel), UiEvent::Cancel, [&](UiEventHandler& h) { used = h.OnCancel() || used; });
            }
            if (used) return;
            if (action == UiNavigation::Back) Input::PressBackKey();
            else Input::PressCancelKey();
            return;
        }
    }
}

UiTextInputRequest UiSystem::textInput() const {
    UiTextInputRequest r;
    UiSelectable* sel = selected();
    // Active when the focused element or an ancestor takes text. The caret area is the whole
    // element's rectangle, and stays at its default when the element is not laid out.
    if (!sel || !TargetFor(&sel->gameObject(), UiEvent::Text)) return r;
    r.active = true;
    if (const Element* e = ElementOf(sel->gameObject())) r.caret = e->screenRect;
    return r;
}

}  // namespace vd
