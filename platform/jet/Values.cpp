/*
 * Converts values between the VB Variant forms the layer exposes and the forms stored in the
 * database, for each JetType. ToStored checks and normalises a value on its way in: ranges, sizes,
 * text dates and numbers with a comma decimal. FromStored rebuilds the typed Variant on the way
 * out. The same parsers serve ParseDefault, which turns a field's DefaultValue text into a
 * DefaultSpec. EvaluateDefault computes a DefaultSpec's value, and DefaultExpression gives the SQL
 * function name for one. The remaining helpers map a type to its default size, display name and
 * storage declaration.
 */
#include "platform/jet/Values.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>

#include "platform/jet/JetErrors.h"
#include "platform/vb/Currency.h"
#include "platform/vb/OleDate.h"
#include "platform/vb/VbError.h"

namespace jet {
namespace {

// Only ASCII letters change. Bytes of multi-byte UTF-8 characters pass through untouched.
std::string Upper(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return out;
}

std::string_view TrimView(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// A number typed as text: "12,5" and "12.5" both read as twelve and a half, the way a
// Spanish till's fields receive them. Thousands separators are not accepted.
bool ParseNumber(std::string_view text, double& out) {
    // The whole trimmed string must be consumed. Example: " +12,5 " becomes "12.5", which reads as
    // 12.5. "1.234,5" becomes "1.234.5", where from_chars stops at the second point, so the
    // function fails.
    std::string t(TrimView(text));
    for (char& c : t) {
        if (c == ',') c = '.';
    }
    if (t.empty()) return false;
    if (t.front() == '+') t.erase(0, 1);
    const char* first = t.data();
    const char* last = t.data() + t.size();
    auto [ptr, ec] = std::from_chars(first, last, out);
    return ec == std::errc() && ptr == last;
}

// Reads at most max_digits digits and advances pos past them. It returns -1 when no digit is
// found, which callers treat as failure.
int ReadInt(std::string_view s, std::size_t& pos, int max_digits) {
    int value = 0;
    int digits = 0;
    while (pos < s.size() && digits < max_digits && s[pos] >= '0' && s[pos] <= '9') {
        value = value * 10 + (s[pos] - '0');
        ++pos;
        ++digits;
    }
    return digits == 0 ? -1 : value;
}

// Dates typed as text, in the forms the system writes: "yyyy/mm/dd", "dd/mm/yyyy", each
// with an optional "hh:mm[:ss]", or a bare time.
bool ParseDate(std::string_view text, vb::OleDate& out) {
    const std::string_view s = TrimView(text);
    std::size_t pos = 0;
    double serial = 0.0;
    bool has_date = false;
    // Text counts as a date only if a '/' or '-' appears before any colon, so "10:30" goes
    // straight to the time branch.
    const std::size_t colon = s.find(':');
    const std::size_t sep = s.find_first_of("/-");
    if (sep != std::string_view::npos && (colon == std::string_view::npos || sep < colon)) {
        const int a = ReadInt(s, pos, 4);
        if (a < 0 || pos >= s.size()) return false;
        // The first separator must be repeated, so "05/03-2024" fails.
        const char d1 = s[pos++];
        const int b = ReadInt(s, pos, 2);
        if (b < 0 || pos >= s.size() || s[pos] != d1) return false;
        ++pos;
        const int c = ReadInt(s, pos, 4);
        if (c < 0) return false;
        int year = a, month = b, day = c;
        // A first part of 31 or less followed by a last part over 31 means day-first. "05/03/2024"
        // gives 5 March 2024, while "2024-03-05" stays year-first. When both ends are 31 or less,
        // the first part is taken as the year.
        if (a <= 31 && c > 31) { year = c; month = b; day = a; }
        if (!vb::IsValidDate(year, month, day)) return false;
        serial = vb::DateSerial(year, month, day).Serial();
        has_date = true;
        while (pos < s.size() && (s[pos] == ' ' || s[pos] == 'T')) ++pos;
    }
    if (pos < s.size()) {
        const int h = ReadInt(s, pos, 2);
        if (h < 0 || pos >= s.size() || s[pos] != ':') return false;
        ++pos;
        const int m = ReadInt(s, pos, 2);
        int sec = 0;
        if (m < 0) return false;
        if (pos < s.size() && s[pos] == ':') {
            ++pos;
            sec = ReadInt(s, pos, 2);
            if (sec < 0) return false;
        }
        if (pos != s.size() || h > 23 || m > 59 || sec > 59) return false;
        const double t = vb::TimeSerial(h, m, sec).Serial();
        // For a negative serial the time is subtracted, so the fraction grows the serial's
        // magnitude, as OLE dates count time away from zero.
        serial = serial < 0 ? serial - t : serial + t;
    } else if (!has_date) {
        return false;
    }
    out = vb::OleDate(serial);
    return true;
}

double NumberOf(const vb::Variant& value) {
    // A double inside the Variant is returned as it is. Strings must parse as numbers or raise a
    // conversion error. Every other type goes through StoredNumberOf.
    if (const double* d = std::get_if<double>(&value.Raw())) return *d;  // the engine's reals
    if (value.IsString()) {
        double d = 0;
        if (ParseNumber(value.AsString(), d)) return d;
        Raise(err::kDataTypeConversion, value.AsString());
    }
    const StoredNumber n = StoredNumberOf(value);
    return n.is_integer ? static_cast<double>(n.integer) : n.real;
}

std::int64_t WholeNumber(const vb::Variant& value, std::int64_t lo, std::int64_t hi) {
    const double d = NumberOf(value);
    // VB rounds half to even when a fractional number goes into an integer field.
    const double r = std::nearbyint(d);
    // The negated test also refuses NaN. Example: 256 for a Byte, whose range is 0 to 255, raises.
    if (!(r >= static_cast<double>(lo) && r <= static_cast<double>(hi))) Raise(err::kDataTypeConversion, "desbordamiento");
    return static_cast<std::int64_t>(r);
}

}  // namespace

// Memo, LongBinary and any other type fall to 0, which Field::Size reports as their size.
int DefaultSize(JetType type) {
    switch (type) {
    case JetType::Boolean: return 1;
    case JetType::Byte: return 1;
    case JetType::Integer: return 2;
    case JetType::Long: return 4;
    case JetType::Currency: return 8;
    case JetType::Single: return 4;
    case JetType::Double: return 8;
    case JetType::Date: return 8;
    case JetType::Binary: return 255;
    case JetType::Text: return 50;
    case JetType::Guid: return 16;
    default: return 0;
    }
}

bool IsTextType(JetType type) { return type == JetType::Text || type == JetType::Memo; }

// Only the listed type codes are accepted; any other code is unknown.
bool IsKnownType(int code) {
    switch (code) {
    case 1: case 2: case 3: case 4: case 5: case 6: case 7: case 8: case 9: case 10: case 11: case 12: case 15:
        return true;
    default:
        return false;
    }
}

std::string TypeName(JetType type) {
    switch (type) {
    case JetType::Boolean: return "Yes/No";
    case JetType::Byte: return "Byte";
    case JetType::Integer: return "Integer";
    case JetType::Long: return "Long";
    case JetType::Currency: return "Currency";
    case JetType::Single: return "Single";
    case JetType::Double: return "Double";
    case JetType::Date: return "Date/Time";
    case JetType::Binary: return "Binary";
    case JetType::Text: return "Text";
    case JetType::LongBinary: return "Long Binary";
    case JetType::Memo: return "Memo";
    case JetType::Guid: return "GUID";
    }
    return "?";
}

// The integer-like types share one integer declaration, and the real-valued ones, including
// Currency and Date, share one real declaration. Text and Memo use one collation and Guid another;
// Binary and LongBinary are blobs.
std::string StorageDeclaration(JetType type) {
    switch (type) {
    case JetType::Boolean:
    case JetType::Byte:
    case JetType::Integer:
    case JetType::Long:
        return "INTEGER";
    case JetType::Currency:
    case JetType::Single:
    case JetType::Double:
    case JetType::Date:
        return "REAL";
    case JetType::Text:
    case JetType::Memo:
        return "TEXT COLLATE JETES";
    case JetType::Guid:
        return "TEXT COLLATE NOCASE";
    case JetType::Binary:
    case JetType::LongBinary:
        return "BLOB";
    }
    return "";
}

// Bool becomes -1 or 0 as in VB. The 8, 16 and 32-bit integers stay integers. Float, double,
// Currency and dates become reals, and any other alternative, strings included, raises a
// conversion error.
StoredNumber StoredNumberOf(const vb::Variant& value) {
    StoredNumber n;
    std::visit(
        [&n](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, vb::Variant::Bool>) {
                n.integer = v.value ? -1 : 0;
            } else if constexpr (std::is_same_v<T, std::int16_t> || std::is_same_v<T, std::int32_t> ||
                                 std::is_same_v<T, std::uint8_t>) {
                n.integer = v;
            } else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) {
                n.is_integer = false;
                n.real = static_cast<double>(v);
            } else if constexpr (std::is_same_v<T, vb::Currency>) {
                n.is_integer = false;
                n.real = v.ToDouble();
            } else if constexpr (std::is_same_v<T, vb::OleDate>) {
                n.is_integer = false;
                n.real = v.Serial();
            } else {
                Raise(err::kDataTypeConversion);
            }
        },
        value.Raw());
    return n;
}

