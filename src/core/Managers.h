#pragma once
// Managers created on first use: `Manager<T>::Instance()` creates T the first time it is read
// and keeps it for the process. Tests call `Managers::ResetAll()` to start from a clean slate
// (every manager is destroyed, newest first, and created again on its next use).

#include <functional>
#include <memory>
#include <vector>

namespace vd {

class Managers {
public:
    static void ResetAll();
    // Registers the reset of one manager's slot (called once per manager type).
    static void OnReset(std::function<void()> reset);

private:
    static std::vector<std::function<void()>>& Resets();
};

template <typename T>
class Manager {
public:
    static T& Instance() {
        auto& slot = Slot();
        if (!slot) {
            static bool registered = false;
            if (!registered) {
                registered = true;
                Managers::OnReset([] { Slot().reset(); });
            }
            slot = std::make_unique<T>();
        }
        return *slot;
    }
    static bool Exists() { return Slot() != nullptr; }

private:
    static std::unique_ptr<T>& Slot() {
        static std::unique_ptr<T> slot;
        return slot;
    }
};

}  // namespace vd
