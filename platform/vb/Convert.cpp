/*
 * Implements VB's conversion functions and operators over Variant. Text becomes a number through
 * detail::ParseLocaleNumber, which yields invariant text that std::from_chars reads, so locale
 * separators and VB's overflow and type-mismatch errors are settled in one place. Conversions to
 * whole types round halves to even: exactly for Currency and Long, through Double otherwise. The
 * arithmetic operators rank both operands and take the wider rank as the result type. They compute
 * in int64, Currency or double by that rank, then range-check into the result type. Null in either
 * operand yields Null, while the conversions raise on it.
 */
#include "platform/vb/Convert.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "platform/vb/NumberText.h"
#include "platform/vb/Strings.h"
#include "platform/vb/VbError.h"

namespace vb {

namespace {

using Storage = Variant::Storage;

// Returns a pointer to the held T, or nullptr when the Variant holds another type.
template <class T>
const T* As(const Variant& v) {
    return std::get_if<T>(&v.Raw());
}

[[noreturn]] void TypeMismatch() { Raise(err::kTypeMismatch); }

// Reads text that ParseLocaleNumber already put in invariant form. Only the error code is checked,
// not how much of the text from_chars consumed.
double ParseInvariantDouble(const std::string& invariant) {
    double d = 0;
    auto res = std::from_chars(invariant.data(), invariant.data() + invariant.size(), d);
    if (res.ec == std::errc::result_out_of_range) {
        // Underflow reads as zero; overflow is VB's error 6.
        const auto e = invariant.find('E');
        // A '-' anywhere after the 'E' marks a negative exponent: "1E-400" gives 0, while "1E400"
        // raises overflow.
        if (e != std::string::npos && invariant.find('-', e) != std::string::npos) return 0.0;
        Raise(err::kOverflow);
    }
    if (res.ec != std::errc()) TypeMismatch();
    return d;
}

double TextToDouble(const std::string& text, const Locale& loc) {
    auto invariant = detail::ParseLocaleNumber(text, loc);
    if (!invariant) TypeMismatch();
    return ParseInvariantDouble(*invariant);
}

// Rounds halves to even and checks the range of the integer type.
template <class T>
T ToInteger(double d) {
    // Infinity and NaN cannot be brought into a range, so they raise overflow before the
    // comparison.
    if (!std::isfinite(d)) Raise(err::kOverflow);
    double r = std::nearbyint(d);  // the default rounding mode rounds ties to even
    // The check is made on the rounded value. For Integer, 32767.4 passes as 32767, but 32767.5
    // rounds to 32768 and overflows.
    if (r < static_cast<double>(std::numeric_limits<T>::min()) || r > static_cast<double>(std::numeric_limits<T>::max()))
        Raise(err::kOverflow);
    return static_cast<T>(r);
}

template <class T>
T CurrencyToInteger(Currency c) {
    // whole truncates toward zero and rest keeps the sign of Raw, so twice compares the dropped
    // fraction with one half. For 2.5, twice equals kScale and whole 2 is even, so it stays 2. For
    // 3.5, whole 3 is odd and becomes 4. For -2.7, twice exceeds kScale and whole goes from -2 to
    // -3.
    std::int64_t whole = c.Raw() / Currency::kScale;
    std::int64_t rest = c.Raw() % Currency::kScale;
    std::int64_t twice = (rest < 0 ? -rest : rest) * 2;
    if (twice > Currency::kScale || (twice == Currency::kScale && whole % 2 != 0)) whole += rest < 0 ? -1 : 1;
    if (whole < std::numeric_limits<T>::min() || whole > std::numeric_limits<T>::max()) Raise(err::kOverflow);
    return static_cast<T>(whole);
}

template <class T>
T IntegerOf(const Variant& v, const Locale& loc) {
    const Storage& s = v.Raw();
    if (auto* c = std::get_if<Currency>(&s)) return CurrencyToInteger<T>(*c);
    // A Long converts without rounding and needs only the range of T, so CByte of a negative Long
    // overflows.
    if (auto* i = std::get_if<std::int32_t>(&s)) {
        if (*i < std::numeric_limits<T>::min() || *i > std::numeric_limits<T>::max()) Raise(err::kOverflow);
        return static_cast<T>(*i);
    }
    // Text goes through Double too: a half (2.5) is exact in binary, so ties still go to even.
    return ToInteger<T>(CDbl(v, loc));
}

std::string DoubleText(double d, int significant, int max_point, const Locale& loc) {
    return detail::ShortestText(detail::ToDecimal(d, significant), loc.decimal, max_point);
}

std::string CurrencyText(Currency c, const Locale& loc) {
    std::string s = c.ToString();
    if (auto dot = s.find('.'); dot != std::string::npos) s[dot] = loc.decimal;
    return s;
}

std::string DateText(OleDate d, const Locale& loc) {
    // The integer part of the serial is the date and the fraction the time. A serial with no whole
    // days prints only the long time; a whole number prints only the short date.
    bool has_date = std::trunc(d.Serial()) != 0.0;
    bool has_time = d.TimePart().Serial() != 0.0;
    if (!has_date) return detail::FormatDate(d, loc.long_time, loc);
    std::string out = detail::FormatDate(d, loc.short_date, loc);
    if (has_time) {
        out.push_back(' ');
        out += detail::FormatDate(d, loc.long_time, loc);
    }
    return out;
}

}  // namespace

std::string CStr(const Variant& v, const Locale& loc) {
    const Storage& s = v.Raw();
    switch (v.Type()) {
    case VarType::Empty: return {};
    case VarType::Null: Raise(err::kInvalidUseOfNull);
    // Booleans print the locale's words, not "True" and "False".
    case VarType::Boolean: return std::get<Variant::Bool>(s).value ? loc.true_text : loc.false_text;
    case VarType::Integer: return std::to_string(std::get<std::int16_t>(s));
    case VarType::Long: return std::to_string(std::get<std::int32_t>(s));
    case VarType::Byte: return std::to_string(std::get<std::uint8_t>(s));
    // Single prints with 7 significant digits and Double with 15, using the locale's decimal
    // separator.
    case VarType::Single: return DoubleText(std::get<float>(s), 7, 7, loc);
    case VarType::Double: return DoubleText(std::get<double>(s), 15, 15, loc);
    case VarType::Currency: return CurrencyText(std::get<Currency>(s), loc);
    case VarType::Date: return DateText(std::get<OleDate>(s), loc);
    case VarType::String: return std::get<std::string>(s);
    default: TypeMismatch();
    }
}

double CDbl(const Variant& v, const Locale& loc) {
    const Storage& s = v.Raw();
    switch (v.Type()) {
    case VarType::Empty: return 0.0;
    case VarType::Null: Raise(err::kInvalidUseOfNull);
    // True is -1, as in VB.
    case VarType::Boolean: return std::get<Variant::Bool>(s).value ? -1.0 : 0.0;
    case VarType::Integer: return std::get<std::int16_t>(s);
    case VarType::Long: return std::get<std::int32_t>(s);
    case VarType::Byte: return std::get<std::uint8_t>(s);
    case VarType::Single: return std::get<float>(s);
    case VarType::Double: return std::get<double>(s);
    case VarType::Currency: return std::get<Currency>(s).ToDouble();
    case VarType::Date: return std::get<OleDate>(s).Serial();
    // Text is read in the given locale; text that is not a number raises type mismatch.
    case VarType::String: return TextToDouble(std::get<std::string>(s), loc);
    default: TypeMismatch();
    }
}

float CSng(const Variant& v, const Locale& loc) {
    double d = CDbl(v, loc);
    // Magnitudes beyond float's largest value overflow instead of becoming infinity.
    if (std::fabs(d) > std::numeric_limits<float>::max()) Raise(err::kOverflow);
    return static_cast<float>(d);
}

std::int32_t CLng(const Variant& v, const Locale& loc) { return IntegerOf<std::int32_t>(v, loc); }
std::int16_t CInt(const Variant& v, const Locale& loc) { return IntegerOf<std::int16_t>(v, loc); }
std::uint8_t CByte(const Variant& v, const Locale& loc) { return IntegerOf<std::uint8_t>(v, loc); }

Currency CCur(const Variant& v, const Locale& loc) {
    const Storage& s = v.Raw();
    if (auto* c = std::get_if<Currency>(&s)) return *c;
    if (auto* i = std::get_if<std::int32_t>(&s)) return Currency::FromLong(*i);
    if (auto* i = std::get_if<std::int16_t>(&s)) return Currency::FromLong(*i);
    // Text reaches Currency through its invariant digits, never through a double, so no binary
    // rounding creeps in. Text that is a number but that TryParse rejects raises overflow.
    if (auto* str = std::get_if<std::string>(&s)) {
        auto invariant = detail::ParseLocaleNumber(*str, loc);
        if (!invariant) TypeMismatch();
        Currency c;
        if (Currency::TryParse(*invariant, c)) return c;
        Raise(err::kOverflow);
    }
    // Every other type, including Single, Double, Byte and Boolean, passes through CDbl and
    // Currency::FromDouble.
    return Currency::FromDouble(CDbl(v, loc));
}

OleDate CDate(const Variant& v, const Locale& loc) {
    const Storage& s = v.Raw();
    if (auto* d = std::get_if<OleDate>(&s)) return *d;
    if (auto* str = std::get_if<std::string>(&s)) {
        // Date text is tried first; only text that is not a date is read as a number.
        if (auto date = detail::ParseDateText(*str, loc)) return *date;
        // A number in text is a serial, as VB reads CDate("45000").
        if (auto invariant = detail::ParseLocaleNumber(*str, loc)) return CDate(Variant(ParseInvariantDouble(*invariant)), loc);
        TypeMismatch();
    }
    double serial = CDbl(v, loc);
    // 0100-01-01 .. 9999-12-31, VB's range of dates.
    if (serial < -657434.0 || serial >= 2958466.0) Raise(err::kOverflow);
    return OleDate(serial);
}

bool CBool(const Variant& v, const Locale& loc) {
    const Storage& s = v.Raw();
    if (auto* b = std::get_if<Variant::Bool>(&s)) return b->value;
    if (auto* str = std::get_if<std::string>(&s)) {
        // Blanks around the text are ignored. Both the invariant and the locale words are accepted
        // without regard to case. Any other text must be a number, where non-zero means true;
        // otherwise it raises type mismatch.
        std::string t = Trim(*str);
        if (StrComp(t, "True", CompareMethod::Text) == 0 || StrComp(t, loc.true_text, CompareMethod::Text) == 0)
            return true;
        if (StrComp(t, "False", CompareMethod::Text) == 0 || StrComp(t, loc.false_text, CompareMethod::Text) == 0)
            return false;
        return TextToDouble(t, loc) != 0.0;
    }
    // Empty falls through to CDbl as 0, so it is false.
    if (v.IsNull()) Raise(err::kInvalidUseOfNull);
    return CDbl(v, loc) != 0.0;
}

Variant CVar(const Variant& v) { return v; }

double Val(std::string_view text) {
    // VB's Val drops blanks, tabs and line feeds wherever they are ("1 2" is 12).
    std::string s;
    s.reserve(text.size());
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r') s.push_back(c);
    // "&H" reads hexadecimal, and "&O" or a bare "&" reads octal. The loop stops at the first
    // digit outside the base, so "&O78" reads as "&O7". The prefix and digits go to
    // ParseLocaleNumber under the invariant locale, and a prefix with no digit gives 0.
    if (!s.empty() && s[0] == '&') {
        std::size_t end = 1;
        int base = 8;
        if (end < s.size() && (s[end] == 'h' || s[end] == 'H')) { base = 16; ++end; }
        else if (end < s.size() && (s[end] == 'o' || s[end] == 'O')) ++end;
        std::size_t start = end;
        while (end < s.size() && std::isxdigit(static_cast<unsigned char>(s[end])) &&
               (base == 16 || (s[end] >= '0' && s[end] <= '7')))
            ++end;
        auto invariant = detail::ParseLocaleNumber(s.substr(0, end), Locale::Invariant());
        if (start == end || !invariant) return 0.0;
        return ParseInvariantDouble(*invariant);
    }
    std::size_t i = 0;
    std::string number;
    // Only a leading sign, digits and one point are taken. Reading stops at the first other
    // character, so "12abc" is 12 and "abc" is 0.
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) number.push_back(s[i++]);
    bool digits = false;
    for (; i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])); ++i, digits = true) number.push_back(s[i]);
    if (i < s.size() && s[i] == '.') {
        number.push_back('.');
        for (++i; i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])); ++i, digits = true)
            number.push_back(s[i]);
    }
    if (!digits) return 0.0;
    // The exponent marker may also be D. A marker without digits is dropped: "1.5e" reads as 1.5.
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D')) {
        std::size_t j = i + 1;
        std::string exponent = "e";
        if (j < s.size() && (s[j] == '-' || s[j] == '+')) exponent.push_back(s[j++]);
        bool exp_digits = false;
        for (; j < s.size() && std::isdigit(static_cast<unsigned char>(s[j])); ++j, exp_digits = true)
            exponent.push_back(s[j]);
        if (exp_digits) number += exponent;
    }
    // std::from_chars does not accept a leading '+'.
    if (number[0] == '+') number.erase(0, 1);
    double d = 0;
    auto res = std::from_chars(number.data(), number.data() + number.size(), d);
    if (res.ec == std::errc::result_out_of_range) {
        // Val never fails: an exponent past the range of a double reads as infinity or zero.
        auto e = number.find('e');
        bool tiny = e != std::string::npos && number.find('-', e) != std::string::npos;
        // "1e999" gives infinity, "-1e999" minus infinity and "1e-999" gives 0.
        return tiny ? 0.0 : (number[0] == '-' ? -HUGE_VAL : HUGE_VAL);
    }
    return d;
}