vb::Variant ToStored(JetType type, int size, const vb::Variant& value) {
    // Empty and Null both store as Null, whatever the type.
    if (value.IsNull() || value.IsEmpty()) return vb::Null;
    switch (type) {
    case JetType::Boolean: {
        if (value.IsString()) {
            const std::string u = Upper(TrimView(value.AsString()));
            // Accepted words are matched after trimming and ASCII upper-casing. Any other text
            // must read as a number, where zero is false and anything else is true.
            if (u == "TRUE" || u == "VERDADERO" || u == "YES" || u == "SI" || u == "SÍ") return vb::Variant(-1);
            if (u == "FALSE" || u == "FALSO" || u == "NO") return vb::Variant(0);
        }
        return vb::Variant(NumberOf(value) != 0.0 ? -1 : 0);
    }
    case JetType::Byte:
        return vb::Variant(static_cast<int>(WholeNumber(value, 0, 255)));
    case JetType::Integer:
        return vb::Variant(static_cast<int>(WholeNumber(value, -32768, 32767)));
    case JetType::Long:
        return vb::Variant(static_cast<int>(WholeNumber(value, std::numeric_limits<std::int32_t>::min(),
                                                        std::numeric_limits<std::int32_t>::max())));
    case JetType::Currency: {
        if (std::holds_alternative<vb::Currency>(value.Raw())) return vb::Variant(value);
        // A non-Currency value is rounded through Currency and stored as a double. A Currency
        // Variant is kept as it is.
        return vb::Variant(vb::Currency::FromDouble(NumberOf(value)).ToDouble());
    }
    case JetType::Single:
        // The double is narrowed to float and widened again, so a Single column stores the float's
        // value.
        return vb::Variant(static_cast<double>(static_cast<float>(NumberOf(value))));
    case JetType::Double:
        return vb::Variant(NumberOf(value));
    case JetType::Date: {
        if (value.IsString()) {
            vb::OleDate d;
            // Text dates must match ParseDate's forms. A number is taken as a date serial
            // directly.
            if (!ParseDate(value.AsString(), d)) Raise(err::kDataTypeConversion, value.AsString());
            return vb::Variant(d.Serial());
        }
        return vb::Variant(NumberOf(value));
    }
    case JetType::Guid: {
        if (!value.IsString()) Raise(err::kDataTypeConversion);
        std::string g(TrimView(value.AsString()));
        // Blank text stores as Null. Braces are added when missing, and the result must be 38
        // characters, the length of the braced form NewGuidText writes.
        if (g.empty()) return vb::Null;
        if (g.front() != '{') g = "{" + g + "}";
        if (g.size() != 38) Raise(err::kDataTypeConversion, g);
        return vb::Variant(Upper(g));
    }
    case JetType::Binary:
    case JetType::LongBinary:
        if (!value.IsString()) Raise(err::kDataTypeConversion);
        // Only Binary, with a size set, is limited in length. LongBinary takes any length.
        if (type == JetType::Binary && size > 0 && value.AsString().size() > static_cast<std::size_t>(size)) {
            Raise(err::kFieldTooSmall);
        }
        return value;
    case JetType::Text:
    case JetType::Memo: {
        std::string text;
        if (value.IsString()) {
            text = value.AsString();
        } else if (std::holds_alternative<vb::Variant::Bool>(value.Raw())) {
            text = std::get<vb::Variant::Bool>(value.Raw()).value ? "-1" : "0";
        } else if (std::holds_alternative<vb::Currency>(value.Raw())) {
            // Non-text values become text as VB would show them. Example: true becomes "-1", and
            // the real 0.1 becomes "0.1" through %.15g.
            text = std::get<vb::Currency>(value.Raw()).ToString();
        } else {
            const StoredNumber n = StoredNumberOf(value);
            if (n.is_integer) {
                text = std::to_string(n.integer);
            } else {
                char buf[64];
                std::snprintf(buf, sizeof buf, "%.15g", n.real);
                text = buf;
            }
        }
        if (type == JetType::Text && size > 0) {
            // Sizes count characters, not UTF-8 bytes.
            std::size_t chars = 0;
            // Counts bytes that are not UTF-8 continuation bytes. Example: "año" is four bytes but
            // three characters, so it fits a Text(3) field.
            for (unsigned char c : text) chars += (c & 0xC0) != 0x80;
            if (chars > static_cast<std::size_t>(size)) Raise(err::kFieldTooSmall);
        }
        return vb::Variant(std::move(text));
    }
    }
    return value;
}

