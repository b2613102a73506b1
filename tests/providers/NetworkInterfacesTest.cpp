/*
 * Checks the rule for network reachability in two ways: over hand-built interface lists with known
 * answers, and over the list of whatever machine runs the tests. The second test cannot know which
 * interfaces exist there, so it checks only what must hold for any list.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/providers/NetworkInterfaces.h"

namespace vd {
namespace {

using Interface = NetworkInterfaces::Interface;

TEST(NetworkInterfacesTest, OnlyAnInterfaceBesidesLoopbackThatIsUpAndRunningCounts) {
    const Interface lo{"lo", true, true, true};
    const Interface eth{"eth0", true, true, false};
    // Up but not running, while switchedOff is neither; both must fail to count as a link.
    const Interface cableOut{"eth0", true, false, false};
    const Interface switchedOff{"wlan0", false, false, false};
    struct Case {
        const char* what;
        std::vector<Interface> interfaces;
        bool reachable;
    };
    const Case cases[] = {
        {"no interfaces at all", {}, false},
        {"loopback alone", {lo}, false},
        {"a wired link", {lo, eth}, true},
        {"a cable pulled out", {lo, cableOut}, false},
        {"a radio switched off", {lo, switchedOff}, false},
        {"one link among dead ones", {switchedOff, lo, cableOut, Interface{"wlan1", true, true, false}}, true},
    };
    for (const Case& c : cases) EXPECT_EQ(NetworkInterfaces::AnyReachable(c.interfaces), c.reachable) << c.what;
}

TEST(NetworkInterfacesTest, TheSystemListNamesEachInterfaceOnceAndKnowsItsLoopback) {
    const std::vector<Interface> list = NetworkInterfaces::List();
    for (const Interface& i : list) {
        EXPECT_EQ(std::count_if(list.begin(), list.end(), [&](const Interface& j) { return j.name == i.name; }), 1)
            << i.name << " is listed once, whatever its address families";
    }
    const auto lo = std::find_if(list.begin(), list.end(), [](const Interface& i) { return i.name == "lo"; });
    // A machine with no interface called "lo" passes too; the flag is checked only where there is
    // one.
    if (lo != list.end()) {
        EXPECT_TRUE(lo->loopback);
    }
    // The shortcut must give the same answer as the rule applied to the list read above.
    EXPECT_EQ(NetworkInterfaces::Reachable(), NetworkInterfaces::AnyReachable(list));
}

}  // namespace
}  // namespace vd
