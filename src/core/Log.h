#pragma once
// Logging by category. Lines go to stderr as "[level] category: message"; tests may install
// a sink to capture them. Nothing the game logs carries behaviour. Any thread may log: lines
// are written one at a time (a sink must not log itself).

#include <functional>
#include <string>
#include <string_view>

namespace vd {

enum class LogLevel { Debug, Info, Warning, Error };

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view category, std::string_view message)>;

    static void Write(LogLevel level, std::string_view category, std::string_view message);
    static void Debug(std::string_view category, std::string_view message) { Write(LogLevel::Debug, category, message); }
    static void Info(std::string_view category, std::string_view message) { Write(LogLevel::Info, category, message); }
    static void Warn(std::string_view category, std::string_view message) { Write(LogLevel::Warning, category, message); }
    static void Error(std::string_view category, std::string_view message) { Write(LogLevel::Error, category, message); }

    // Replaces the output (an empty sink restores stderr). Returns the previous sink.
    static Sink SetSink(Sink sink);
    // Lines below this level are dropped (default Info; VD_LOG=debug lowers it).
    static void SetMinLevel(LogLevel level);
    static LogLevel MinLevel();
};

}  // namespace vd
