/*
 * Keeps the components of one rhythm sorted by creation index, even when some are added in the
 * middle of a run. Outside a run Add inserts straight into place; during one it puts newcomers
 * into upcoming_ or later_, and MergeAdded folds later_ back in once the run ends.
 */
#include "engine/RhythmQueue.h"

#include <algorithm>

namespace vd {

void RhythmQueue::Add(Component& c) {
    if ((c.queued_ & bit_) != 0 || Drops(c)) return;
    c.queued_ |= bit_;
    if (!running_) {
        queued_.insert(std::upper_bound(queued_.begin(), queued_.end(), &c, Earlier), &c);
    } else if (c.creationIndex_ > current_ && c.creationIndex_ < end_) {
        upcoming_.insert(std::upper_bound(upcoming_.begin(), upcoming_.end(), &c, Earlier), &c);
    } else {
        // With current_ 5 and end_ 10, index 7 is still visited in this run, while 3 or 12 waits
        // here.
        later_.push_back(&c);
    }
}

void RhythmQueue::MergeAdded() {
    if (later_.empty()) return;
    std::sort(later_.begin(), later_.end(), Earlier);
    const auto middle = static_cast<std::ptrdiff_t>(queued_.size());
    queued_.insert(queued_.end(), later_.begin(), later_.end());
    later_.clear();
    // Usually all of them are newer than every queued one and nothing has to move.
    if (middle > 0 && Earlier(queued_[static_cast<size_t>(middle)], queued_[static_cast<size_t>(middle - 1)])) {
        // For {2, 5} followed by {3, 9}, 3 sorts before 5 at the seam, so the two sorted halves
        // merge into 2, 3, 5, 9.
        std::inplace_merge(queued_.begin(), queued_.begin() + middle, queued_.end(), Earlier);
    }
}

void RhythmQueue::RemoveDestroyed() {
    std::erase_if(queued_, [](const Component* c) { return c->destroyed_; });
}

}  // namespace vd
