#include "platform/audio/BackgroundPriority.h"

#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>

namespace vd {

void BackgroundPriority::LowerCallingThread() {
    // On Linux a nice value belongs to a thread: PRIO_PROCESS with the thread's id changes it alone.
    const auto self = static_cast<id_t>(gettid());
    errno = 0;
    const int current = getpriority(PRIO_PROCESS, self);
    if (errno != 0) return;
    setpriority(PRIO_PROCESS, self, current + kNiceness);
}

}  // namespace vd
