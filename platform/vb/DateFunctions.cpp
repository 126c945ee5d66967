// DateAdd, DateDiff, DatePart and Weekday over OLE dates.
#include <cmath>
#include <string>

#include "platform/vb/Locale.h"
#include "platform/vb/OleDate.h"
#include "platform/vb/Strings.h"
#include "platform/vb/VbError.h"

namespace vb {

namespace {

enum class Interval { Year, Quarter, Month, DayOfYear, Day, Weekday, Week, Hour, Minute, Second };

// Matching ignores case after LCase. Each code is matched whole, so "m" is Month and "n" is
// Minute. Any other text raises kInvalidProcedureCall.
Interval ParseInterval(std::string_view name) {
    std::string n = LCase(name);
    if (n == "yyyy") return Interval::Year;
    if (n == "q") return Interval::Quarter;
    if (n == "m") return Interval::Month;
    if (n == "y") return Interval::DayOfYear;
    if (n == "d") return Interval::Day;
    if (n == "w") return Interval::Weekday;
    if (n == "ww") return Interval::Week;
    if (n == "h") return Interval::Hour;
    if (n == "n") return Interval::Minute;
    if (n == "s") return Interval::Second;
    Raise(err::kInvalidProcedureCall);
}

// Whole days since 1899-12-30 of the calendar day the date falls on.
std::int64_t DayNumber(const DateParts& p) {
    return static_cast<std::int64_t>(DateSerial(p.year, p.month, p.day).Serial());
}

std::int64_t SecondOfDay(const DateParts& p) { return p.hour * 3600 + p.minute * 60 + p.second; }

// Seconds since 1899-12-30 00:00 on a straight line (negative dates included).
std::int64_t LinearSeconds(OleDate d) {
    DateParts p = Split(d);
    // The day count and the seconds into that day are added separately, so times before the epoch
    // stay on one line. For example, 1899-12-29 06:00 is -86400 + 21600 = -64800.
    return DayNumber(p) * 86400 + SecondOfDay(p);
}

OleDate FromLinearSeconds(std::int64_t total) {
    // This is floor division, so secs stays within 0..86399 even for negative totals. For example,
    // -1 gives days -1 and secs 86399, which is 1899-12-29 23:59:59.
    std::int64_t days = total >= 0 ? total / 86400 : -((-total + 86399) / 86400);
    std::int64_t secs = total - days * 86400;
    // Years 100..9999.
    if (days < -657434 || days > 2958465) Raise(err::kInvalidProcedureCall);
    // The whole-day serial fixes the calendar date; the time of day is then written into its parts
    // for FromParts to recombine.
    OleDate day(static_cast<double>(days));
    DateParts p = Split(day);
    p.hour = static_cast<int>(secs / 3600);
    p.minute = static_cast<int>(secs / 60 % 60);
    p.second = static_cast<int>(secs % 60);
    return FromParts(p);
}

int CheckFirstDay(int first_day_of_week) {
    if (first_day_of_week < 0 || first_day_of_week > 7) Raise(err::kInvalidProcedureCall);
    // 0 takes the locale's first day; 1..7 are used as given.
    return first_day_of_week == 0 ? Locale::Current().first_day_of_week : first_day_of_week;
}

int WeekdayOfDay(std::int64_t day_number, int first_day_of_week) {
    // 1899-12-30 was a Saturday (7 counting from Sunday).
    std::int64_t from_sunday = ((day_number + 6) % 7 + 7) % 7;  // 0 = Sunday
    // This shifts the count so the chosen first day is 1. For example, Saturday (6) with Monday
    // first (2) gives (6 - 1) % 7 + 1 = 6.
    return static_cast<int>(((from_sunday - (first_day_of_week - 1)) % 7 + 7) % 7) + 1;
}

// Rounds toward minus infinity for positive b, so FloorDiv(-1, 3600) is -1, not 0.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

}  // namespace

int Weekday(OleDate date, int first_day_of_week) {
    return WeekdayOfDay(DayNumber(Split(date)), CheckFirstDay(first_day_of_week));
}

OleDate DateAdd(std::string_view interval, double number, OleDate date) {
    Interval in = ParseInterval(interval);
    // The 1e12 cap keeps the products below within int64: 1e12 · 7 · 86400 is about 6.0e17.
    if (!std::isfinite(number) || std::fabs(number) > 1e12) Raise(err::kInvalidProcedureCall);
    // A number that is not whole is rounded first, halves to even, as VB converts it to a Long.
    auto n = static_cast<std::int64_t>(std::nearbyint(number));
    DateParts p = Split(date);
    std::int64_t months = 0;
    switch (in) {
    case Interval::Year: months = n * 12; break;
    case Interval::Quarter: months = n * 3; break;
    case Interval::Month: months = n; break;
    case Interval::DayOfYear:
    case Interval::Day:
    // Day of year, day and weekday all add plain days, times 86400 seconds.
    case Interval::Weekday: return FromLinearSeconds(LinearSeconds(date) + n * 86400);
    case Interval::Week: return FromLinearSeconds(LinearSeconds(date) + n * 7 * 86400);
    case Interval::Hour: return FromLinearSeconds(LinearSeconds(date) + n * 3600);
    case Interval::Minute: return FromLinearSeconds(LinearSeconds(date) + n * 60);
    case Interval::Second: return FromLinearSeconds(LinearSeconds(date) + n);
    }
    // Months: the day is kept, or becomes the last day of a shorter month.
    std::int64_t index = static_cast<std::int64_t>(p.year) * 12 + (p.month - 1) + months;
    std::int64_t year = FloorDiv(index, 12);
    int month = static_cast<int>(index - year * 12) + 1;
    // The year is checked before the loop so IsValidDate is given a year in range.
    if (year < 100 || year > 9999) Raise(err::kInvalidProcedureCall);
    int day = p.day;
    while (!IsValidDate(static_cast<int>(year), month, day)) --day;
    p.year = static_cast<int>(year);
    p.month = month;
    p.day = day;
    return FromParts(p);
}

std::int64_t DateDiff(std::string_view interval, OleDate date1, OleDate date2, int first_day_of_week) {
    Interval in = ParseInterval(interval);
    int fdw = CheckFirstDay(first_day_of_week);
    DateParts a = Split(date1), b = Split(date2);
    switch (in) {
    // This counts calendar boundaries, not elapsed time: 2023-12-31 to 2024-01-01 gives 1, as
    // month and quarter do likewise.
    case Interval::Year: return b.year - a.year;
    case Interval::Quarter: return (b.year * 4 + (b.month - 1) / 3) - (a.year * 4 + (a.month - 1) / 3);
    case Interval::Month: return (b.year * 12 + b.month) - (a.year * 12 + a.month);
    case Interval::DayOfYear:
    case Interval::Day: return DayNumber(b) - DayNumber(a);
    // Days are counted in whole weeks truncated toward zero, so 13 days gives 1 and -13 gives -1.
    case Interval::Weekday: return (DayNumber(b) - DayNumber(a)) / 7;  // whole weeks, toward zero
    case Interval::Week: {
        // Calendar weeks: how many first days of the week lie between the two dates.
        auto week_start = [&](std::int64_t day) { return day - (WeekdayOfDay(day, fdw) - 1); };
        return (week_start(DayNumber(b)) - week_start(DayNumber(a))) / 7;
    }
    // Counts hour boundaries crossed, so 10:59 to 11:00 is 1. FloorDiv keeps the boundaries right
    // before the epoch in place.
    case Interval::Hour: return FloorDiv(LinearSeconds(date2), 3600) - FloorDiv(LinearSeconds(date1), 3600);
    case Interval::Minute: return FloorDiv(LinearSeconds(date2), 60) - FloorDiv(LinearSeconds(date1), 60);
    case Interval::Second: return LinearSeconds(date2) - LinearSeconds(date1);
    }
    // All ten intervals return inside the switch.
    return 0;
}

int DatePart(std::string_view interval, OleDate date, int first_day_of_week) {
    Interval in = ParseInterval(interval);
    int fdw = CheckFirstDay(first_day_of_week);
    DateParts p = Split(date);
    switch (in) {
    case Interval::Year: return p.year;
    case Interval::Quarter: return (p.month - 1) / 3 + 1;
    case Interval::Month: return p.month;
    // 1 January gives 1, and 1 March 2024 gives 61.
    case Interval::DayOfYear: return static_cast<int>(DayNumber(p) - DateSerial(p.year, 1, 1).Serial()) + 1;
    case Interval::Day: return p.day;
    case Interval::Weekday: return WeekdayOfDay(DayNumber(p), fdw);
    case Interval::Week: {
        // Week 1 is the week of 1 January.
        std::int64_t jan1 = static_cast<std::int64_t>(DateSerial(p.year, 1, 1).Serial());
        std::int64_t start = jan1 - (WeekdayOfDay(jan1, fdw) - 1);
        // Example with Sunday first, when 1 January is a Saturday: start is six days earlier, so 1
        // January is week 1 and Sunday 2 January is (7 / 7) + 1 = week 2.
        return static_cast<int>((DayNumber(p) - start) / 7) + 1;
    }
    case Interval::Hour: return p.hour;
    case Interval::Minute: return p.minute;
    case Interval::Second: return p.second;
    }
    return 0;
}

}  // namespace vb
