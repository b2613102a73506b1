#pragma once
// Analytics kept on disk: reported events wait in a buffer and are appended to
// "analytics.jsonl" in the data folder when a send is requested and at a clean exit. Each line
// is one event: {"event": name, "time": unix seconds, "params": {...}} with the parameters in
// the order they were reported.

#include <filesystem>
#include <string>
#include <vector>

#include "core/Analytics.h"

namespace vd {

class FileAnalytics final : public Analytics {
public:
    static constexpr const char* kFileName = "analytics.jsonl";

    explicit FileAnalytics(std::filesystem::path file);
    // Writes what is still buffered.
    ~FileAnalytics() override;
    FileAnalytics(const FileAnalytics&) = delete;
    FileAnalytics& operator=(const FileAnalytics&) = delete;

    void Report(const AnalyticsEvent& event) override;
    void Send() override { Flush(); }
    // Appends the buffer to the file. On failure the events stay buffered for the next try
    // (one warning is logged) and false is returned.
    bool Flush();

    size_t PendingCount() const { return pending_.size(); }
    const std::filesystem::path& file() const { return file_; }

    // The JSON line of one event (without the newline).
    static std::string ToJsonLine(const AnalyticsEvent& event, std::int64_t unixSeconds);

private:
    std::filesystem::path file_;
    std::vector<std::string> pending_;  // finished lines, oldest first
};

}  // namespace vd
