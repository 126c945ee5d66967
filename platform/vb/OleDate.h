#pragma once
// Dates as the original program keeps them: an OLE date, days since 1899-12-30 as a
// double, the fraction being the time of day. The zero date means "empty".
// For negative values the fraction still counts forward from midnight of the day
// (-1.25 is 1899-12-29 06:00), as OLE automation defines it.
#include <cstdint>
#include <string>

namespace vb {

class OleDate {
public:
    constexpr OleDate() = default;
    constexpr explicit OleDate(double serial) : m_serial(serial) {}

    constexpr double Serial() const { return m_serial; }
    constexpr bool IsEmpty() const { return m_serial == 0.0; }

    // Calendar parts (year 100..9999). Time parts are rounded to the nearest second.
    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const;
    int Minute() const;
    int Second() const;
    // Date part only (time 00:00:00), and time part only (date 1899-12-30).
    OleDate DatePart() const;
    OleDate TimePart() const;

    friend constexpr bool operator==(OleDate a, OleDate b) { return a.m_serial == b.m_serial; }
    friend constexpr auto operator<=>(OleDate a, OleDate b) { return a.m_serial <=> b.m_serial; }

private:
    double m_serial = 0.0;
};

struct DateParts {
    int year = 1899, month = 12, day = 30, hour = 0, minute = 0, second = 0;
};

// Splits a date into its parts (seconds rounded). Inverse of FromParts.
DateParts Split(OleDate d);
OleDate FromParts(const DateParts& p);

// VB's DateSerial/TimeSerial: out-of-range months and days roll over
// (DateSerial(2024, 14, 0) is 2025-01-31). Years 0..29 mean 2000..2029, 30..99 mean 1930..1999.
OleDate DateSerial(int year, int month, int day);
OleDate TimeSerial(int hour, int minute, int second);

// Current local date and time, from the system clock (or the test clock, see SetClockForTests).
OleDate Now();
OleDate Date();
OleDate Time();
// Seconds since midnight with fractions, as VB's Timer.
double Timer();
// Milliseconds from an arbitrary start that never jumps (midnight, clock changes):
// the one to use for time-outs.
std::int64_t MonotonicMs();

// Tests can freeze Now/Date/Time/Timer at a fixed instant; pass an empty OleDate to release.
void SetClockForTests(OleDate fixed);

// Interval names as VB's DateAdd/DateDiff/DatePart: "yyyy", "q", "m", "y", "d", "w", "ww", "h", "n", "s".
// Unknown intervals raise error 5. first_day_of_week: 1 Sunday ... 7 Saturday, 0 the current
// locale's (Monday for es-ES); anything else raises 5. Week 1 of "ww" is the week of 1 January.
// DateAdd rounds a number that is not whole (halves to even), keeps the time of day and
// clamps the day to the end of a shorter month; a result outside 100..9999 raises 5.
OleDate DateAdd(std::string_view interval, double number, OleDate date);
std::int64_t DateDiff(std::string_view interval, OleDate date1, OleDate date2, int first_day_of_week = 1);
int DatePart(std::string_view interval, OleDate date, int first_day_of_week = 1);
// 1 = Sunday ... 7 = Saturday when first_day_of_week is 1 (vbSunday), as VB.
int Weekday(OleDate date, int first_day_of_week = 1);

bool IsValidDate(int year, int month, int day);

}  // namespace vb
