#pragma once
// Clocks and dates. The game clock (seconds at the start of the frame) and the frame time
// belong to the engine's frame loop (engine/Time.h). This header covers the wall clock in Unix
// seconds and the device's local clock, both behind a replaceable source so tests set "now".

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace vd {

// A local date and time without zone, to the second.
using LocalDateTime = std::chrono::local_seconds;

class ClockSource {
public:
    virtual ~ClockSource() = default;
    virtual std::int64_t UnixSeconds() const = 0;  // universal time, seconds since 1970
    virtual LocalDateTime LocalNow() const = 0;    // the device's local date and time
};

// The real clocks of the machine.
class SystemClockSource final : public ClockSource {
public:
    std::int64_t UnixSeconds() const override;
    LocalDateTime LocalNow() const override;
};

// A clock that tests set by hand; local time is unix time shifted by a fixed offset.
class ManualClockSource final : public ClockSource {
public:
    explicit ManualClockSource(LocalDateTime local = {}, std::int64_t utcOffsetSeconds = 0)
        : local_(local), offset_(utcOffsetSeconds) {}
    std::int64_t UnixSeconds() const override { return local_.time_since_epoch().count() - offset_; }
    LocalDateTime LocalNow() const override { return local_; }
    void Set(LocalDateTime local) { local_ = local; }
    void Advance(std::chrono::seconds by) { local_ += by; }

private:
    LocalDateTime local_;
    std::int64_t offset_;
};

class Clock {
public:
    static std::int64_t UnixSeconds();
    static LocalDateTime LocalNow();
    // Installs a source (nullptr restores the system clock).
    static void SetSource(std::shared_ptr<ClockSource> source);
    static ClockSource& Source();
};

// Builds a local date-time from its fields.
LocalDateTime MakeLocal(int year, unsigned month, unsigned day, int hour = 0, int minute = 0, int second = 0);
// "2026-12-23T09:00:00": the sortable ISO 8601 form without fraction or zone.
std::string ToIsoText(LocalDateTime t);
// Parses date text (ISO 8601 with "T" or a space, optional fraction and zone, or a date alone);
// none when it does not parse.
std::optional<LocalDateTime> ParseIsoText(std::string_view text);
// The earliest representable date and time (0001-01-01T00:00:00).
LocalDateTime EarliestDate();
// 09:00 local time on the day after `t`.
LocalDateTime NineOClockNextDay(LocalDateTime t);

}  // namespace vd