double Val(const Variant& v) {
    // A number stays the number it is: reading it back through its text would cut
    // "1,5" at the comma.
    if (v.IsNumber() || v.Type() == VarType::Date) return CDbl(v);
    // Text is parsed without a locale; Null, Empty and every other type give 0.
    if (auto* s = As<std::string>(v)) return Val(*s);
    return 0.0;
}

bool IsNumeric(const Variant& v, const Locale& loc) {
    switch (v.Type()) {
    // Empty counts as numeric, since it converts to 0; text must parse in the given locale.
    case VarType::Empty: return true;
    case VarType::String: return detail::ParseLocaleNumber(v.AsString(), loc).has_value();
    default: return v.IsNumber();
    }
}

bool IsDate(const Variant& v, const Locale& loc) {
    if (v.Type() == VarType::Date) return true;
    if (auto* s = As<std::string>(v)) return detail::ParseDateText(*s, loc).has_value();
    return false;
}

Variant Concat(const Variant& a, const Variant& b, const Locale& loc) {
    // Null joins as an empty string unless both sides are Null.
    if (a.IsNull() && b.IsNull()) return Null;
    std::string out = a.IsNull() ? std::string() : CStr(a, loc);
    out += b.IsNull() ? std::string() : CStr(b, loc);
    return Variant(std::move(out));
}

