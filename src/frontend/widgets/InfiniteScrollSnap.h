#pragma once
// A horizontal swipe carousel over a scroll view on the same object: it snaps to pages and
// reports the page it settled on. Pages are the scroll view content's children; a wrapping list
// on the same object makes the row endless, so page numbers past either end wrap round.
//
// A quick swipe (longer than minQuickSwipeAmount of the screen width, shorter than 0.4 of it,
// in under 0.15 s) moves one page; any other drag snaps to the page nearest to where the drag
// left the view. Left/right while one of its pages has the focus move a page too.

#include <optional>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/UiCallbacks.h"
#include "engine/ui/UiEventHandler.h"
#include "engine/ui/UiScrollView.h"

namespace vd {

using OnPageChangedEvent = UiCallbacks<int>;

class InfiniteScrollSnap : public Component, public UiEventHandler {
public:
    static constexpr float kQuickSwipeMaxFraction = 0.4f;  // of the screen width
    static constexpr float kQuickSwipeMaxSeconds = 0.15f;

    Ref<UiScrollView> scroll;
    int currentPage = 0;
    int LastPage = 0;
    float step = 0.0f;
    float scrollSpeed = 0.2f;
    int totalPages = 0;
    bool isScrolling = false;
    float minQuickSwipeAmount = 0.05f;
    float movementTreshold = 0.002f;
    float accumulatedSwipe = 0.0f;      // pixels
    float accumulatedSwipeTime = 0.0f;  // seconds
    OnPageChangedEvent OnCompleteEvent;

    void InitScroll(int page);
    void MoveRight();
    void MoveLeft();
    void SkipPages(int skip);
    int GetRelativePage(std::optional<int> nextPage = std::nullopt) const;

    UiEventMask UiEvents() const override;
    void OnBeginDrag(UiPointerData& e) override;
    void OnDrag(UiPointerData& e) override;
    void OnEndDrag(UiPointerData& e) override;
    bool OnMove(UiNavigation direction) override;
    const char* UiKind() const override { return "carousel"; }

private:
    float Position() const;
    void SetPosition(float x);
    void StartSnapRight(int pages, bool aligned);
    void StartSnapLeft(int pages, bool aligned);
    Sequence SnapRight(int pages, bool aligned);
    Sequence SnapLeft(int pages, bool aligned);
    void Completed();
    float ScreenWidth() const;
    SequenceId snap_ = 0;
};

}  // namespace vd
