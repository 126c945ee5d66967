#pragma once
// Shared by the conversion functions and Format, not meant for other layers: numbers as
// decimal digit strings (so that rounding works on the decimal value a double stands
// for), locale-aware number and date reading, and the date mask writer.
#include <optional>
#include <string>
#include <string_view>

#include "platform/vb/Locale.h"
#include "platform/vb/OleDate.h"

namespace vb::detail {

// value = 0.<digits> x 10^point; digits hold no leading or trailing zeros, empty for zero.
struct Decimal {
    bool negative = false;
    std::string digits;
    int point = 0;

    bool IsZero() const { return digits.empty(); }
    // Digits before the point ("0" when none) and exactly n digits after it.
    std::string IntegerDigits() const;
    std::string FractionDigits(int n) const;
};

// The double with the given number of significant digits (15 removes binary noise:
// 0.1 + 0.2 reads as 0.3).
Decimal ToDecimal(double value, int significant = 15);
// Keeps `decimals` digits after the point. Ties go to even or away from zero.
// A result of zero loses its sign.
enum class Tie { Even, AwayFromZero };
void RoundDecimal(Decimal& d, int decimals, Tie tie);
// Shortest text: "1,5", "-0,0001", "1E+16", "1,5E-07" with the locale's decimal.
std::string ShortestText(const Decimal& d, char decimal_sep, int max_point);

// Reads a number written with the locale's separators: blanks around, a leading or
// trailing sign or parentheses, the currency symbol, thousands separators between
// digits, an exponent, or "&H"/"&O" integers. Returns the invariant form ("-1234.5E3")
// or nothing when the text is not a number.
std::optional<std::string> ParseLocaleNumber(std::string_view text, const Locale& loc);

// Reads a date and/or time in the locale's order ("25/12/2024", "25-12-24 10:30",
// "2024/12/25", "10:30:15", "1 de enero de 2024", "3:05 PM").
std::optional<OleDate> ParseDateText(std::string_view text, const Locale& loc);

// Writes a date with a date mask (see Format.h).
std::string FormatDate(OleDate date, std::string_view mask, const Locale& loc, int first_day_of_week = 1);

}  // namespace vb::detail
