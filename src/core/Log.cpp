/*
 * Filters a line by level, then hands it to the installed sink or to stderr under one mutex. The
 * level is atomic, so dropped lines never take the lock.
 */
#include "core/Log.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <atomic>
#include <mutex>

namespace vd {
namespace {

struct LogState {
    std::mutex mutex;  // lines may come from worker threads (the sound bank, the music loads)
    Log::Sink sink;
    std::atomic<LogLevel> minLevel{LogLevel::Info};
    LogState() {
        // Only the exact text "debug" lowers the level; unset or other values leave it at Info.
        if (const char* env = std::getenv("VD_LOG"); env && std::strcmp(env, "debug") == 0) minLevel = LogLevel::Debug;
    }
};

LogState& State() {
    static LogState state;
    return state;
}

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}

}  // namespace

void Log::Write(LogLevel level, std::string_view category, std::string_view message) {
    LogState& s = State();
    if (level < s.minLevel) return;
    std::lock_guard lock(s.mutex);
    if (s.sink) {
        // The mutex is still held here and is not recursive, so a sink that logged a line would
        // lock it twice.
        s.sink(level, category, message);
        return;
    }
    // The views need not end in a zero byte, so their lengths are passed as precisions.
    std::fprintf(stderr, "[%s] %.*s: %.*s\n", LevelName(level), static_cast<int>(category.size()), category.data(),
                 static_cast<int>(message.size()), message.data());
}

Log::Sink Log::SetSink(Sink sink) {
    std::lock_guard lock(State().mutex);
    Sink previous = std::move(State().sink);
    State().sink = std::move(sink);
    return previous;
}

void Log::SetMinLevel(LogLevel level) { State().minLevel = level; }
LogLevel Log::MinLevel() { return State().minLevel; }

}  // namespace vd