namespace {

// An amount as Currency::FromDouble reads it, without its trip through text when the
// stored double is the nearest one to a figure of at most four decimals and fifteen
// digits (nearly every amount the till stores): that trip would give the same figure.
vb::Currency ShownAmount(double value) {
    // Below 1e11 the scaled value stays under 1e15, where doubles hold whole numbers exactly.
    // Example: 12.35 scales to 123500, and 123500/10000 equals 12.35, so the raw Currency is
    // 123500.
    if (std::fabs(value) < 1e11) {
        const double scaled = std::nearbyint(value * 10000.0);
        if (scaled / 10000.0 == value) return vb::Currency::FromRaw(static_cast<std::int64_t>(scaled));
    }
    return vb::Currency::FromDouble(value);
}

}  // namespace

vb::Variant FromStored(JetType type, const vb::Variant& stored) {
    if (stored.IsNull() || stored.IsEmpty()) return vb::Null;
    // A string in a numeric or date column is returned untouched rather than converted.
    if (stored.IsString() && type != JetType::Text && type != JetType::Memo && type != JetType::Guid &&
        type != JetType::Binary && type != JetType::LongBinary) {
        return stored;  // a foreign value the engine kept as text: shown as it is
    }
    switch (type) {
    case JetType::Boolean:
        return vb::Variant(NumberOf(stored) != 0.0);
    case JetType::Byte:
        // Byte and Integer narrow the stored integer directly. A stored real there has integer 0
        // and reads as 0.
        return vb::Variant(static_cast<std::uint8_t>(StoredNumberOf(stored).integer));
    case JetType::Integer:
        return vb::Variant(static_cast<std::int16_t>(StoredNumberOf(stored).integer));
    case JetType::Long: {
        const StoredNumber n = StoredNumberOf(stored);
        // A Long column holding a non-integer value returns the stored value as it is.
        if (!n.is_integer) return stored;
        return vb::Variant(static_cast<int>(n.integer));
    }
    case JetType::Currency:
        return vb::Variant(ShownAmount(NumberOf(stored)));
    case JetType::Single:
        return vb::Variant(static_cast<float>(NumberOf(stored)));
    case JetType::Double:
        return vb::Variant(NumberOf(stored));
    case JetType::Date:
        return vb::Variant(vb::OleDate(NumberOf(stored)));
    default:
        // Text is the common case: made in place rather than copied as a whole Variant.
        if (const std::string* text = std::get_if<std::string>(&stored.Raw())) return vb::Variant(std::string_view(*text));
        return stored;
    }
}

