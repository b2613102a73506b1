#pragma once
// The components one per-frame rhythm (FixedUpdate, Update or LateUpdate) may call, in creation
// order, so that a frame phase visits those instead of every component of the world.
//
// A component is queued when it wakes up (Awake) and again whenever its object becomes active
// in the hierarchy; it leaves the queue when a run finds it destroyed, on an inactive object, or
// started and lacking the rhythm (its base version ran). A disabled component stays queued:
// `enabled` is a plain field, so the phase checks it on each visit.
//
// A run visits the components queued when it began that were created before the phase began,
// plus those queued while it runs that come later in creation order than the one being visited
// (an object switched on by an earlier component is visited in the same phase, as if the run
// walked every component); one queued behind the visit waits for the next run.

#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"

namespace vd {

class RhythmQueue {
public:
    // `lacks` is the component's flag for this rhythm; `bit` marks membership in this queue.
    RhythmQueue(bool Component::*lacks, std::uint8_t bit) : lacks_(lacks), bit_(bit) {}
    RhythmQueue(const RhythmQueue&) = delete;
    RhythmQueue& operator=(const RhythmQueue&) = delete;

    // Queues an awake component (no effect when it is queued already or does not qualify).
    void Add(Component& c);
    // Visits, in creation order, the queued components whose creation index is below `end`.
    // `visit(Component&)` may queue components and create or destroy objects; nothing may be
    // freed while a run goes on.
    template <typename Visit>
    void Run(std::uint64_t end, Visit visit);
    // Forgets destroyed components (before their memory goes); not while a run goes on.
    void RemoveDestroyed();
    size_t size() const { return queued_.size(); }

private:
    static bool Earlier(const Component* a, const Component* b) { return a->creationIndex_ < b->creationIndex_; }
    bool Drops(const Component& c) const {
        return c.destroyed_ || (c.started_ && c.*lacks_) || !c.owner_->activeInHierarchy();
    }
    // Visits `c`; false when it leaves the queue (its membership mark is then cleared).
    template <typename Visit>
    bool VisitOne(Component& c, Visit& visit);
    // Visits, in order, the components queued during the run that come before `limit`.
    template <typename Visit>
    void VisitAddedBefore(std::uint64_t limit, Visit& visit);
    // Puts the components queued or kept aside during a run back in order.
    void MergeAdded();

    bool Component::*lacks_;
    std::uint8_t bit_;
    std::vector<Component*> queued_;  // by creation index
    // While a run goes on: the index of the component being visited and the run's end, those
    // queued meanwhile still to be visited (by creation index), and those for the next run.
    bool running_ = false;
    std::uint64_t current_ = 0;
    std::uint64_t end_ = 0;
    std::vector<Component*> upcoming_;
    std::vector<Component*> later_;
};

template <typename Visit>
bool RhythmQueue::VisitOne(Component& c, Visit& visit) {
    if (!Drops(c)) {
        current_ = c.creationIndex_;
        visit(c);
        if (!(c.started_ && c.*lacks_)) return true;
    }
    c.queued_ &= static_cast<std::uint8_t>(~bit_);
    return false;
}

template <typename Visit>
void RhythmQueue::VisitAddedBefore(std::uint64_t limit, Visit& visit) {
    while (!upcoming_.empty() && upcoming_.front()->creationIndex_ < limit) {
        Component* c = upcoming_.front();
        upcoming_.erase(upcoming_.begin());
        if (VisitOne(*c, visit)) later_.push_back(c);
    }
}

template <typename Visit>
void RhythmQueue::Run(std::uint64_t end, Visit visit) {
    running_ = true;
    current_ = 0;
    end_ = end;
    const size_t count = queued_.size();
    size_t kept = 0;
    for (size_t i = 0; i < count; ++i) {
        Component* c = queued_[i];
        if (c->creationIndex_ >= end) {
            // Created after the phase began (queued by an earlier run's wake-up): kept, not visited.
            queued_[kept++] = c;
            continue;
        }
        if (!upcoming_.empty()) VisitAddedBefore(c->creationIndex_, visit);
        if (VisitOne(*c, visit)) queued_[kept++] = c;
    }
    VisitAddedBefore(end, visit);
    queued_.resize(kept);
    running_ = false;
    MergeAdded();
}

}  // namespace vd
