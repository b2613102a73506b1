#pragma once
// A list of plain callbacks an element calls when something happens (a click, a new value).
// Owners add theirs; an element calls them in the order they were added.

#include <functional>
#include <utility>
#include <vector>

namespace vd {

template <typename... Args>
class UiCallbacks {
public:
    using Callback = std::function<void(Args...)>;

    void Add(Callback callback) {
        if (callback) callbacks_.push_back(std::move(callback));
    }
    void Clear() { callbacks_.clear(); }
    bool empty() const { return callbacks_.empty(); }
    void Invoke(Args... args) const {
        // A copy: a callback may add or clear callbacks.
        const std::vector<Callback> now = callbacks_;
        for (const Callback& c : now) c(args...);
    }

private:
    std::vector<Callback> callbacks_;
};

}  // namespace vd
