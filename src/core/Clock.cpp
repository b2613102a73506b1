/*
 * Serves the current time through one replaceable source, and builds, prints and parses local
 * date-times. The Clock functions that read the time ask the source in SourceSlot at the moment of
 * the call, so a source set through SetSource takes effect at once. Date-times carry no zone, so
 * the arithmetic here is plain calendar arithmetic: a day is 24 hours and daylight-saving changes
 * play no part.
 */
#include "core/Clock.h"

#include <charconv>
#include <ctime>
#include <cstdio>

namespace vd {
namespace {

// Built on first use with the system clock, so it works whatever the order of static
// initialisation. It returns a reference to the pointer itself because SetSource assigns through
// it.
std::shared_ptr<ClockSource>& SourceSlot() {
    static std::shared_ptr<ClockSource> source = std::make_shared<SystemClockSource>();
    return source;
}

// Reads exactly `len` digits at `pos`. The digit test comes first because from_chars alone would
// take a minus sign, so "-123" would pass as a year. Text that is too short gives false, which
// lets callers try a field before they check the length.
bool ParseInt(std::string_view text, size_t pos, size_t len, int& out) {
    if (pos + len > text.size()) return false;
    for (size_t i = pos; i < pos + len; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
    }
    auto [p, ec] = std::from_chars(text.data() + pos, text.data() + pos + len, out);
    return ec == std::errc() && p == text.data() + pos + len;
}

}  // namespace

std::int64_t SystemClockSource::UnixSeconds() const {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

LocalDateTime SystemClockSource::LocalNow() const {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // std::tm counts years from 1900 and months from 0: 126 and 11 become 2026 and 12.
    return MakeLocal(local.tm_year + 1900, static_cast<unsigned>(local.tm_mon + 1), static_cast<unsigned>(local.tm_mday),
                     local.tm_hour, local.tm_min, local.tm_sec);
}

std::int64_t Clock::UnixSeconds() { return SourceSlot()->UnixSeconds(); }
LocalDateTime Clock::LocalNow() { return SourceSlot()->LocalNow(); }
void Clock::SetSource(std::shared_ptr<ClockSource> source) {
    // A null source is replaced here because the functions around this one dereference the slot
    // without a test.
    SourceSlot() = source ? std::move(source) : std::make_shared<SystemClockSource>();
}
// The reference holds only as long as the source lives; SetSource may release it, so do not keep
// it.
ClockSource& Clock::Source() { return *SourceSlot(); }

LocalDateTime MakeLocal(int year, unsigned month, unsigned day, int hour, int minute, int second) {
    using namespace std::chrono;
    // The fields are not checked, they carry over: 30 February 2026 becomes 2 March, and hour 24
    // becomes the next midnight. ParseIsoText therefore does its own checks.
    const local_days d{std::chrono::year{year} / std::chrono::month{month} / std::chrono::day{day}};
    return d + hours{hour} + minutes{minute} + seconds{second};
}

std::string ToIsoText(LocalDateTime t) {
    using namespace std::chrono;
    // floor, not a truncating cast, keeps the time of day positive before 1970: one second before
    // the epoch falls in day -1 with 23:59:59 left over.
    const auto d = floor<days>(t);
    const year_month_day ymd{d};
    const hh_mm_ss hms{t - d};
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02uT%02d:%02d:%02d", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                  static_cast<int>(hms.hours().count()), static_cast<int>(hms.minutes().count()),
                  static_cast<int>(hms.seconds().count()));
    return buf;
}

std::optional<LocalDateTime> ParseIsoText(std::string_view text) {
    // Trim surrounding white space.
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    // The length test must stay ahead of text[4] and text[7], which would otherwise read past the
    // end of a short text.
    if (!ParseInt(text, 0, 4, y) || text.size() < 10 || text[4] != '-' || !ParseInt(text, 5, 2, mo) || text[7] != '-' ||
        !ParseInt(text, 8, 2, d)) {
        return std::nullopt;
    }
    size_t pos = 10;
    if (pos < text.size()) {
        if (text[pos] != 'T' && text[pos] != ' ') return std::nullopt;
        // Hours and minutes are required once a separator is present, so the shortest form with a
        // time has 16 characters; seconds may be absent and stay 0.
        if (!ParseInt(text, pos + 1, 2, h) || text.size() < pos + 6 || text[pos + 3] != ':' ||
            !ParseInt(text, pos + 4, 2, mi)) {
            return std::nullopt;
        }
        pos += 6;
        if (pos < text.size() && text[pos] == ':') {
            if (!ParseInt(text, pos + 1, 2, s)) return std::nullopt;
            pos += 3;
        }
        // The fraction is dropped, not rounded: "09:00:00.999" reads as 09:00:00.
        if (pos < text.size() && (text[pos] == '.' || text[pos] == ',')) {
            ++pos;
            while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') ++pos;
        }
        // A zone designator is accepted and ignored: the value is read as local time.
        if (pos < text.size()) {
            const char z = text[pos];
            if (z == 'Z' && pos + 1 == text.size()) {
                pos = text.size();
            } else if ((z == '+' || z == '-') && (text.size() - pos == 6 || text.size() - pos == 5 || text.size() - pos == 3)) {
                // Only the sign and the length count: "+02:00", "+0200" and "+02" are 6, 5 and 3
                // characters long.
                pos = text.size();
            } else {
                return std::nullopt;
            }
        }
    }
    using namespace std::chrono;
    const year_month_day ymd{year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
    // ok() turns down dates such as 2026-02-30. The time needs no lower bounds, as ParseInt lets
    // no sign through.
    if (!ymd.ok() || h > 23 || mi > 59 || s > 59) return std::nullopt;
    return local_days{ymd} + hours{h} + minutes{mi} + seconds{s};
}

LocalDateTime EarliestDate() { return MakeLocal(1, 1, 1); }

LocalDateTime NineOClockNextDay(LocalDateTime t) {
    using namespace std::chrono;
    // floor gives the midnight that starts the day of `t`, so both 00:10 and 23:30 on 31 December
    // lead to 09:00 on 1 January.
    return floor<days>(t) + days{1} + hours{9};
}

}  // namespace vd
