#pragma once
// Timed sequences as C++20 coroutines.
//
//   Sequence Blink() {
//       co_await Wait(0.5f);     // half a second of game time
//       co_await NextFrame();    // one frame
//       co_await WaitUntil([&] { return done; });
//       co_await Other();        // runs another sequence to its end
//   }
//   StartSequence(Blink());      // from a Component
//
// A started sequence runs at once up to its first wait. Waiting sequences resume in the
// frame's sequence phase (after Update, before LateUpdate), in the order they were started.
// A sequence ends when the object that owns it is destroyed, or when it is stopped.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

namespace vd {

using SequenceId = std::uint64_t;
struct LifeToken;
class SequenceRunner;

struct SequenceState {
    enum class WaitKind { None, Frame, Time, Until };
    SequenceId id = 0;
    std::shared_ptr<LifeToken> owner;    // the owning object's life
    const void* starter = nullptr;       // the component that started it
    std::coroutine_handle<> leaf;        // the innermost running coroutine
    WaitKind wait = WaitKind::None;
    double resumeAt = 0.0;               // game time, for WaitKind::Time
    std::int64_t frame = 0;              // frame of the wait, for WaitKind::Frame
    std::function<bool()> until;         // for WaitKind::Until
    bool finished = false;
    bool stopped = false;
};

class [[nodiscard]] Sequence {
public:
    struct promise_type {
        SequenceState* state = nullptr;
        std::coroutine_handle<> parent;

        Sequence get_return_object() { return Sequence(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                promise_type& p = h.promise();
                if (p.parent) {
                    p.state->leaf = p.parent;
                    return p.parent;
                }
                p.state->finished = true;
                return std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : handle_(h) {}
    Sequence(Sequence&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = o.handle_;
            o.handle_ = {};
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence() {
        if (handle_) handle_.destroy();
    }

    bool valid() const { return static_cast<bool>(handle_); }
    bool done() const { return !handle_ || handle_.done(); }

    // Awaiting a sequence from another runs it to its end first.
    bool await_ready() const noexcept { return done(); }
    std::coroutine_handle<> await_suspend(Handle awaiting) noexcept {
        promise_type& p = handle_.promise();
        p.state = awaiting.promise().state;
        p.parent = awaiting;
        p.state->leaf = handle_;
        return handle_;
    }
    void await_resume() const noexcept {}

private:
    friend class SequenceRunner;
    Handle handle_;
};

// Suspends for `seconds` of game time (0 or less: until the next frame).
struct Wait {
    explicit Wait(float s) : seconds(s) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Suspends until the next frame's sequence phase.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Suspends until the predicate holds (checked once per frame, first in the next frame).
struct WaitUntil {
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
    std::function<bool()> predicate;
    bool await_ready() const { return false; }
    void await_suspend(Sequence::Handle h);
    void await_resume() const noexcept {}
};

// Runs the sequences of one world.
class SequenceRunner {
public:
    SequenceRunner() = default;
    ~SequenceRunner();
    SequenceRunner(const SequenceRunner&) = delete;
    SequenceRunner& operator=(const SequenceRunner&) = delete;

    SequenceId Start(Sequence sequence, std::shared_ptr<LifeToken> owner, const void* starter);
    void Stop(SequenceId id);
    void StopAllOf(const void* starter);
    // Resumes the sequences whose wait is over; drops finished and orphaned ones.
    void ResumeDue();
    // Drops every sequence whose owner is gone (called by the end-of-frame sweep).
    void DropOrphans();
    size_t Count() const { return entries_.size(); }

private:
    struct Entry {
        SequenceState state;
        Sequence root;
    };
    void Resume(Entry& e);
    bool Dead(const Entry& e) const;
    std::vector<std::unique_ptr<Entry>> entries_;
    SequenceId nextId_ = 1;
    bool resuming_ = false;
};

}  // namespace vd
