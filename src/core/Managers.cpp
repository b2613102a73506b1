/*
 * Keeps reset callbacks in registration order and runs them backwards; they stay listed, so later
 * resets run them again.
 */
#include "core/Managers.h"

namespace vd {

std::vector<std::function<void()>>& Managers::Resets() {
    static std::vector<std::function<void()>> resets;
    return resets;
}

void Managers::OnReset(std::function<void()> reset) { Resets().push_back(std::move(reset)); }

void Managers::ResetAll() {
    auto& r = Resets();
    for (auto it = r.rbegin(); it != r.rend(); ++it) (*it)();
}

}  // namespace vd