std::string NzStr(const Variant& v, std::string_view if_null) {
    // Empty takes the default too, not only Null.
    if (v.IsNull() || v.IsEmpty()) return std::string(if_null);
    return CStr(v);
}

double NzDbl(const Variant& v, double if_null) {
    if (v.IsNull() || v.IsEmpty()) return if_null;
    return CDbl(v);
}

// ---- arithmetic ----

namespace {

// Precision order of VB's arithmetic.
enum class Rank { Byte, Integer, Long, Single, Currency, Double, Date };

// Empty and Boolean count as Integer and String as Double, so in "2" + 1 the text is read as a
// number. The enum order is what ResultRank compares, with Date the widest.
Rank RankOf(const Variant& v) {
    switch (v.Type()) {
    case VarType::Empty:
    case VarType::Boolean:
    case VarType::Integer: return Rank::Integer;
    case VarType::Byte: return Rank::Byte;
    case VarType::Long: return Rank::Long;
    case VarType::Single: return Rank::Single;
    case VarType::Currency: return Rank::Currency;
    case VarType::Double:
    case VarType::String: return Rank::Double;
    case VarType::Date: return Rank::Date;
    default: TypeMismatch();
    }
}

// Byte with Integer gives Integer, Currency with Double gives Double, and anything with Date gives
// Date.
Rank ResultRank(const Variant& a, const Variant& b) {
    Rank ra = RankOf(a), rb = RankOf(b);
    // Single with Long loses digits in a Single, so VB widens to Double.
    if ((ra == Rank::Single && rb == Rank::Long) || (ra == Rank::Long && rb == Rank::Single)) return Rank::Double;
    return ra > rb ? ra : rb;
}

// r is the exact int64 result of two 32-bit operands, so it cannot wrap. The check then applies
// VB's overflow: Integer 200 * 200 = 40000 overflows although a Long could hold it, and 3 - 5 on
// Bytes overflows.
Variant FromInteger(std::int64_t r, Rank rank) {
    switch (rank) {
    case Rank::Byte:
        if (r < 0 || r > 255) Raise(err::kOverflow);
        return Variant(static_cast<std::uint8_t>(r));
    case Rank::Integer:
        if (r < std::numeric_limits<std::int16_t>::min() || r > std::numeric_limits<std::int16_t>::max())
            Raise(err::kOverflow);
        return Variant(static_cast<std::int16_t>(r));
    default:
        if (r < std::numeric_limits<std::int32_t>::min() || r > std::numeric_limits<std::int32_t>::max())
            Raise(err::kOverflow);
        return Variant(static_cast<std::int32_t>(r));
    }
}

double CheckedDouble(double d) {
    if (!std::isfinite(d)) Raise(err::kOverflow);
    return d;
}

Variant FromFloating(double d, Rank rank) {
    CheckedDouble(d);
    // Single results must fit a float. A Date result has no range check beyond being finite.
    if (rank == Rank::Single) {
        if (std::fabs(d) > std::numeric_limits<float>::max()) Raise(err::kOverflow);
        return Variant(static_cast<float>(d));
    }
    if (rank == Rank::Date) return Variant(OleDate(d));
    return Variant(d);
}

enum class Op { Add, Sub, Mul };

Variant Arith(const Variant& a, const Variant& b, Op op) {
    if (a.IsNull() || b.IsNull()) return Null;
    Rank rank = ResultRank(a, b);
    switch (rank) {
    case Rank::Byte:
    case Rank::Integer:
    case Rank::Long: {
        // Whole ranks compute in int64 from CLng of both operands, with Empty converting as 0 and
        // True as -1.
        std::int64_t x = CLng(a), y = CLng(b);
        return FromInteger(op == Op::Add ? x + y : op == Op::Sub ? x - y : x * y, rank);
    }
    case Rank::Currency: {
        // A Currency result uses Currency's own operators, so a whole-number or Single operand is
        // converted by CCur first.
        Currency x = CCur(a), y = CCur(b);
        return Variant(op == Op::Add ? x + y : op == Op::Sub ? x - y : x * y);
    }
    case Rank::Date: {
        double x = CDbl(a), y = CDbl(b);
        // Date multiplied by anything is a plain Double.
        if (op == Op::Mul) return Variant(CheckedDouble(x * y));
        // Date minus Date is a number of days; otherwise the result is a date.
        if (op == Op::Sub && a.Type() == VarType::Date && b.Type() == VarType::Date) return Variant(CheckedDouble(x - y));
        return FromFloating(op == Op::Add ? x + y : x - y, Rank::Date);
    }
    default: {
        double x = CDbl(a), y = CDbl(b);
        return FromFloating(op == Op::Add ? x + y : op == Op::Sub ? x - y : x * y, rank);
    }
    }
}

bool IsWholeType(const Variant& v) {
    switch (v.Type()) {
    case VarType::Byte: case VarType::Integer: case VarType::Long: case VarType::Boolean: case VarType::Empty:
        return true;
    default:
        return false;
    }
}

}  // namespace

