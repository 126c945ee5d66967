/*
 * Checks the date layer against the OLE serial convention, where whole days count from 1899-12-30
 * and the fraction is the time of day. Table tests convert serials to calendar parts and back.
 * DateAdd, DateDiff, DatePart and Weekday are then driven from dates built with the At helper.
 * Invalid input is checked through ErrorOf, which turns a raised VbError into its number. The last
 * test freezes the clock with SetClockForTests, so it changes the state that Now, Date, Time and
 * Timer read.
 */
#include "platform/vb/OleDate.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/vb/VbError.h"
#include "tests/platform/vb/ErrorNumber.h"

using namespace vb;
using vbtest::ErrorOf;

namespace {

// Builds a date through FromParts so that cases read as calendar values; hour, minute and second
// default to midnight.
OleDate At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    return FromParts(DateParts{y, mo, d, h, mi, s});
}

TEST(DateTest, SerialsAroundTheEpochAndLeapYears) {
    struct Case {
        double serial;
        DateParts parts;
    };
    // Negative serials keep the time as a forward offset within the day: -1.25 is day -1
    // (1899-12-29) plus 0.25 of a day, which is 06:00, not a time on 1899-12-28. Serial 61 is
    // 1900-03-01, so no 29 February 1900 is counted.
    const Case cases[] = {
        {0.0, {1899, 12, 30, 0, 0, 0}},
        {1.0, {1899, 12, 31, 0, 0, 0}},
        {-1.0, {1899, 12, 29, 0, 0, 0}},
        {-1.25, {1899, 12, 29, 6, 0, 0}},
        {0.75, {1899, 12, 30, 18, 0, 0}},
        {60.0, {1900, 2, 28, 0, 0, 0}},
        {61.0, {1900, 3, 1, 0, 0, 0}},
        {36585.0, {2000, 2, 29, 0, 0, 0}},
        {45351.0, {2024, 2, 29, 0, 0, 0}},
        {-657434.0, {100, 1, 1, 0, 0, 0}},
        {2958465.0, {9999, 12, 31, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        DateParts p = Split(OleDate(c.serial));
        // Comparing all six fields as arrays makes a failure print the whole date at once; the
        // next check then runs the same round trip the other way, from parts to serial.
        EXPECT_EQ((std::array{p.year, p.month, p.day, p.hour, p.minute, p.second}),
                  (std::array{c.parts.year, c.parts.month, c.parts.day, c.parts.hour, c.parts.minute, c.parts.second}))
            << c.serial;
        EXPECT_DOUBLE_EQ(FromParts(c.parts).Serial(), c.serial);
    }
    EXPECT_TRUE(IsValidDate(2000, 2, 29));
    EXPECT_FALSE(IsValidDate(1900, 2, 29));
    EXPECT_FALSE(IsValidDate(2023, 2, 29));
    // Out-of-range parts roll over: month 14 of 2024 is February 2025, and day 0 is the last day
    // of the month before, 31 January 2025.
    EXPECT_EQ(DateSerial(2024, 14, 0), At(2025, 1, 31));
    // Two-digit years are windowed: 24 becomes 2024 but 99 becomes 1999.
    EXPECT_EQ(DateSerial(24, 1, 1), At(2024, 1, 1));
    EXPECT_EQ(DateSerial(99, 1, 1), At(1999, 1, 1));
}

TEST(DateTest, DateAddKeepsTheTimeAndClampsTheDay) {
    const OleDate base = At(2024, 1, 31, 10, 30, 0);
    struct Case {
        const char* interval;
        double number;
        OleDate expected;
    };
    // Month, quarter and year steps keep 10:30 and clamp the day to the target month, so 31
    // January plus one month is 29 February 2024. "y" and "w" step by days and "ww" by 7 days.
    // Fractional counts are rounded half to even: 1.6 and 2.5 both add 2 days, and -1.5 subtracts
    // 2.
    const Case cases[] = {
        {"m", 1, At(2024, 2, 29, 10, 30, 0)},
        {"m", 13, At(2025, 2, 28, 10, 30, 0)},
        {"m", -2, At(2023, 11, 30, 10, 30, 0)},
        {"yyyy", 1, At(2025, 1, 31, 10, 30, 0)},
        {"q", 1, At(2024, 4, 30, 10, 30, 0)},
        {"d", 30, At(2024, 3, 1, 10, 30, 0)},
        {"y", -1, At(2024, 1, 30, 10, 30, 0)},
        {"w", 1, At(2024, 2, 1, 10, 30, 0)},
        {"ww", 2, At(2024, 2, 14, 10, 30, 0)},
        {"h", 14, At(2024, 2, 1, 0, 30, 0)},
        {"n", -31, At(2024, 1, 31, 9, 59, 0)},
        {"s", 86400, At(2024, 2, 1, 10, 30, 0)},
        {"d", 1.6, At(2024, 2, 2, 10, 30, 0)},
        {"d", 2.5, At(2024, 2, 2, 10, 30, 0)},
        {"d", -1.5, At(2024, 1, 29, 10, 30, 0)},
        {"D", 1, At(2024, 2, 1, 10, 30, 0)},
    };
    for (const auto& c : cases) EXPECT_EQ(DateAdd(c.interval, c.number, base), c.expected) << c.interval << c.number;
    // Across the epoch, where serials turn negative.
    // (-1.25 is 1899-12-29 06:00 and -1.75 is 18:00 of that day.)
    EXPECT_EQ(DateAdd("h", -18, OleDate(0.0)), OleDate(-1.25));
    EXPECT_EQ(DateAdd("h", 12, OleDate(-1.25)), OleDate(-1.75));
    // 24 hours after 1899-12-29 06:00 crosses the epoch to 1899-12-30 06:00, which is serial 0.25.
    EXPECT_EQ(DateAdd("h", 24, OleDate(-1.25)), OleDate(0.25));
    // Starting from 29 February, the month step lands on 29 March; the day is not moved to the end
    // of the month.
    EXPECT_EQ(DateAdd("m", 1, At(2024, 2, 29)), At(2024, 3, 29));
    EXPECT_EQ(ErrorOf([&] { DateAdd("x", 1, base); }), err::kInvalidProcedureCall);
    // A result past year 9999 raises the same error as an unknown interval.
    EXPECT_EQ(ErrorOf([] { DateAdd("yyyy", 1, At(9999, 6, 1)); }), err::kInvalidProcedureCall);
}

TEST(DateTest, DateDiffCountsBoundaries) {
    struct Case {
        const char* interval;
        OleDate a, b;
        std::int64_t expected;
    };
    // DateDiff counts interval boundaries crossed, not whole units elapsed: two seconds across
    // midnight count as one day, and 31 March to 1 April counts as one quarter. Reversed dates
    // give a negative count, -29 for February 2024. "w" counts whole 7-day spans, so 13 days give
    // 1, while "ww" counts the week starts crossed, which are Sundays by default.
    const Case cases[] = {
        {"yyyy", At(2023, 12, 31), At(2024, 1, 1), 1},
        {"m", At(2024, 1, 31), At(2024, 2, 1), 1},
        {"q", At(2024, 3, 31), At(2024, 4, 1), 1},
        {"d", At(2024, 1, 1, 23, 59, 59), At(2024, 1, 2, 0, 0, 1), 1},
        {"d", At(2024, 3, 1), At(2024, 2, 1), -29},
        {"h", At(2024, 1, 1, 10, 59, 59), At(2024, 1, 1, 11, 0, 0), 1},
        {"n", At(2024, 1, 1, 10, 0, 59), At(2024, 1, 1, 10, 1, 0), 1},
        {"s", At(2024, 1, 1, 23, 59, 0), At(2024, 1, 2, 0, 1, 0), 120},
        {"w", At(2024, 1, 1), At(2024, 1, 14), 1},
        {"ww", At(2024, 1, 6), At(2024, 1, 7), 1},  // Saturday to Sunday
        {"d", OleDate(-1.25), OleDate(0.25), 1},
        {"h", OleDate(-1.25), OleDate(0.25), 24},
    };
    for (const auto& c : cases) EXPECT_EQ(DateDiff(c.interval, c.a, c.b), c.expected) << c.interval;
    // A fourth argument of 2 starts weeks on Monday, so Sunday 7 to Monday 8 January crosses one
    // week start; with 1 (Sunday) it crosses none.
    EXPECT_EQ(DateDiff("ww", At(2024, 1, 7), At(2024, 1, 8), 2), 1);  // weeks from Monday
    EXPECT_EQ(DateDiff("ww", At(2024, 1, 7), At(2024, 1, 8), 1), 0);
}

TEST(DateTest, DatePartAndWeekday) {
    const OleDate d = At(2024, 12, 31, 23, 58, 7);
    // For 31 December 2024 the day of year is 366 because 2024 is a leap year, the weekday is 3
    // with Sunday as 1 (a Tuesday), and the week is 53.
    const std::pair<const char*, int> cases[] = {
        {"yyyy", 2024}, {"q", 4}, {"m", 12}, {"y", 366}, {"d", 31}, {"w", 3}, {"ww", 53}, {"h", 23}, {"n", 58}, {"s", 7},
    };
    for (auto [interval, value] : cases) EXPECT_EQ(DatePart(interval, d), value) << interval;
    EXPECT_EQ(Weekday(OleDate(0.0)), 7);                  // 1899-12-30 was a Saturday
    EXPECT_EQ(Weekday(OleDate(-1.25)), 6);
    EXPECT_EQ(Weekday(At(2024, 1, 1)), 2);                // a Monday
    EXPECT_EQ(Weekday(At(2024, 1, 1), 2), 1);
    EXPECT_EQ(Weekday(At(2024, 1, 7), 2), 7);
    EXPECT_EQ(DatePart("w", At(2024, 1, 1), 2), 1);
    // A first day of 0 takes the first day from the locale settings; the expected 1 means Monday
    // starts the week there.
    EXPECT_EQ(Weekday(At(2024, 1, 1), 0), 1);  // the locale's first day: Monday in Spain
    // First-day values outside 0 to 7 raise invalid procedure call.
    EXPECT_EQ(ErrorOf([] { Weekday(OleDate(1.0), 8); }), err::kInvalidProcedureCall);
    EXPECT_EQ(ErrorOf([] { Weekday(OleDate(1.0), -1); }), err::kInvalidProcedureCall);
}

TEST(DateTest, ClockCanBeFrozenAndTheMonotonicClockNeverGoesBack) {
    // Freezing the clock makes every result exact: Timer is seconds since midnight, 7*3600 + 8*60
    // + 9 = 25689.
    SetClockForTests(At(2024, 5, 6, 7, 8, 9));
    EXPECT_EQ(Now(), At(2024, 5, 6, 7, 8, 9));
    EXPECT_EQ(Date(), At(2024, 5, 6));
    EXPECT_EQ(Time(), TimeSerial(7, 8, 9));
    EXPECT_DOUBLE_EQ(Timer(), 7 * 3600 + 8 * 60 + 9);
    // With a default OleDate passed, the test only checks that Timer falls within one day's
    // seconds and that a second MonotonicMs read is not below the first.
    SetClockForTests(OleDate());
    EXPECT_GE(Timer(), 0.0);
    EXPECT_LT(Timer(), 86400.0);
    std::int64_t a = MonotonicMs(), b = MonotonicMs();
    EXPECT_LE(a, b);
}

}  // namespace
