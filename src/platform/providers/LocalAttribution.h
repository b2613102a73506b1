#pragma once
// The install-attribution service of the desktop and headless apps. There is no attribution
// network behind it: starting it logs that it started (never the key) and calls back once
// with the conversion data of an organic install, or with an error when the developer key is
// missing or not of the expected shape (22 letters and digits).

#include <string>

#include "core/Attribution.h"

namespace vd {

class LocalAttribution final : public AttributionService {
public:
    // What a local install converts as: nobody referred it.
    static constexpr const char* kOrganicConversionData = R"({"install":"organic"})";

    void SetDevKey(const std::string& devKey) override { devKey_ = devKey; }
    // Starts once per process; a second start is ignored.
    void Start(const std::string& devKey, const std::string& receiverName, AttributionCallbacks callbacks) override;

    bool IsStarted() const { return started_; }
    const std::string& receiverName() const { return receiverName_; }
    bool HasDevKey() const { return !devKey_.empty(); }

private:
    std::string devKey_;  // never logged
    std::string receiverName_;
    bool started_ = false;
};

}  // namespace vd