Variant Add(const Variant& a, const Variant& b) {
    // '+' between two texts joins them, as VB does.
    if (a.IsString() && (b.IsString() || b.IsEmpty())) return Variant(a.AsString() + (b.IsEmpty() ? "" : b.AsString()));
    if (b.IsString() && a.IsEmpty()) return Variant(b.AsString());
    return Arith(a, b, Op::Add);
}

Variant Subtract(const Variant& a, const Variant& b) { return Arith(a, b, Op::Sub); }
Variant Multiply(const Variant& a, const Variant& b) { return Arith(a, b, Op::Mul); }

Variant Divide(const Variant& a, const Variant& b) {
    if (a.IsNull() || b.IsNull()) return Null;
    (void)RankOf(a);  // objects and arrays are a type mismatch
    (void)RankOf(b);
    // Currency divided by a whole type stays Currency; every other division is Double.
    if (a.Type() == VarType::Currency && IsWholeType(b)) {
        std::int64_t n = CLng(b);
        if (n == 0) Raise(err::kDivisionByZero);
        return Variant(std::get<Currency>(a.Raw()) / n);
    }
    double x = CDbl(a), y = CDbl(b);
    // 0 / 0 raises overflow and any other x / 0 raises division by zero, as VB does.
    if (y == 0.0) Raise(x == 0.0 ? err::kOverflow : err::kDivisionByZero);
    return Variant(CheckedDouble(x / y));
}

