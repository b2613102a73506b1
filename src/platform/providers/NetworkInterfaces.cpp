/*
 * Turns the getifaddrs list into one entry per interface name and judges reachability from its
 * flags alone; nothing is sent, so a local link without internet access still counts.
 */
#include "platform/providers/NetworkInterfaces.h"

#include <ifaddrs.h>
#include <net/if.h>

#include <algorithm>

namespace vd {

std::vector<NetworkInterfaces::Interface> NetworkInterfaces::List() {
    std::vector<Interface> out;
    ifaddrs* list = nullptr;
    // An unreadable list ends up as not reachable, since AnyReachable is false for an empty one.
    if (getifaddrs(&list) != 0) return out;
    // an interface appears once per address family: keep one entry per name
    for (const ifaddrs* entry = list; entry; entry = entry->ifa_next) {
        if (!entry->ifa_name) continue;
        const std::string name = entry->ifa_name;
        if (std::any_of(out.begin(), out.end(), [&](const Interface& i) { return i.name == name; })) continue;
        const unsigned flags = entry->ifa_flags;
        out.push_back({name, (flags & IFF_UP) != 0, (flags & IFF_RUNNING) != 0, (flags & IFF_LOOPBACK) != 0});
    }
    // Safe to free here: the entries hold their own copies of the names.
    freeifaddrs(list);
    return out;
}

bool NetworkInterfaces::AnyReachable(const std::vector<Interface>& interfaces) {
    return std::any_of(interfaces.begin(), interfaces.end(),
                       [](const Interface& i) { return i.up && i.running && !i.loopback; });
}

bool NetworkInterfaces::Reachable() { return AnyReachable(List()); }

}  // namespace vd
