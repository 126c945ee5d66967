/*
 * Converts between OLE date serials and calendar parts, and provides VB's date builders and clock
 * readers. Calendar arithmetic goes through a day count from 1970-01-01 (DaysFromCivil and its
 * inverse CivilFromDays), shifted by kEpoch so that day 0 is 1899-12-30. SerialOf and Split then
 * attach or detach the time of day, which for negative serials is subtracted rather than added.
 * Now, Timer, and through Now also Date and Time, read the shared g_fixed_clock first, so a value
 * stored by SetClockForTests replaces the system clock until zero is stored again.
 */
#include "platform/vb/OleDate.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <ctime>

#include "platform/vb/VbError.h"

namespace vb {

namespace {

// Days since 1970-01-01 of a proleptic Gregorian date (valid for any year).
constexpr std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // The year is counted from March so that a leap day falls at its end, and the era is a
    // 400-year cycle of 146097 days. Example: 1970-01-01 gives y 1969, era 4, yoe 369, doy 306 and
    // doe 135080, and 4 * 146097 + 135080 - 719468 = 0.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// Splits the count into 400-year eras, then years, then a March-based day of year; shifted months
// 10 and 11 (January and February) move to the following year.
constexpr void CivilFromDays(std::int64_t z, int& y, int& m, int& d) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t yy = static_cast<std::int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yy + (m <= 2));
}

constexpr std::int64_t kEpoch = DaysFromCivil(1899, 12, 30);

// Serial of the frozen clock; 0.0, the empty date, means the real clock is read.
std::atomic<double> g_fixed_clock{0.0};

// Serial from whole days since the epoch and seconds of the day.
double SerialOf(std::int64_t days, double seconds) {
    // Negative days subtract the time so that the fraction still counts forward from that day's
    // midnight: days -1 and 21600 seconds give -1.25, which is 1899-12-29 06:00.
    double time = seconds / 86400.0;
    return days >= 0 ? static_cast<double>(days) + time : static_cast<double>(days) - time;
}

}  // namespace

DateParts Split(OleDate date) {
    double serial = date.Serial();
    double whole = std::trunc(serial);
    double frac = std::fabs(serial - whole);
    auto days = static_cast<std::int64_t>(whole);
    // Seconds are rounded to the nearest whole second, and a time that rounds up to 86400 carries
    // over into the day count.
    auto secs = static_cast<std::int64_t>(std::llround(frac * 86400.0));
    if (secs >= 86400) {
        secs -= 86400;
        days += 1;
    }
    DateParts p;
    CivilFromDays(days + kEpoch, p.year, p.month, p.day);
    p.hour = static_cast<int>(secs / 3600);
    p.minute = static_cast<int>(secs / 60 % 60);
    p.second = static_cast<int>(secs % 60);
    return p;
}

OleDate FromParts(const DateParts& p) {
    std::int64_t days = DaysFromCivil(p.year, static_cast<unsigned>(p.month), static_cast<unsigned>(p.day)) - kEpoch;
    return OleDate(SerialOf(days, p.hour * 3600.0 + p.minute * 60.0 + p.second));
}

int OleDate::Year() const { return Split(*this).year; }
int OleDate::Month() const { return Split(*this).month; }
int OleDate::Day() const { return Split(*this).day; }
int OleDate::Hour() const { return Split(*this).hour; }
int OleDate::Minute() const { return Split(*this).minute; }
int OleDate::Second() const { return Split(*this).second; }

OleDate OleDate::DatePart() const {
    DateParts p = Split(*this);
    p.hour = p.minute = p.second = 0;
    return FromParts(p);
}

OleDate OleDate::TimePart() const {
    DateParts p = Split(*this);
    return OleDate((p.hour * 3600.0 + p.minute * 60.0 + p.second) / 86400.0);
}

bool IsValidDate(int year, int month, int day) {
    if (year < 100 || year > 9999 || month < 1 || month > 12 || day < 1) return false;
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return day <= kDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

OleDate DateSerial(int year, int month, int day) {
    if (year >= 0 && year <= 29) year += 2000;
    else if (year >= 30 && year <= 99) year += 1900;
    // Months and days out of range roll over, as VB's DateSerial.
    std::int64_t m0 = static_cast<std::int64_t>(month) - 1;
    // Floor division of the zero-based month moves whole years: month 0 gives m0 -1, year - 1 and
    // December, while month 14 gives year + 1 and February.
    std::int64_t y = year + (m0 >= 0 ? m0 / 12 : (m0 - 11) / 12);
    m0 = ((m0 % 12) + 12) % 12;
    // The day offset is added to the first of the month, so DateSerial(2024, 14, 0) is 2025-02-01
    // minus one day, which is 2025-01-31.
    std::int64_t days = DaysFromCivil(y, static_cast<unsigned>(m0 + 1), 1) - kEpoch + (day - 1);
    if (y < 100 || y > 9999) Raise(err::kInvalidProcedureCall);
    return OleDate(static_cast<double>(days));
}

OleDate TimeSerial(int hour, int minute, int second) {
    double total = hour * 3600.0 + minute * 60.0 + second;
    // Negative totals go back from midnight of 1899-12-30, as VB.
    if (total >= 0) {
        auto days = static_cast<std::int64_t>(total / 86400);
        return OleDate(SerialOf(days, total - days * 86400.0));
    }
    // Floor keeps the remainder within one day: TimeSerial(-6, 0, 0) gives days -1 and rest 64800,
    // serial -1.75, 1899-12-29 18:00.
    std::int64_t days = static_cast<std::int64_t>(std::floor(total / 86400));
    double rest = total - days * 86400.0;
    return OleDate(days == 0 ? rest / 86400.0 : SerialOf(days, rest));
}

OleDate Now() {
    double fixed = g_fixed_clock.load();
    if (fixed != 0.0) return OleDate(fixed);
    auto now = std::chrono::system_clock::now();
    std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm tm{};
    localtime_r(&t, &tm);
    DateParts p{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
    return FromParts(p);
}

OleDate Date() { return Now().DatePart(); }
OleDate Time() { return Now().TimePart(); }

double Timer() {
    double fixed = g_fixed_clock.load();
    if (fixed != 0.0) {
        DateParts p = Split(OleDate(fixed));
        return p.hour * 3600.0 + p.minute * 60.0 + p.second;
    }
    auto now = std::chrono::system_clock::now();
    std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm tm{};
    localtime_r(&t, &tm);
    // The milliseconds come from the same time point, so the fraction belongs to the whole seconds
    // read by localtime_r.
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    return tm.tm_hour * 3600.0 + tm.tm_min * 60.0 + tm.tm_sec + ms / 1000.0;
}

std::int64_t MonotonicMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void SetClockForTests(OleDate fixed) { g_fixed_clock.store(fixed.Serial()); }

}  // namespace vb
