#pragma once
// Whether the device can reach a network: some interface other than loopback is up and
// running. Read from the system's interface list each time it is asked (it is cheap, and a
// cable or Wi-Fi may come and go while the game runs).

#include <string>
#include <vector>

namespace vd {

class NetworkInterfaces {
public:
    struct Interface {
        std::string name;
        bool up = false;       // switched on
        bool running = false;  // has a link
        bool loopback = false;
    };

    // The system's interfaces, one entry per name (empty when the list cannot be read).
    static std::vector<Interface> List();
    // True when one of `interfaces` other than loopback is up and running.
    static bool AnyReachable(const std::vector<Interface>& interfaces);
    // AnyReachable(List()): the app system's network probe.
    static bool Reachable();
};

}  // namespace vd
