/*
 * Scrolls a content rectangle behind a view by changing the content's anchoredPosition. Drags, the
 * wheel, inertia and Reveal go through MoveContent, which drops the axes switched off, clamps and
 * reports the new position; setting a normalised position writes the anchor directly. OnDrag
 * gathers the distance moved, Update turns it into a speed each frame, and after the release
 * Update spends that speed as inertia. Rectangles here have y up, while Reveal takes window pixels
 * with y down.
 */
#include "engine/ui/UiScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/Time.h"

namespace vd {

RectTransform* UiScrollView::View() const {
    if (RectTransform* v = viewport.get()) return v;
    return GetComponent<RectTransform>();
}

UiRect UiScrollView::ViewRect() const {
    const RectTransform* v = View();
    if (!v) return {};
    // The view's own frame: the content's parent rectangle as the last layout computed it.
    return v->localRect();
}

// Worked out from the anchors and offsets rather than read from localRect(), so a second move in
// the same frame sees the first one before any new layout has run.
UiRect UiScrollView::ContentRect() const {
    const RectTransform* c = content.get();
    if (!c) return {};
    const UiRect view = ViewRect();
    const glm::vec2 size = view.size();
    return {view.min + c->anchorMin * size + c->offsetMin(), view.min + c->anchorMax * size + c->offsetMax()};
}

glm::vec2 UiScrollView::normalizedPosition() const {
    const UiRect view = ViewRect();
    const UiRect c = ContentRect();
    glm::vec2 out{0.0f};
    const float spanX = c.width() - view.width();
    const float spanY = c.height() - view.height();
    // With a view of y 0..100 and content 300 high lying at y -200..100, this gives (0 + 200) /
    // 200 = 1, the top. Content as large as the view has no span to divide by and reads 0.
    out.x = std::abs(spanX) > 1e-4f ? (view.min.x - c.min.x) / spanX : 0.0f;
    out.y = std::abs(spanY) > 1e-4f ? (view.min.y - c.min.y) / spanY : 0.0f;
    return out;
}

void UiScrollView::SetNormalizedPosition(glm::vec2 p) {
    RectTransform* c = content.get();
    if (!c) return;
    const UiRect view = ViewRect();
    const UiRect now = ContentRect();
    const glm::vec2 span = now.size() - view.size();
    // The inverse of normalizedPosition(): p = 1 with a span of 200 puts the content's bottom 200
    // below the view's.
    const glm::vec2 wantedMin = view.min - p * span;
    glm::vec2 delta = wantedMin - now.min;
    if (std::abs(span.x) <= 1e-4f) delta.x = 0.0f;
    if (std::abs(span.y) <= 1e-4f) delta.y = 0.0f;
    if (delta == glm::vec2(0.0f)) return;
    c->anchoredPosition += delta;
    onValueChanged.Invoke(normalizedPosition());
}

void UiScrollView::SetHorizontalNormalizedPosition(float x) { SetNormalizedPosition({x, normalizedPosition().y}); }
void UiScrollView::SetVerticalNormalizedPosition(float y) { SetNormalizedPosition({normalizedPosition().x, y}); }

void UiScrollView::MoveContent(glm::vec2 delta) {
    RectTransform* c = content.get();
    if (!c) return;
    if (!horizontal) delta.x = 0.0f;
    if (!vertical) delta.y = 0.0f;
    if (delta == glm::vec2(0.0f)) return;
    c->anchoredPosition += delta;
    Clamp();
    onValueChanged.Invoke(normalizedPosition());
}

// Expects content to be set; MoveContent, its caller, has checked it.
void UiScrollView::Clamp() {
    if (movement != Movement::Clamped) return;
    RectTransform* c = content.get();
    const UiRect view = ViewRect();
    const UiRect r = ContentRect();
    glm::vec2 fix{0.0f};
    for (int axis = 0; axis < 2; ++axis) {
        const float span = r.size()[axis] - view.size()[axis];
        if (span <= 0.0f) {
            // Smaller than the view: it stays at the view's top-left.
            fix[axis] = axis == 0 ? view.min.x - r.min.x : view.max.y - r.max.y;
        } else if (r.min[axis] > view.min[axis]) {
            fix[axis] = view.min[axis] - r.min[axis];
        } else if (r.max[axis] < view.max[axis]) {
            // Content at y -210..90 in a view of 0..100 leaves a gap of 10 at the top, so it moves
            // up by 10.
            fix[axis] = view.max[axis] - r.max[axis];
        }
        // Hitting an end stops inertia on that axis, while the other axis keeps gliding.
        if (fix[axis] != 0.0f) velocity_[axis] = 0.0f;
    }
    c->anchoredPosition += fix;
}

void UiScrollView::Reveal(const UiPixelRect& r) {
    const RectTransform* v = View();
    if (!v || !content) return;
    const UiPixelRect view = v->screenRect();
    // The floor keeps the division below defined when the view has a zero scale.
    const glm::vec2 k = glm::max(v->pixelScale(), glm::vec2(1e-6f));
    glm::vec2 move{0.0f};  // window pixels, y down
    // A rectangle larger than the view and past both edges is lined up at its left, and below at
    // its top, since the first test wins.
    if (r.min.x < view.min.x) {
        move.x = view.min.x - r.min.x;
    } else if (r.max.x > view.max.x) {
        move.x = view.max.x - r.max.x;
    }
    if (r.min.y < view.min.y) {
        move.y = view.min.y - r.min.y;
    } else if (r.max.y > view.max.y) {
        move.y = view.max.y - r.max.y;
    }
    // Leftover inertia would carry the revealed element away again.
    StopMovement();
    MoveContent(glm::vec2(move.x / k.x, -move.y / k.y));
}

void UiScrollView::Update() {
    const float dt = Time::deltaTime();
    // Several drag events can fall in one frame, so their sum is divided by the frame time. A
    // pointer that rests for a frame before the release leaves a speed of 0.
    if (dragging_) {
        // The speed of the drag over the last frame, kept for the release.
        if (dt > 0.0f) velocity_ = dragDistance_ / dt;
        dragDistance_ = glm::vec2(0.0f);
        return;
    }
    if (!inertia || velocity_ == glm::vec2(0.0f) || dt <= 0.0f) return;
    // Raising the rate to dt makes the slowing independent of the frame rate: at 0.135 a speed of
    // 1000 is 135 after one second, however many frames that took.
    velocity_ *= std::pow(decelerationRate, dt);
    if (glm::length(velocity_) < kStopSpeed) {
        velocity_ = glm::vec2(0.0f);
        return;
    }
    MoveContent(velocity_ * dt);
}

UiEventMask UiScrollView::UiEvents() const {
    return UiEvent::BeginDrag | UiEvent::Drag | UiEvent::EndDrag | UiEvent::Scroll;
}

void UiScrollView::OnBeginDrag(UiPointerData&) {
    dragging_ = true;
    velocity_ = glm::vec2(0.0f);
    dragDistance_ = glm::vec2(0.0f);
}

void UiScrollView::OnDrag(UiPointerData& e) {
    glm::vec2 d = e.canvasDelta;
    if (!horizontal) d.x = 0.0f;
    if (!vertical) d.y = 0.0f;
    dragDistance_ += d;
    MoveContent(d);
}

void UiScrollView::OnEndDrag(UiPointerData&) {
    dragging_ = false;
    if (!inertia) velocity_ = glm::vec2(0.0f);
}

// A scrollDelta of (0, 1) with the default wheelStep moves the content by (0, -60).
void UiScrollView::OnScroll(UiPointerData& e) {
    // Wheel away from the user shows what is above: the content moves down.
    MoveContent(glm::vec2(-e.scrollDelta.x, -e.scrollDelta.y) * wheelStep);
}

}  // namespace vd
