/*
 * Turns each event into a finished JSON line at once and writes the lines in batches. Report only
 * adds to pending_; Flush, which Send and the destructor also use, joins the buffer, appends it to
 * the file and empties it. After a failed write the lines not fully written stay in order for the
 * next Flush.
 */
#include "platform/providers/FileAnalytics.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <nlohmann/json.hpp>

#include "core/Clock.h"
#include "core/Log.h"

namespace vd {

FileAnalytics::FileAnalytics(std::filesystem::path file) : file_(std::move(file)) {}

FileAnalytics::~FileAnalytics() { Flush(); }

std::string FileAnalytics::ToJsonLine(const AnalyticsEvent& event, std::int64_t unixSeconds) {
    // An explicit object makes an event without parameters print {} instead of null.
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    for (const auto& parameter : event.parameters) {
        const std::string& name = parameter.first;
        std::visit([&params, &name](const auto& v) { params[name] = v; }, parameter.second);
    }
    nlohmann::ordered_json line;
    line["event"] = event.name;
    line["time"] = unixSeconds;
    line["params"] = std::move(params);
    // Analytics may lose a stray byte of a malformed text, never the event.
    return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void FileAnalytics::Report(const AnalyticsEvent& event) { pending_.push_back(ToJsonLine(event, Clock::UnixSeconds())); }

bool FileAnalytics::Flush() {
    if (pending_.empty()) return true;
    std::string text;
    for (const auto& line : pending_) {
        text += line;
        text += '\n';
    }
    const int fd = open(file_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    bool ok = fd >= 0;
    size_t written = 0;
    while (ok && written < text.size()) {
        // write may take only part of the text, so the loop resumes at the first unwritten byte.
        const ssize_t n = write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = false;
            break;
        }
        written += static_cast<size_t>(n);
    }
    // Saved now because close may change errno before the warning uses it.
    const int err = errno;
    if (fd >= 0 && close(fd) != 0) ok = false;
    if (!ok) {
        // Keep what did not reach the file: drop only whole lines that were written.
        size_t lines = 0;
        // The + 1 is the newline. With lines of 10 and 20 bytes and 25 bytes written, the first
        // needs 11 and is dropped; the second would need 32 and stays.
        for (size_t done = 0; lines < pending_.size() && done + pending_[lines].size() + 1 <= written; ++lines) {
            done += pending_[lines].size() + 1;
        }
        pending_.erase(pending_.begin(), pending_.begin() + static_cast<long>(lines));
        Log::Warn("analytics", "could not append to " + file_.string() + ": " + std::strerror(err) + "; " +
                                   std::to_string(pending_.size()) + " events stay buffered");
        return false;
    }
    pending_.clear();
    return true;
}

}  // namespace vd
