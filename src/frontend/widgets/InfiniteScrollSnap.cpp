/*
 * Moves a scroll view between evenly spaced pages, with normalized positions from 0 to 1.
 * InitScroll has to run first, as it finds the scroll view and sets totalPages and step. Drags,
 * direction keys and SkipPages all end in a SnapRight or SnapLeft sequence, which eases towards
 * its target over several frames and then calls Completed. isScrolling blocks further moves until
 * then. currentPage may run past either end; GetRelativePage folds it back into the real pages.
 */
#include "frontend/widgets/InfiniteScrollSnap.h"

#include <cmath>

#include "core/Numbers.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/ui/UiSelectable.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiWrappingList.h"

namespace vd {

float InfiniteScrollSnap::Position() const {
    const UiScrollView* s = scroll.get();
    return s ? s->horizontalNormalizedPosition() : 0.0f;
}

void InfiniteScrollSnap::SetPosition(float x) {
    if (UiScrollView* s = scroll.get()) s->SetHorizontalNormalizedPosition(x);
}

float InfiniteScrollSnap::ScreenWidth() const { return static_cast<float>(world().System<UiSystem>().screenSize().x); }

void InfiniteScrollSnap::InitScroll(int page) {
    scroll = GetComponent<UiScrollView>();
    UiScrollView* s = scroll.get();
    const RectTransform* content = s ? s->content.get() : nullptr;
    totalPages = content ? content->gameObject().transform().childCount() : 0;
    // One page (or none) leaves nothing to scroll: the step stays 0 rather than dividing by 0.
    step = totalPages > 1 ? 1.0f / static_cast<float>(totalPages - 1) : 0.0f;
    if (!OnCompleteEvent.empty()) OnCompleteEvent.Invoke(GetRelativePage());
    UiWrappingList* wrap = GetComponent<UiWrappingList>();
    if (wrap) wrap->Init();  // sizes the row, so positions below mean pages
    if (page > 0) {
        currentPage = page;
        // With 5 pages the step is 0.25, so page 3 sits at 0.75.
        SetPosition(step * static_cast<float>(page));
    }
    if (wrap) wrap->Wrap();
}

// With 5 pages, -1 gives 4, -5 gives 0 and 7 gives 2. Without pages the answer is 0, which also
// avoids a remainder by zero.
int InfiniteScrollSnap::GetRelativePage(std::optional<int> nextPage) const {
    const int p = nextPage.value_or(currentPage);
    if (totalPages <= 0) return 0;
    if (p < 0) {
        const int r = p % totalPages;  // keeps the sign of p
        return r == 0 ? 0 : totalPages + r;
    }
    if (p >= totalPages) return p % totalPages;
    return p;
}

UiEventMask InfiniteScrollSnap::UiEvents() const {
    return UiEvent::BeginDrag | UiEvent::Drag | UiEvent::EndDrag | UiEvent::Move;
}

void InfiniteScrollSnap::OnBeginDrag(UiPointerData&) {
    if (snap_) StopSequence(snap_);
    snap_ = 0;
    // A stopped sequence never reaches Completed, so the flag is cleared here; otherwise OnDrag
    // and the move methods would stay blocked.
    isScrolling = false;
}

void InfiniteScrollSnap::OnDrag(UiPointerData& e) {
    if (isScrolling) return;
    accumulatedSwipe += e.delta.x;
    accumulatedSwipeTime += Time::deltaTime();
    const int p = step > 0.0f ? nearest(Position() / step) : 0;
    // currentPage changes only when the nearest page differs from the one at the previous drag
    // event, so small movements within a page leave it alone.
    if (p != LastPage) currentPage = p;
    LastPage = p;
}

void InfiniteScrollSnap::OnEndDrag(UiPointerData&) {
    if (!isScrolling) {
        const float width = ScreenWidth();
        const float amount = std::abs(accumulatedSwipe);
        // On a screen 1000 pixels wide with the default minimum, a swipe has to cover between 50
        // and 400 pixels: 120 pixels in 0.1 s counts as quick.
        const bool quick = amount > minQuickSwipeAmount * width && amount < kQuickSwipeMaxFraction * width &&
                           accumulatedSwipeTime < kQuickSwipeMaxSeconds;
        if (quick) {
            // Dragging to the right pulls the previous page into view, hence the move left.
            if (accumulatedSwipe > 0.0f) {
                MoveLeft();
            } else {
                MoveRight();
            }
        } else {
            // The side of the page on which the view rests picks the direction. Resting exactly on
            // it starts no sequence, so OnCompleteEvent is not raised.
            const float at = step * static_cast<float>(currentPage);
            if (Position() < at) {
                StartSnapRight(0, true);
            } else if (Position() > at) {
                StartSnapLeft(0, true);
            }
        }
    }
    // Reset even when the drag was ignored, so the next swipe is measured from zero.
    accumulatedSwipe = 0.0f;
    accumulatedSwipeTime = 0.0f;
}

bool InfiniteScrollSnap::OnMove(UiNavigation direction) {
    if (direction == UiNavigation::Left) {
        MoveLeft();
        return true;
    }
    if (direction == UiNavigation::Right) {
        MoveRight();
        return true;
    }
    return false;
}

void InfiniteScrollSnap::MoveRight() {
    if (isScrolling) return;
    // SnapRight aims at currentPage + pages, so it must read currentPage before the increment
    // below: from page 2 the target is page 3.
    StartSnapRight(1, false);
    ++currentPage;
}

void InfiniteScrollSnap::MoveLeft() {
    if (isScrolling) return;
    StartSnapLeft(1, false);
    --currentPage;
}

// The sign gives the direction and the size the distance. From page 1 of 5, a skip of -3 makes
// currentPage -2, which reads as page 3.
void InfiniteScrollSnap::SkipPages(int skip) {
    if (isScrolling) return;
    const int pages = std::abs(skip);
    if (skip <= 0) {
        StartSnapLeft(pages, false);
        currentPage -= pages;
    } else {
        StartSnapRight(pages, false);
        currentPage += pages;
    }
}

void InfiniteScrollSnap::StartSnapRight(int pages, bool aligned) { snap_ = StartSequence(SnapRight(pages, aligned)); }
void InfiniteScrollSnap::StartSnapLeft(int pages, bool aligned) { snap_ = StartSequence(SnapLeft(pages, aligned)); }

void InfiniteScrollSnap::Completed() {
    isScrolling = false;
    // The focus follows the carousel: when it was on a page, it moves to the page now in view.
    UiSystem& ui = world().System<UiSystem>();
    const UiScrollView* s = scroll.get();
    const RectTransform* content = s ? s->content.get() : nullptr;
    if (UiSelectable* focused = ui.selected(); focused && content && totalPages > 0) {
        const Transform* parent = focused->transform().parent();
        if (parent == &content->gameObject().transform()) {
            // Children are indexed from 0, so the running page number has to be wrapped first.
            const Transform* page = parent->GetChild(GetRelativePage());
            if (auto* next = page ? page->gameObject().GetComponent<UiSelectable>() : nullptr) ui.Select(next);
        }
    }
    if (!OnCompleteEvent.empty()) OnCompleteEvent.Invoke(GetRelativePage());
}

Sequence InfiniteScrollSnap::SnapRight(int pages, bool aligned) {
    isScrolling = true;
    const float target = aligned ? step * static_cast<float>(currentPage) : step * static_cast<float>(currentPage + pages);
    // Every frame covers the scrollSpeed share of what is left: from 0 towards 0.25 at 0.2 the
    // view reaches 0.05, then 0.09. It never quite arrives, so the threshold ends the loop; a
    // speed of 0 would keep it running. A view already past the target completes without moving.
    while (Position() < target - movementTreshold) {
        const float p = Position();
        SetPosition(p + (target - p) * scrollSpeed);
        co_await NextFrame();
    }
    Completed();
}

// Mirror of SnapRight: the target lies at a lower position, so the threshold is added and the
// difference is negative.
Sequence InfiniteScrollSnap::SnapLeft(int pages, bool aligned) {
    isScrolling = true;
    const float target = aligned ? step * static_cast<float>(currentPage) : step * static_cast<float>(currentPage - pages);
    while (Position() > target + movementTreshold) {
        const float p = Position();
        SetPosition(p + (target - p) * scrollSpeed);
        co_await NextFrame();
    }
    Completed();
}

}  // namespace vd
