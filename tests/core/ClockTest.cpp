/*
 * Checks the conversion between local times and ISO text, the step to nine o'clock on the next
 * day, and the replaceable source behind Clock::LocalNow.
 */
#include <gtest/gtest.h>

#include "core/Clock.h"

namespace vd {

TEST(Clock, IsoTextRoundTripsAndIsSortable) {
    const auto t = MakeLocal(2026, 3, 7, 9, 5, 1);
    EXPECT_EQ(ToIsoText(t), "2026-03-07T09:05:01");
    EXPECT_EQ(ParseIsoText("2026-03-07T09:05:01"), t);
    // Text order matches time order only because months are padded: "03" sorts before "11", while
    // a bare "3" would sort after it.
    EXPECT_LT(ToIsoText(MakeLocal(2026, 3, 7, 9, 5, 1)), ToIsoText(MakeLocal(2026, 11, 1)));
}

TEST(Clock, ParserAcceptsCommonFormsAndRejectsGarbage) {
    struct Case {
        const char* text;
        bool ok;
    };
    // Impossible dates such as month 13 or 30 February must be refused, not rolled over into the
    // next month.
    const Case cases[] = {{"2026-03-07", true},          {"2026-03-07 10:00:00", true}, {"2026-03-07T10:00", true},
                          {"2026-03-07T10:00:00.123", true}, {"2026-03-07T10:00:00Z", true}, {"2026-03-07T10:00:00+02:00", true},
                          {"", false},                   {"yesterday", false},          {"2026-13-01T00:00:00", false},
                          {"2026-02-30", false},         {"2026-03-07T25:00:00", false}, {"2026-03-07Tjunk", false}};
    for (const auto& c : cases) EXPECT_EQ(ParseIsoText(c.text).has_value(), c.ok) << c.text;
}

TEST(Clock, NineOClockNextDay) {
    EXPECT_EQ(NineOClockNextDay(MakeLocal(2026, 12, 31, 23, 59)), MakeLocal(2027, 1, 1, 9));
    // At 8:00 the same day's nine o'clock is still ahead, yet the result is the following day's.
    EXPECT_EQ(NineOClockNextDay(MakeLocal(2026, 12, 23, 8, 0)), MakeLocal(2026, 12, 24, 9));
    EXPECT_EQ(ToIsoText(EarliestDate()), "0001-01-01T00:00:00");
}

TEST(Clock, ManualSourceDrivesTheServiceClock) {
    auto manual = std::make_shared<ManualClockSource>(MakeLocal(2026, 1, 2, 3, 4, 5));
    Clock::SetSource(manual);
    EXPECT_EQ(Clock::LocalNow(), MakeLocal(2026, 1, 2, 3, 4, 5));
    manual->Advance(std::chrono::hours(24));
    EXPECT_EQ(Clock::LocalNow(), MakeLocal(2026, 1, 3, 3, 4, 5));
    // The source is shared by the whole process, so the manual one must not stay for later tests.
    Clock::SetSource(nullptr);
}

}  // namespace vd
