#pragma once
// Makes a horizontal scroll view endless: its content's children are pages as wide as the
// view, and after every move each page is placed in whichever lap of the row (its own slot, or
// one row-length to the left or right) is nearest the view, so the last page shows left of the
// first and the first right of the last. The scroll view should be Unrestricted, so its
// normalised position may run past 0 and 1 (page p sits at p ÷ (pages − 1) for any p).

#include "engine/Component.h"
#include "engine/Ref.h"

namespace vd {

class UiScrollView;

class UiWrappingList : public Component {
public:
    // Takes the scroll view on this object and sizes the content and its pages.
    void Init();
    void LateUpdate() override;
    // Places the pages for the content's current position.
    void Wrap();
    bool initialized() const { return scroll_ != nullptr; }
    int pageCount() const;

private:
    Ref<UiScrollView> scroll_;
};

}  // namespace vd