Variant IntDivide(const Variant& a, const Variant& b) {
    if (a.IsNull() || b.IsNull()) return Null;
    Rank rank = ResultRank(a, b) <= Rank::Integer ? ResultRank(a, b) : Rank::Long;
    std::int64_t x = CLng(a), y = CLng(b);
    if (y == 0) Raise(err::kDivisionByZero);
    return FromInteger(x / y, rank);
}

Variant Mod(const Variant& a, const Variant& b) {
    if (a.IsNull() || b.IsNull()) return Null;
    Rank rank = ResultRank(a, b) <= Rank::Integer ? ResultRank(a, b) : Rank::Long;
    // Operands round half to even through CLng first, and the remainder takes the sign of the
    // dividend: -7 Mod 3 is -1.
    std::int64_t x = CLng(a), y = CLng(b);
    if (y == 0) Raise(err::kDivisionByZero);
    return FromInteger(x % y, rank);
}

// Returns -1, 0 or 1, or 2 when either side is Null, a value no ordering yields.
int Compare(const Variant& a, const Variant& b, bool text_compare) {
    if (a.IsNull() || b.IsNull()) return 2;
    auto sign = [](auto d) { return d < 0 ? -1 : (d > 0 ? 1 : 0); };
    const CompareMethod method = text_compare ? CompareMethod::Text : CompareMethod::Binary;
    bool sa = a.IsString(), sb = b.IsString();
    if (sa && sb) return StrComp(a.AsString(), b.AsString(), method);
    if (sa || sb) {
        const Variant& text = sa ? a : b;
        const Variant& other = sa ? b : a;
        // Text against Empty compares with an empty string.
        if (other.IsEmpty()) return sa ? StrComp(text.AsString(), "", method) : StrComp("", text.AsString(), method);
        // A number against a text: numerically when the text is a number, else the
        // number is the smaller, as VB orders them.
        if (auto invariant = detail::ParseLocaleNumber(text.AsString(), Locale::Current())) {
            // The text is read in the current locale, not one passed in.
            double t = ParseInvariantDouble(*invariant), o = CDbl(other);
            return sa ? sign(t - o) : sign(o - t);
        }
        return sa ? 1 : -1;
    }
    // Two Currencies compare exactly, without passing through doubles.
    if (a.Type() == VarType::Currency && b.Type() == VarType::Currency) {
        auto x = std::get<Currency>(a.Raw()), y = std::get<Currency>(b.Raw());
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    double x = CDbl(a), y = CDbl(b);
    return x < y ? -1 : (x > y ? 1 : 0);
}

double Round(double value, int digits) {
    if (digits < 0) Raise(err::kInvalidProcedureCall);
    if (!std::isfinite(value)) return value;
    // Rounds in the decimal digits of the value, so a tie is judged on the decimal text rather
    // than the binary fraction.
    detail::Decimal d = detail::ToDecimal(value);
    detail::RoundDecimal(d, digits, detail::Tie::Even);
    // The rounded digits are rebuilt as "0.<digits>e<point>" and read back; a negative value that
    // rounds to zero keeps its sign as -0.
    std::string text = (d.negative ? "-0." : "0.") + (d.IsZero() ? std::string("0") : d.digits) + "e" + std::to_string(d.point);
    double out = 0;
    std::from_chars(text.data(), text.data() + text.size(), out);
    return out;
}

Currency Round(Currency value, int digits) {
    if (digits < 0) Raise(err::kInvalidProcedureCall);
    // With digits of 4 or more the value is returned unchanged. Otherwise unit is 10 to the power
    // of 4 minus digits (digits 2 gives 100), and dividing by unit then multiplying back leaves
    // the rounding to Currency's division.
    if (digits >= 4) return value;
    std::int64_t unit = 1;
    for (int i = digits; i < 4; ++i) unit *= 10;
    return Currency::FromRaw(value.Raw()) / unit * unit;
}

// Int floors and Fix truncates: Int(-2.5) is -3 and Fix(-2.5) is -2.
double Int(double value) { return std::floor(value); }
double Fix(double value) { return std::trunc(value); }

}  // namespace vb
