#pragma once
// Work the first frames do not wait for (the clips, the music tracks) runs on threads that yield
// to the game's: on a busy machine the game thread gets the processor first. Threads a
// background thread starts (a library's helpers) inherit its lower priority.

namespace vd {

class BackgroundPriority {
public:
    static constexpr int kNiceness = 10;  // added to the calling thread's nice value (0 normal, 19 lowest)

    // Lowers the calling thread's priority; nothing where the system refuses.
    static void LowerCallingThread();
};

}  // namespace vd
