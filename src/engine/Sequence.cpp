/*
 * Runs coroutines across frames: an awaiter writes what it waits for into the SequenceState, and
 * ResumeDue reads that to decide when to go on. Nested sequences share the state of the root,
 * whose leaf is the handle to resume. Stopping only sets a flag; the coroutine frames are freed
 * later by DropOrphans.
 */
#include "engine/Sequence.h"

#include <algorithm>

#include "engine/Ref.h"
#include "engine/Time.h"

namespace vd {

void Wait::await_suspend(Sequence::Handle h) const noexcept {
    SequenceState* s = h.promise().state;
    if (seconds <= 0.0f) {
        s->wait = SequenceState::WaitKind::Frame;
        s->frame = Time::frameCount();
    } else {
        s->wait = SequenceState::WaitKind::Time;
        // A wait of 0.5 begun at game time 2.0 is due in the first pass where the time is at least
        // 2.5.
        s->resumeAt = Time::timeAsDouble() + static_cast<double>(seconds);
    }
}

void NextFrame::await_suspend(Sequence::Handle h) const noexcept {
    SequenceState* s = h.promise().state;
    s->wait = SequenceState::WaitKind::Frame;
    s->frame = Time::frameCount();
}

void WaitUntil::await_suspend(Sequence::Handle h) {
    SequenceState* s = h.promise().state;
    s->wait = SequenceState::WaitKind::Until;
    s->frame = Time::frameCount();
    // The predicate moves into the state, where ResumeDue can call it while the coroutine is
    // suspended.
    s->until = std::move(predicate);
}

SequenceRunner::~SequenceRunner() { entries_.clear(); }

SequenceId SequenceRunner::Start(Sequence sequence, std::shared_ptr<LifeToken> owner, const void* starter) {
    // Ids start at 1, so 0 tells the caller that nothing was started.
    if (!sequence.valid() || sequence.done()) return 0;
    auto e = std::make_unique<Entry>();
    e->state.id = nextId_++;
    e->state.owner = std::move(owner);
    e->state.starter = starter;
    e->root = std::move(sequence);
    // The promise keeps a pointer into the entry, so entries live on the heap and stay put when
    // entries_ grows.
    e->root.handle_.promise().state = &e->state;
    e->state.leaf = e->root.handle_;
    Entry& ref = *e;
    entries_.push_back(std::move(e));
    const SequenceId id = ref.state.id;
    Resume(ref);  // runs up to the first wait
    return id;
}

void SequenceRunner::Resume(Entry& e) {
    e.state.wait = SequenceState::WaitKind::None;
    e.state.until = nullptr;
    // A running sequence may start another, which nests this call. Only the outermost one clears
    // the flag; otherwise DropOrphans could free a coroutine that is still executing.
    const bool outer = !resuming_;
    resuming_ = true;
    e.state.leaf.resume();
    if (outer) resuming_ = false;
}

bool SequenceRunner::Dead(const Entry& e) const {
    return e.state.finished || e.state.stopped || !e.state.owner || !e.state.owner->alive;
}

void SequenceRunner::Stop(SequenceId id) {
    for (auto& e : entries_) {
        // Marking instead of erasing lets a sequence stop itself: it runs on to its next wait and
        // is not resumed after that.
        if (e->state.id == id) e->state.stopped = true;
    }
}

void SequenceRunner::StopAllOf(const void* starter) {
    for (auto& e : entries_) {
        if (e->state.starter == starter) e->state.stopped = true;
    }
}

void SequenceRunner::ResumeDue() {
    const double now = Time::timeAsDouble();
    const std::int64_t frame = Time::frameCount();
    // Sequences started during this pass wait for the next one.
    const size_t count = entries_.size();
    // Goes by index because a resumed sequence may call Start, which can reallocate entries_.
    for (size_t i = 0; i < count; ++i) {
        Entry& e = *entries_[i];
        if (Dead(e)) continue;
        bool due = false;
        switch (e.state.wait) {
            case SequenceState::WaitKind::None: due = false; break;
            // A wait begun in Update of frame 10 is not due in that frame's own pass, only from
            // frame 11 on.
            case SequenceState::WaitKind::Frame: due = frame > e.state.frame; break;
            case SequenceState::WaitKind::Time: due = now >= e.state.resumeAt; break;
            case SequenceState::WaitKind::Until: due = frame > e.state.frame && e.state.until && e.state.until(); break;
        }
        if (due) Resume(e);
    }
    DropOrphans();
}

void SequenceRunner::DropOrphans() {
    if (resuming_) return;
    // Destroying a coroutine frame may destroy objects that hold sequences; collect first.
    std::vector<std::unique_ptr<Entry>> dead;
    // The stable partition keeps the survivors in starting order, which is the order ResumeDue
    // follows.
    auto it = std::stable_partition(entries_.begin(), entries_.end(), [this](const auto& e) { return !Dead(*e); });
    std::move(it, entries_.end(), std::back_inserter(dead));
    entries_.erase(it, entries_.end());
    dead.clear();
}

}  // namespace vd
