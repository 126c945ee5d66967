/*
 * Implements Currency's arithmetic on its raw count of ten-thousandths, widening to __int128
 * wherever a product or a rescale could pass 64 bits. DivRoundHalfEven is the one rounding step,
 * shared by TryParse, the Currency product and division by a whole number; it raises kOverflow
 * when the rounded result leaves int64. FromDouble reaches the same rounding by printing the
 * double to 15 significant digits and reading that text back with TryParse. Overflow in the other
 * operations is caught with the compiler's checked-arithmetic builtins and raised as kOverflow.
 */
#include "platform/vb/Currency.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "platform/vb/VbError.h"

namespace vb {

namespace {

// Rounds numerator/denominator to the nearest integer, halves to even.
std::int64_t DivRoundHalfEven(__int128 num, __int128 den) {
    if (den == 0) Raise(err::kDivisionByZero);
    // Making den positive gives the remainder num's sign, with q truncated toward zero; sign then
    // tells which way a rounded-up magnitude moves q.
    if (den < 0) { num = -num; den = -den; }
    __int128 q = num / den;
    __int128 r = num % den;
    if (r != 0) {
        __int128 twice = (r < 0 ? -r : r) * 2;
        int sign = r < 0 ? -1 : 1;
        // Example 7/2: q is 3 and r is 1, so twice equals den and q is odd, making q 4. 5/2 stays
        // 2. -7/2 gives q -3 and r -1, and becomes -4.
        if (twice > den || (twice == den && (q % 2 != 0))) q += sign;
    }
    // The range check comes after rounding, because rounding alone can move q one past a limit.
    if (q > std::numeric_limits<std::int64_t>::max() || q < std::numeric_limits<std::int64_t>::min())
        Raise(err::kOverflow);
    return static_cast<std::int64_t>(q);
}

}  // namespace

Currency Currency::FromLong(std::int64_t units) {
    std::int64_t raw;
    // Any units beyond about 9.2e14 overflow once scaled by 10000.
    if (__builtin_mul_overflow(units, kScale, &raw)) Raise(err::kOverflow);
    return FromRaw(raw);
}

Currency Currency::FromDouble(double value) {
    if (!std::isfinite(value)) Raise(err::kOverflow);
    double scaled = value * kScale;
    // 922337203685477.5807 is the largest Currency; doubles past 2^63 cannot fit.
    if (scaled >= 9223372036854775807.0 || scaled < -9223372036854775808.0) Raise(err::kOverflow);
    // Round the decimal value the double stands for, not its binary error: 2.00005 is
    // stored as 2.0000499999..., yet VB gives 2.0000 (even) and 2.00015 gives 2.0002.
    // Going through 15 significant digits removes the representation noise first.
    char buf[64];
    // The general format may print an exponent, as in "1e-05", which TryParse accepts.
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 15);
    Currency c;
    // Example 2.00005 prints as "2.00005", giving 200005·10000 / 100000, an exact tie at 20000
    // that is kept even as 2.0000.
    if (TryParse(std::string_view(buf, static_cast<std::size_t>(res.ptr - buf)), c)) return c;
    // Reached when the printed text is refused, for instance 1e-50, whose exponent passes 40.
    // nearbyint follows the current rounding mode, which is halves to even by default.
    return FromRaw(static_cast<std::int64_t>(std::nearbyint(scaled)));
}

