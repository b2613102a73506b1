#pragma once
// The analytics service: named events with ordered parameters (text or integer), buffered
// until a send is requested.

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace vd {

using AnalyticsValue = std::variant<std::int64_t, std::string>;

struct AnalyticsEvent {
    std::string name;
    std::vector<std::pair<std::string, AnalyticsValue>> parameters;  // in the order reported

    AnalyticsEvent& Add(std::string key, std::int64_t value) {
        parameters.emplace_back(std::move(key), value);
        return *this;
    }
    AnalyticsEvent& Add(std::string key, std::string value) {
        parameters.emplace_back(std::move(key), std::move(value));
        return *this;
    }
    AnalyticsEvent& Add(std::string key, const char* value) { return Add(std::move(key), std::string(value)); }
    bool operator==(const AnalyticsEvent&) const = default;
};

class Analytics {
public:
    virtual ~Analytics() = default;
    virtual void Report(const AnalyticsEvent& event) = 0;
    // Asks the service to send its buffer now.
    virtual void Send() = 0;
};

// Keeps every event in memory; for tests and runs that only watch the events.
class RecordingAnalytics final : public Analytics {
public:
    void Report(const AnalyticsEvent& event) override { events.push_back(event); }
    void Send() override { ++sends; }
    std::vector<AnalyticsEvent> events;
    int sends = 0;
};

}  // namespace vd
