#include "frontend/ClipList.h"

#include "core/Random.h"

namespace vd {
namespace {
const std::string kNone;
}  // namespace

Random& ClipList::Variety() {
    static Random random;
    return random;
}

const std::string& ClipList::Pick() {
    if (clips_.empty()) return kNone;
    const int n = static_cast<int>(clips_.size());
    if (n == 1 || last_ >= clips_.size()) {
        last_ = static_cast<std::size_t>(Variety().Range(0, n));
    } else {
        // One of the others: draw among n - 1 and skip over the last one.
        auto k = static_cast<std::size_t>(Variety().Range(0, n - 1));
        if (k >= last_) ++k;
        last_ = k;
    }
    return clips_[last_];
}

}  // namespace vd
