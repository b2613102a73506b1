#pragma once
// The vibration switch. Saved as "vibro"; copied from the save when the app starts.

namespace vd {

class VibrationHandler {
public:
    static inline bool isOn = true;
};

}  // namespace vd
