/*
 * Checks the attribution service, which answers Start through one of two callbacks depending on
 * whether the key is 22 letters and digits. The answer arrives during the call, so the test can
 * compare the recorded calls straight away.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Log.h"
#include "platform/providers/LocalAttribution.h"

namespace vd {
namespace {

TEST(LocalAttributionTest, StartsOnceAndAnswersByTheShapeOfTheKey) {
    struct Case {
        std::string key;
        std::vector<std::string> calls;
    };
    // The last key has the right length but ends in a sign, so it fails on its characters alone.
    const std::vector<Case> cases = {
        {"Abcdefghij0123456789XY", {R"(data {"install":"organic"})"}},
        {"", {"error no developer key"}},
        {"short-and-wrong", {"error the developer key is not 22 letters and digits"}},
        {"Abcdefghij0123456789X!", {"error the developer key is not 22 letters and digits"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        std::vector<std::string> calls;
        std::vector<std::string> lines;
        auto previous = Log::SetSink([&](LogLevel, std::string_view, std::string_view m) { lines.emplace_back(m); });
        AttributionCallbacks cb;
        cb.didReceiveConversionData = [&](const std::string& t) { calls.push_back("data " + t); };
        cb.didReceiveConversionDataWithError = [&](const std::string& t) { calls.push_back("error " + t); };
        LocalAttribution service;
        service.SetDevKey(c.key);
        service.Start(c.key, "AfIntegration", cb);
        // The repeated start must bring no second answer and no second log line.
        service.Start(c.key, "AfIntegration", cb);
        Log::SetSink(previous);

        // A refused key still counts as started.
        EXPECT_TRUE(service.IsStarted());
        EXPECT_EQ(calls, c.calls);
        ASSERT_EQ(lines.size(), 1u);
        // An empty text is found in every string, so the search would fail for that case whatever
        // was logged.
        if (!c.key.empty()) {
            EXPECT_EQ(lines[0].find(c.key), std::string::npos) << lines[0];
        }
    }
}

}  // namespace
}  // namespace vd