bool Currency::TryParse(std::string_view text, Currency& out) {
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    __int128 whole = 0;
    bool digits = false;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        whole = whole * 10 + (text[i] - '0');
        digits = true;
        // Past 1e20 whole units the value is far outside Currency's range, so reading stops early.
        if (whole > (__int128)1e20) return false;
    }
    __int128 frac = 0, frac_scale = 1;
    if (i < text.size() && text[i] == '.') {
        ++i;
        for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
            // Fraction digits after the thirtieth are dropped (truncated, not rounded), but they
            // still count as digits.
            if (frac_scale < (__int128)1e30) {
                frac = frac * 10 + (text[i] - '0');
                frac_scale *= 10;
            }
            digits = true;
        }
    }
    int exponent = 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool eneg = false;
        if (i < text.size() && (text[i] == '-' || text[i] == '+')) eneg = text[i++] == '-';
        // An 'e' with nothing after it, or only a sign, is refused; an 'e' followed by other
        // characters fails the full-length check below.
        if (i >= text.size()) return false;
        for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
            exponent = exponent * 10 + (text[i] - '0');
            if (exponent > 40) return false;
        }
        if (eneg) exponent = -exponent;
    }
    // The whole text must be consumed and hold at least one digit, so "", ".", "-" and "1 " with a
    // trailing blank all fail.
    if (!digits || i != text.size()) return false;
    // value = (whole * frac_scale + frac) / frac_scale * 10^exponent, in ten-thousandths.
    __int128 num = whole * frac_scale + frac;
    __int128 den = frac_scale;
    // Example "12.345": num is 12345·10000 = 123450000 and den is 1000, giving raw 123450, that is
    // 12.3450.
    num *= kScale;
    for (; exponent > 0; --exponent) {
        num *= 10;
        if (num > (__int128)1e36) return false;
    }
    for (; exponent < 0; ++exponent) den *= 10;
    try {
        std::int64_t raw = DivRoundHalfEven(negative ? -num : num, den);
        out = FromRaw(raw);
    } catch (const VbError&) {
        return false;
    }
    return true;
}

Currency Currency::Max() { return FromRaw(std::numeric_limits<std::int64_t>::max()); }
Currency Currency::Min() { return FromRaw(std::numeric_limits<std::int64_t>::min()); }

std::string Currency::ToString() const {
    __int128 v = m_raw;
    bool negative = v < 0;
    if (negative) v = -v;
    // v is __int128, so negating Min's raw value above cannot overflow.
    auto whole = static_cast<unsigned long long>(v / kScale);
    auto frac = static_cast<unsigned>(v % kScale);
    std::string s;
    if (negative) s.push_back('-');
    s += std::to_string(whole);
    if (frac != 0) {
        char buf[8];
        // Example raw 125000: whole is 12 and frac is 5000, printed "5000" and cut to "5", giving
        // "12.5". Raw -1 gives "-0.0001".
        std::snprintf(buf, sizeof buf, "%04u", frac);
        std::string f(buf);
        while (!f.empty() && f.back() == '0') f.pop_back();
        s += "." + f;
    }
    return s;
}

Currency Currency::operator-() const {
    // The smallest raw value has no positive counterpart in int64.
    if (m_raw == std::numeric_limits<std::int64_t>::min()) Raise(err::kOverflow);
    return FromRaw(-m_raw);
}

Currency& Currency::operator+=(Currency other) {
    if (__builtin_add_overflow(m_raw, other.m_raw, &m_raw)) Raise(err::kOverflow);
    return *this;
}

Currency& Currency::operator-=(Currency other) {
    if (__builtin_sub_overflow(m_raw, other.m_raw, &m_raw)) Raise(err::kOverflow);
    return *this;
}

Currency operator*(Currency a, Currency b) {
    // The raw product is in hundred-millionths; dividing by kScale with half-even rounding brings
    // it back. So 1.5 * 1.5 is 225000000 / 10000 = raw 22500, which is 2.25.
    return Currency::FromRaw(DivRoundHalfEven(static_cast<__int128>(a.m_raw) * b.m_raw, Currency::kScale));
}

Currency operator*(Currency a, std::int64_t n) {
    std::int64_t raw;
    if (__builtin_mul_overflow(a.m_raw, n, &raw)) Raise(err::kOverflow);
    return Currency::FromRaw(raw);
}

// Goes through double precision, then FromDouble's rounding and range check.
Currency operator*(Currency a, double factor) { return Currency::FromDouble(a.ToDouble() * factor); }

double operator/(Currency a, Currency b) {
    if (b.m_raw == 0) Raise(err::kDivisionByZero);
    // The two scales cancel, so the ratio of the raw values is the answer.
    return static_cast<double>(a.m_raw) / static_cast<double>(b.m_raw);
}

// Example 1 / 3: raw 10000 / 3 is 3333 remainder 1, giving 0.3333. An n of 0 raises
// kDivisionByZero inside DivRoundHalfEven.
Currency operator/(Currency a, std::int64_t n) { return Currency::FromRaw(DivRoundHalfEven(a.m_raw, n)); }

}  // namespace vb
