/*
 * Answers an attribution start locally, with fixed organic data when the developer key has the
 * right shape and with an error text otherwise. The chosen callback runs inside Start itself,
 * before it returns.
 */
#include "platform/providers/LocalAttribution.h"

#include <string_view>

#include "core/Log.h"
#include "platform/providers/KeyShape.h"

namespace vd {
namespace {

constexpr std::string_view kLocalAttributionLog = "attribution";
constexpr KeyShape kDevKeyShape{22, KeyShape::Characters::LettersDigits};

}  // namespace

void LocalAttribution::Start(const std::string& devKey, const std::string& receiverName,
                             AttributionCallbacks callbacks) {
    if (started_) return;
    // Set before the callbacks run, so a Start made from one of them returns at once.
    started_ = true;
    // An empty argument leaves devKey_ as it was, and the check below uses that value.
    if (!devKey.empty()) devKey_ = devKey;
    receiverName_ = receiverName;
    const bool keyUsable = kDevKeyShape.Matches(devKey_);
    Log::Info(kLocalAttributionLog, "local attribution started for " + receiverName_ +
                                (keyUsable ? " (developer key set)" : " (no usable developer key)"));
    if (keyUsable) {
        if (callbacks.didReceiveConversionData) callbacks.didReceiveConversionData(kOrganicConversionData);
        return;
    }
    // The text names the expected length and characters but not the key itself.
    const std::string error = devKey_.empty() ? std::string("no developer key")
                                              : "the developer key is not " + std::to_string(kDevKeyShape.length()) +
                                                    " " + std::string(kDevKeyShape.Description());
    if (callbacks.didReceiveConversionDataWithError) callbacks.didReceiveConversionDataWithError(error);
}

}  // namespace vd
