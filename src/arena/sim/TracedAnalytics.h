#pragma once
// An analytics service that hands every event to the match trace as it is reported, then
// forwards it (and every send) to the service it wraps.

#include <memory>

#include "core/Analytics.h"

namespace vd {

class MatchTraceWriter;

class TracedAnalytics final : public Analytics {
public:
    // `inner` may be null (events are then only traced); `trace` must outlive this service.
    TracedAnalytics(std::shared_ptr<Analytics> inner, MatchTraceWriter& trace)
        : inner_(std::move(inner)), trace_(&trace) {}

    void Report(const AnalyticsEvent& event) override;
    void Send() override;

    const std::shared_ptr<Analytics>& inner() const { return inner_; }

private:
    std::shared_ptr<Analytics> inner_;
    MatchTraceWriter* trace_;
};

}  // namespace vd