std::string NewGuidText() {
    // Each thread seeds its own generator once from random_device.
    static thread_local std::mt19937_64 engine{std::random_device{}()};
    std::uint64_t hi = engine();
    std::uint64_t lo = engine();
    // Sets the version and variant bits named in the comments, then formats the two halves as a
    // braced, upper-case GUID of 38 characters.
    hi = (hi & 0xFFFFFFFFFFFF0FFFULL) | 0x0000000000004000ULL;  // version 4
    lo = (lo & 0x3FFFFFFFFFFFFFFFULL) | 0x8000000000000000ULL;  // variant 1
    char buf[40];
    std::snprintf(buf, sizeof buf, "{%08X-%04X-%04X-%04X-%012llX}", static_cast<unsigned>(hi >> 32),
                  static_cast<unsigned>((hi >> 16) & 0xFFFF), static_cast<unsigned>(hi & 0xFFFF),
                  static_cast<unsigned>(lo >> 48), static_cast<unsigned long long>(lo & 0xFFFFFFFFFFFFULL));
    return buf;
}

DefaultSpec ParseDefault(JetType type, std::string_view text) {
    DefaultSpec spec;
    std::string_view t = TrimView(text);
    // A leading '=' is dropped, so "=Now()" and "Now()" read alike. An empty default, like "Null",
    // leaves the spec at its default kind.
    if (!t.empty() && t.front() == '=') t = TrimView(t.substr(1));
    if (t.empty()) return spec;
    const std::string u = Upper(t);
    if (u == "NOW()") { spec.kind = DefaultSpec::Kind::Now; return spec; }
    if (u == "DATE()") { spec.kind = DefaultSpec::Kind::Date; return spec; }
    if (u == "TIME()") { spec.kind = DefaultSpec::Kind::Time; return spec; }
    if (u == "GENGUID()") { spec.kind = DefaultSpec::Kind::Guid; return spec; }
    if (u == "NULL") return spec;
    vb::Variant literal;
    // Quoted text loses its outer quotes, and a doubled quote inside becomes one. Example:
    // 'O''Brien' gives O'Brien.
    if (t.size() >= 2 && (t.front() == '"' || t.front() == '\'') && t.back() == t.front()) {
        std::string s;
        const char q = t.front();
        for (std::size_t i = 1; i + 1 < t.size(); ++i) {
            s += t[i];
            if (t[i] == q && i + 2 < t.size() && t[i + 1] == q) ++i;
        }
        literal = vb::Variant(std::move(s));
    } else if (t.size() >= 2 && t.front() == '#' && t.back() == '#') {
        vb::OleDate d;
        // A #...# literal that ParseDate refuses gives an empty spec rather than an error.
        if (!ParseDate(t.substr(1, t.size() - 2), d)) return spec;
        literal = vb::Variant(d);
    } else if (u == "TRUE" || u == "YES" || u == "ON") {
        literal = vb::Variant(true);
    } else if (u == "FALSE" || u == "NO" || u == "OFF") {
        literal = vb::Variant(false);
    } else {
        double d = 0;
        if (!ParseNumber(t, d)) return spec;  // an expression the layer does not compute
        literal = vb::Variant(d);
    }
    // The literal is converted to the field's type here, with no size limit. A value the type
    // refuses, such as "abc" for a Long, leaves kind None instead of raising.
    try {
        spec.value = ToStored(type, 0, literal);
        spec.kind = DefaultSpec::Kind::Constant;
    } catch (const vb::VbError&) {
        spec.kind = DefaultSpec::Kind::None;
    }
    return spec;
}

// Now, Date and Time are returned as date serials held in doubles, the form ToStored gives dates.
// Guid gets a fresh GUID on every call.
vb::Variant EvaluateDefault(const DefaultSpec& spec) {
    switch (spec.kind) {
    case DefaultSpec::Kind::Constant: return spec.value;
    case DefaultSpec::Kind::Now: return vb::Variant(vb::Now().Serial());
    case DefaultSpec::Kind::Date: return vb::Variant(vb::Date().Serial());
    case DefaultSpec::Kind::Time: return vb::Variant(vb::Time().Serial());
    case DefaultSpec::Kind::Guid: return vb::Variant(NewGuidText());
    case DefaultSpec::Kind::None: break;
    }
    return vb::Null;
}

// Names the SQL function for each default computed at insert time. Constant and None give an empty
// string.
std::string DefaultExpression(const DefaultSpec& spec) {
    switch (spec.kind) {
    case DefaultSpec::Kind::Now: return "tlr_default_now()";
    case DefaultSpec::Kind::Date: return "tlr_default_date()";
    case DefaultSpec::Kind::Time: return "tlr_default_time()";
    case DefaultSpec::Kind::Guid: return "tlr_default_guid()";
    default: return {};
    }
}

}  // namespace jet
