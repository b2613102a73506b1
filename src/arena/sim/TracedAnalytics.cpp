/*
 * Records each reported event before passing it on; a send is passed on without a record.
 */
#include "arena/sim/TracedAnalytics.h"

#include "arena/sim/MatchTraceWriter.h"

namespace vd {

void TracedAnalytics::Report(const AnalyticsEvent& event) {
    trace_->AnalyticsReported(event);
    if (inner_) inner_->Report(event);
}

void TracedAnalytics::Send() {
    if (inner_) inner_->Send();
}

}  // namespace vd
