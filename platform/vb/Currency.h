#pragma once
// Money: a 64-bit integer count of ten-thousandths, as VB's Currency.
// Arithmetic that leaves the range raises VbError 6 (Overflow).
#include <compare>
#include <cstdint>
#include <string>

namespace vb {

class Currency {
public:
    static constexpr std::int64_t kScale = 10000;

    constexpr Currency() = default;
    // Whole units: Currency(5) is 5.0000.
    constexpr Currency(int units) : m_raw(static_cast<std::int64_t>(units) * kScale) {}
    static Currency FromLong(std::int64_t units);             // overflow checked
    static constexpr Currency FromRaw(std::int64_t ten_thousandths) { Currency c; c.m_raw = ten_thousandths; return c; }
    // Rounds halves to even at the fourth decimal, as VB's CCur.
    static Currency FromDouble(double value);
    // Locale-free text: optional sign, digits, optional '.' and up to any decimals
    // (rounded half-even to four). Returns false on anything else.
    static bool TryParse(std::string_view text, Currency& out);

    static Currency Max();
    static Currency Min();

    constexpr std::int64_t Raw() const { return m_raw; }
    double ToDouble() const { return static_cast<double>(m_raw) / kScale; }
    // Locale-free, shortest form: "12.5", "-0.0001", "3".
    std::string ToString() const;

    Currency operator-() const;
    Currency& operator+=(Currency other);
    Currency& operator-=(Currency other);
    friend Currency operator+(Currency a, Currency b) { return a += b; }
    friend Currency operator-(Currency a, Currency b) { return a -= b; }
    // Exact product rounded half-even to four decimals.
    friend Currency operator*(Currency a, Currency b);
    friend Currency operator*(Currency a, std::int64_t n);
    friend Currency operator*(std::int64_t n, Currency a) { return a * n; }
    // Currency by a quantity or rate given as double: computed through double, then CCur.
    friend Currency operator*(Currency a, double factor);
    // As in VB, Currency / Currency is a Double.
    friend double operator/(Currency a, Currency b);
    // Division by a whole number, rounded half-even.
    friend Currency operator/(Currency a, std::int64_t n);

    friend constexpr bool operator==(Currency a, Currency b) { return a.m_raw == b.m_raw; }
    friend constexpr auto operator<=>(Currency a, Currency b) { return a.m_raw <=> b.m_raw; }

private:
    std::int64_t m_raw = 0;
};

}  // namespace vb
