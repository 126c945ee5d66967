// The Jet functions and operators as SQLite functions, over the VB runtime, so a
// query computes what the till's own code would.
#include <sqlite3.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "platform/jet/JetSql.h"
#include "platform/jet/sqlite/JetCollation.h"
#include "platform/vb/Convert.h"
#include "platform/vb/Format.h"
#include "platform/vb/Strings.h"
#include "platform/vb/VbError.h"

namespace jet {

namespace {

// Subtype carried by values that are dates (stored as OLE serials).
constexpr unsigned kDateSubtype = 'D';

using Args = std::vector<vb::Variant>;
using Fn = vb::Variant (*)(const Args&);

// Turns an SQLite argument into a Variant. A value tagged with kDateSubtype becomes an OleDate
// serial; other integers become a 32-bit int when they fit and a double otherwise, so 3000000000
// arrives as a double. Text and any other storage class, blobs included, are read as text.
vb::Variant FromSqlite(sqlite3_value* v) {
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL: return vb::Null;
    case SQLITE_INTEGER: {
        sqlite3_int64 i = sqlite3_value_int64(v);
        if (sqlite3_value_subtype(v) == kDateSubtype) return vb::OleDate(static_cast<double>(i));
        if (i >= std::numeric_limits<std::int32_t>::min() && i <= std::numeric_limits<std::int32_t>::max())
            return vb::Variant(static_cast<int>(i));
        return vb::Variant(static_cast<double>(i));
    }
    case SQLITE_FLOAT: {
        double d = sqlite3_value_double(v);
        if (sqlite3_value_subtype(v) == kDateSubtype) return vb::OleDate(d);
        return d;
    }
    default: {
        // Text is fetched before the byte count, SQLite's documented order, so the count measures
        // this UTF-8 form; the explicit length keeps embedded NUL bytes.
        const char* text = reinterpret_cast<const char*>(sqlite3_value_text(v));
        return std::string(text ? text : "", static_cast<std::size_t>(sqlite3_value_bytes(v)));
    }
    }
}

// Hands a Variant back to SQLite. Null and Empty become SQL NULL, a Boolean becomes -1 or 0,
// integer kinds stay integers, Currency and Single go out as doubles, and strings are copied by
// SQLite (SQLITE_TRANSIENT). Any other kind yields a "vb:13" error in the form DecodeFunctionError
// reads.
void ToSqlite(sqlite3_context* ctx, const vb::Variant& v) {
    const auto& raw = v.Raw();
    if (v.IsNull() || v.IsEmpty()) return sqlite3_result_null(ctx);
    if (auto b = std::get_if<vb::Variant::Bool>(&raw)) return sqlite3_result_int(ctx, b->value ? -1 : 0);
    if (auto i = std::get_if<std::int16_t>(&raw)) return sqlite3_result_int(ctx, *i);
    if (auto i = std::get_if<std::int32_t>(&raw)) return sqlite3_result_int(ctx, *i);
    if (auto i = std::get_if<std::uint8_t>(&raw)) return sqlite3_result_int(ctx, *i);
    if (auto f = std::get_if<float>(&raw)) return sqlite3_result_double(ctx, *f);
    if (auto d = std::get_if<double>(&raw)) return sqlite3_result_double(ctx, *d);
    if (auto c = std::get_if<vb::Currency>(&raw)) return sqlite3_result_double(ctx, c->ToDouble());
    if (auto d = std::get_if<vb::OleDate>(&raw)) {
        sqlite3_result_double(ctx, d->Serial());
        // The subtype tags the serial so that FromSqlite, in a jet_ function taking this result,
        // rebuilds an OleDate instead of a plain number.
        sqlite3_result_subtype(ctx, kDateSubtype);
        return;
    }
    if (auto s = std::get_if<std::string>(&raw))
        return sqlite3_result_text(ctx, s->data(), static_cast<int>(s->size()), SQLITE_TRANSIENT);
    sqlite3_result_error(ctx, "vb:13:Type mismatch", -1);
}

// Encodes an error as "vb:<number>:<text>", e.g. number 5 and text "x" give "vb:5:x";
// DecodeFunctionError splits it back.
void ResultError(sqlite3_context* ctx, int number, const std::string& text) {
    std::string message = "vb:" + std::to_string(number) + ":" + text;
    sqlite3_result_error(ctx, message.c_str(), static_cast<int>(message.size()));
}

// One row per registered name and arity; its address is the function's user data, which Call reads
// to find fn, so the table must outlive every connection, as a static array does.
struct Entry {
    const char* name;
    int args;            // -1: any number
    bool null_in_null_out;  // any Null argument gives Null without calling fn
    bool deterministic;
    Fn fn;
};

void Call(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    const auto* e = static_cast<const Entry*>(sqlite3_user_data(ctx));
    Args args;
    args.reserve(static_cast<std::size_t>(argc));
    for (int i = 0; i < argc; ++i) {
        // With null_in_null_out, the first Null argument ends the call with SQL NULL before later
        // arguments are converted.
        if (e->null_in_null_out && sqlite3_value_type(argv[i]) == SQLITE_NULL) return sqlite3_result_null(ctx);
        args.push_back(FromSqlite(argv[i]));
    }
    // Exceptions are caught here so none crosses into SQLite's C code: a VbError keeps its number,
    // any other std::exception is reported as an invalid procedure call.
    try {
        ToSqlite(ctx, e->fn(args));
    } catch (const vb::VbError& err) {
        ResultError(ctx, err.Number(), err.Description());
    } catch (const std::exception& err) {
        ResultError(ctx, vb::err::kInvalidProcedureCall, err.what());
    }
}

// --- helpers over Variants

vb::OleDate ToDate(const vb::Variant& v) {
    // A date passes through, a number is read as an OLE serial, and anything else such as text
    // goes through CDate.
    if (auto d = std::get_if<vb::OleDate>(&v.Raw())) return *d;
    if (v.IsNumber()) return vb::OleDate(vb::CDbl(v));
    return vb::CDate(v);
}

std::string Text(const vb::Variant& v) { return vb::CStr(v); }
std::int64_t Long(const vb::Variant& v) { return vb::CLng(v); }

// Reads the optional compare argument at position i: missing or Null gives fallback, 0 gives
// Binary and any other number Text, so 1 selects Text.
vb::CompareMethod CompareArg(const Args& a, std::size_t i, vb::CompareMethod fallback) {
    if (a.size() <= i || a[i].IsNull()) return fallback;
    return Long(a[i]) == 0 ? vb::CompareMethod::Binary : vb::CompareMethod::Text;
}

// Decides whether a Format mask is a date mask. Named formats match case-insensitively; otherwise
// the scan skips backslash-escaped characters and quoted literals, rejects the mask at the first
// 0, #, @ or %, and accepts it if any date or time letter appeared. "dd/mm/yyyy" is a date mask;
// "#,##0.00" fails at the first '#'; "\d" alone is not one.
bool IsDateMask(std::string_view mask) {
    static constexpr std::string_view kNamed[] = {"general date", "long date", "medium date", "short date",
                                                  "long time",    "medium time", "short time"};
    std::string lower;
    for (char c : mask) lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    for (auto n : kNamed)
        if (lower == n) return true;
    bool date_letter = false;
    for (std::size_t i = 0; i < lower.size(); ++i) {
        char c = lower[i];
        if (c == '\\') {
            ++i;
            continue;
        }
        if (c == '"') {
            auto close = lower.find('"', i + 1);
            // An unclosed quote ends the scan, keeping any date letter already seen.
            if (close == std::string::npos) break;
            i = close;
            continue;
        }
        if (c == '0' || c == '#' || c == '@' || c == '%') return false;
        if (c == 'd' || c == 'm' || c == 'y' || c == 'h' || c == 'n' || c == 's' || c == 'w' || c == 'q')
            date_letter = true;
    }
    return date_letter;
}

// --- the functions

vb::Variant AsDate(const Args& a) { return a[0].IsNumber() ? vb::Variant(vb::OleDate(vb::CDbl(a[0]))) : a[0]; }

// Null arguments are skipped; the result is Null only when every argument is Null, or when there
// are none. ("a", Null, 1) gives "a1".
vb::Variant Concat(const Args& a) {
    bool all_null = true;
    std::string out;
    for (const auto& v : a) {
        if (v.IsNull()) continue;
        all_null = false;
        out += Text(v);
    }
    if (all_null) return vb::Null;
    return out;
}

vb::Variant AddValues(const Args& a) {
    // Two strings concatenate, like VB's + on strings; other pairs go to vb::Add.
    if (a[0].IsString() && a[1].IsString()) return a[0].AsString() + a[1].AsString();
    return vb::Add(a[0], a[1]);
}

vb::Variant Div(const Args& a) {
    // Both operands become doubles and a zero divisor raises division by zero before dividing, so
    // 7 / 2 gives 3.5.
    double d = vb::CDbl(a[1]);
    if (d == 0) vb::Raise(vb::err::kDivisionByZero);
    return vb::CDbl(a[0]) / d;
}

vb::Variant IntDiv(const Args& a) { return vb::IntDivide(a[0], a[1]); }
vb::Variant ModValues(const Args& a) { return vb::Mod(a[0], a[1]); }
vb::Variant Pow(const Args& a) { return std::pow(vb::CDbl(a[0]), vb::CDbl(a[1])); }

vb::Variant Val(const Args& a) { return vb::Val(a[0]); }
vb::Variant CLngF(const Args& a) { return vb::Variant(static_cast<int>(vb::CLng(a[0]))); }
vb::Variant CIntF(const Args& a) { return vb::Variant(vb::CInt(a[0])); }
vb::Variant CDblF(const Args& a) { return vb::CDbl(a[0]); }
vb::Variant CSngF(const Args& a) { return vb::CSng(a[0]); }
vb::Variant CCurF(const Args& a) { return vb::CCur(a[0]); }
vb::Variant CByteF(const Args& a) { return vb::Variant(vb::CByte(a[0])); }
vb::Variant CBoolF(const Args& a) { return vb::CBool(a[0]); }
vb::Variant CDateF(const Args& a) { return ToDate(a[0]); }
vb::Variant DateValueF(const Args& a) { return ToDate(a[0]).DatePart(); }
vb::Variant TimeValueF(const Args& a) { return ToDate(a[0]).TimePart(); }
vb::Variant CStrF(const Args& a) { return vb::CStr(a[0]); }
vb::Variant StrF(const Args& a) {
    // Converted with the invariant locale, and non-negative numbers get a leading space where the
    // sign would go: 3.5 gives " 3.5", -2 gives "-2".
    std::string s = vb::CStr(a[0], vb::Locale::Invariant());
    return vb::CDbl(a[0]) >= 0 ? " " + s : s;
}

vb::Variant FormatF(const Args& a) {
    if (a[0].IsNull()) return vb::Null;
    std::string mask = a.size() > 1 && !a[1].IsNull() ? Text(a[1]) : std::string();
    // A number with a date mask is taken as an OLE serial and formatted as a date; an empty or
    // Null mask goes to vb::Format as an empty string.
    if (!mask.empty() && a[0].IsNumber() && IsDateMask(mask)) return vb::Format(ToDate(a[0]), mask);
    return vb::Format(a[0], mask);
}

vb::Variant IntF(const Args& a) { return vb::Int(vb::CDbl(a[0])); }
vb::Variant FixF(const Args& a) { return vb::Fix(vb::CDbl(a[0])); }
vb::Variant AbsF(const Args& a) {
    // Int32 values keep their type, except the minimum, whose negation would overflow; it and
    // every other kind take the double path.
    if (auto i = std::get_if<std::int32_t>(&a[0].Raw()); i && *i != std::numeric_limits<std::int32_t>::min())
        return vb::Variant(*i < 0 ? -*i : *i);
    return std::fabs(vb::CDbl(a[0]));
}
vb::Variant SgnF(const Args& a) {
    double d = vb::CDbl(a[0]);
    return vb::Variant(d > 0 ? 1 : d < 0 ? -1 : 0);
}
vb::Variant SqrF(const Args& a) {
    double d = vb::CDbl(a[0]);
    // A negative argument raises an invalid procedure call instead of returning NaN.
    if (d < 0) vb::Raise(vb::err::kInvalidProcedureCall);
    return std::sqrt(d);
}
vb::Variant RoundF(const Args& a) {
    // Digits default to 0 when omitted; a negative count raises.
    int digits = a.size() > 1 ? static_cast<int>(Long(a[1])) : 0;
    if (digits < 0) vb::Raise(vb::err::kInvalidProcedureCall);
    return vb::Round(vb::CDbl(a[0]), digits);
}

vb::Variant LeftF(const Args& a) { return vb::Left(Text(a[0]), Long(a[1])); }
vb::Variant RightF(const Args& a) { return vb::Right(Text(a[0]), Long(a[1])); }
vb::Variant MidF(const Args& a) {
    if (a.size() == 2) return vb::Mid(Text(a[0]), Long(a[1]));
    return vb::Mid(Text(a[0]), Long(a[1]), Long(a[2]));
}
vb::Variant LenF(const Args& a) { return vb::Variant(static_cast<int>(vb::Len(Text(a[0])))); }
vb::Variant InStrF(const Args& a) {
    // InStr(s, find) or InStr(start, s, find[, compare]); queries compare as text.
    if (a.size() == 2) return vb::Variant(static_cast<int>(vb::InStr(Text(a[0]), Text(a[1]), vb::CompareMethod::Text)));
    // Three or four arguments: start position first; compare defaults to Text when omitted or
    // Null.
    return vb::Variant(static_cast<int>(
        vb::InStr(Long(a[0]), Text(a[1]), Text(a[2]), CompareArg(a, 3, vb::CompareMethod::Text))));
}
vb::Variant InStrRevF(const Args& a) {
    // -1 is passed on when start is omitted.
    std::int64_t start = a.size() > 2 ? Long(a[2]) : -1;
    return vb::Variant(
        static_cast<int>(vb::InStrRev(Text(a[0]), Text(a[1]), start, CompareArg(a, 3, vb::CompareMethod::Text))));
}
vb::Variant UCaseF(const Args& a) { return vb::UCase(Text(a[0])); }
vb::Variant LCaseF(const Args& a) { return vb::LCase(Text(a[0])); }
vb::Variant TrimF(const Args& a) { return vb::Trim(Text(a[0])); }
vb::Variant LTrimF(const Args& a) { return vb::LTrim(Text(a[0])); }
vb::Variant RTrimF(const Args& a) { return vb::RTrim(Text(a[0])); }
vb::Variant ReplaceF(const Args& a) {
    // Omitted start defaults to 1, count to -1, and compare to Binary, unlike InStr's Text
    // default.
    std::int64_t start = a.size() > 3 ? Long(a[3]) : 1;
    std::int64_t count = a.size() > 4 ? Long(a[4]) : -1;
    return vb::Replace(Text(a[0]), Text(a[1]), Text(a[2]), start, count,
                       CompareArg(a, 5, vb::CompareMethod::Binary));
}
vb::Variant SpaceF(const Args& a) { return vb::Space(Long(a[0])); }
vb::Variant StringF(const Args& a) {
    // A numeric second argument is a character code turned into a string by Chr; otherwise the
    // text is passed as given.
    if (a[1].IsNumber()) return vb::String(Long(a[0]), vb::Chr(static_cast<int>(Long(a[1]))));
    return vb::String(Long(a[0]), Text(a[1]));
}
vb::Variant ChrF(const Args& a) { return vb::Chr(static_cast<int>(Long(a[0]))); }
vb::Variant AscF(const Args& a) { return vb::Variant(vb::Asc(Text(a[0]))); }
vb::Variant StrCompF(const Args& a) {
    return vb::Variant(vb::StrComp(Text(a[0]), Text(a[1]), CompareArg(a, 2, vb::CompareMethod::Binary)));
}
vb::Variant StrReverseF(const Args& a) { return vb::StrReverse(Text(a[0])); }

vb::Variant DateF(const Args&) { return vb::Date(); }
vb::Variant TimeF(const Args&) { return vb::Time(); }
vb::Variant NowF(const Args&) { return vb::Now(); }
vb::Variant YearF(const Args& a) { return vb::Variant(ToDate(a[0]).Year()); }
vb::Variant MonthF(const Args& a) { return vb::Variant(ToDate(a[0]).Month()); }
vb::Variant DayF(const Args& a) { return vb::Variant(ToDate(a[0]).Day()); }
vb::Variant HourF(const Args& a) { return vb::Variant(ToDate(a[0]).Hour()); }
vb::Variant MinuteF(const Args& a) { return vb::Variant(ToDate(a[0]).Minute()); }
vb::Variant SecondF(const Args& a) { return vb::Variant(ToDate(a[0]).Second()); }
vb::Variant WeekdayF(const Args& a) {
    int first = a.size() > 1 ? static_cast<int>(Long(a[1])) : 1;
    return vb::Variant(vb::Weekday(ToDate(a[0]), first));
}
vb::Variant DateAddF(const Args& a) { return vb::DateAdd(Text(a[0]), vb::CDbl(a[1]), ToDate(a[2])); }
vb::Variant DateDiffF(const Args& a) {
    int first = a.size() > 3 ? static_cast<int>(Long(a[3])) : 1;
    std::int64_t d = vb::DateDiff(Text(a[0]), ToDate(a[1]), ToDate(a[2]), first);
    // The difference stays an int when it fits in 32 bits and becomes a double otherwise, e.g.
    // 5000000000 seconds.
    return static_cast<double>(d) == static_cast<double>(static_cast<std::int32_t>(d)) ? vb::Variant(static_cast<int>(d))
                                                                                      : vb::Variant(static_cast<double>(d));
}
vb::Variant DatePartF(const Args& a) {
    int first = a.size() > 2 ? static_cast<int>(Long(a[2])) : 1;
    return vb::Variant(vb::DatePart(Text(a[0]), ToDate(a[1]), first));
}
vb::Variant DateSerialF(const Args& a) {
    return vb::DateSerial(static_cast<int>(Long(a[0])), static_cast<int>(Long(a[1])), static_cast<int>(Long(a[2])));
}
vb::Variant TimeSerialF(const Args& a) {
    return vb::TimeSerial(static_cast<int>(Long(a[0])), static_cast<int>(Long(a[1])), static_cast<int>(Long(a[2])));
}
vb::Variant IsNumericF(const Args& a) { return vb::IsNumeric(a[0]); }
vb::Variant IsDateF(const Args& a) {
    // A value already holding a date is a date without parsing.
    if (std::holds_alternative<vb::OleDate>(a[0].Raw())) return true;
    return vb::IsDate(a[0]);
}
vb::Variant GenGuidF(const Args&) {
    // One engine per thread, seeded once from random_device, so no lock is needed.
    thread_local std::mt19937_64 rng{std::random_device{}()};
    std::uint64_t hi = rng(), lo = rng();
    hi = (hi & 0xFFFFFFFFFFFF0FFFULL) | 0x0000000000004000ULL;  // version 4
    lo = (lo & 0x3FFFFFFFFFFFFFFFULL) | 0x8000000000000000ULL;  // variant 1
    // The braced form is 36 characters plus two braces and a NUL, 39 bytes, within the 40 here.
    char buf[40];
    std::snprintf(buf, sizeof buf, "{%08X-%04X-%04X-%04X-%012llX}", static_cast<unsigned>(hi >> 32),
                  static_cast<unsigned>((hi >> 16) & 0xFFFF), static_cast<unsigned>(hi & 0xFFFF),
                  static_cast<unsigned>(lo >> 48), static_cast<unsigned long long>(lo & 0xFFFFFFFFFFFFULL));
    return std::string(buf);
}

// SQLite registers one function per name and arity, so each optional-argument form gets its own
// row. Rows with null_in_null_out false let fn see Null itself, as Concat and FormatF do; the
// clock and GUID rows are not deterministic, so SQLite may not treat repeated calls as giving one
// value.
constexpr Entry kEntries[] = {
    {"jet_asdate", 1, true, true, AsDate},
    {"jet_concat", -1, false, true, Concat},
    {"jet_add", 2, true, true, AddValues},
    {"jet_div", 2, true, true, Div},
    {"jet_intdiv", 2, true, true, IntDiv},
    {"jet_mod", 2, true, true, ModValues},
    {"jet_pow", 2, true, true, Pow},
    {"jet_val", 1, false, true, Val},
    {"jet_clng", 1, false, true, CLngF},
    {"jet_cint", 1, false, true, CIntF},
    {"jet_cdbl", 1, false, true, CDblF},
    {"jet_csng", 1, false, true, CSngF},
    {"jet_ccur", 1, false, true, CCurF},
    {"jet_cbyte", 1, false, true, CByteF},
    {"jet_cbool", 1, false, true, CBoolF},
    {"jet_cdate", 1, false, true, CDateF},
    {"jet_datevalue", 1, false, true, DateValueF},
    {"jet_timevalue", 1, false, true, TimeValueF},
    {"jet_cstr", 1, false, true, CStrF},
    {"jet_str", 1, true, true, StrF},
    {"jet_format", 1, false, true, FormatF},
    {"jet_format", 2, false, true, FormatF},
    {"jet_int", 1, true, true, IntF},
    {"jet_fix", 1, true, true, FixF},
    {"jet_abs", 1, true, true, AbsF},
    {"jet_sgn", 1, true, true, SgnF},
    {"jet_sqr", 1, true, true, SqrF},
    {"jet_round", 1, true, true, RoundF},
    {"jet_round", 2, true, true, RoundF},
    {"jet_left", 2, true, true, LeftF},
    {"jet_right", 2, true, true, RightF},
    {"jet_mid", 2, true, true, MidF},
    {"jet_mid", 3, true, true, MidF},
    {"jet_len", 1, true, true, LenF},
    {"jet_instr", 2, true, true, InStrF},
    {"jet_instr", 3, true, true, InStrF},
    {"jet_instr", 4, true, true, InStrF},
    {"jet_instrrev", 2, true, true, InStrRevF},
    {"jet_instrrev", 3, true, true, InStrRevF},
    {"jet_instrrev", 4, true, true, InStrRevF},
    {"jet_ucase", 1, true, true, UCaseF},
    {"jet_lcase", 1, true, true, LCaseF},
    {"jet_trim", 1, true, true, TrimF},
    {"jet_ltrim", 1, true, true, LTrimF},
    {"jet_rtrim", 1, true, true, RTrimF},
    {"jet_replace", 3, true, true, ReplaceF},
    {"jet_replace", 4, true, true, ReplaceF},
    {"jet_replace", 5, true, true, ReplaceF},
    {"jet_replace", 6, true, true, ReplaceF},
    {"jet_space", 1, false, true, SpaceF},
    {"jet_string", 2, true, true, StringF},
    {"jet_chr", 1, false, true, ChrF},
    {"jet_asc", 1, false, true, AscF},
    {"jet_strcomp", 2, true, true, StrCompF},
    {"jet_strcomp", 3, true, true, StrCompF},
    {"jet_strreverse", 1, true, true, StrReverseF},
    {"jet_date", 0, false, false, DateF},
    {"jet_time", 0, false, false, TimeF},
    {"jet_now", 0, false, false, NowF},
    {"jet_year", 1, true, true, YearF},
    {"jet_month", 1, true, true, MonthF},
    {"jet_day", 1, true, true, DayF},
    {"jet_hour", 1, true, true, HourF},
    {"jet_minute", 1, true, true, MinuteF},
    {"jet_second", 1, true, true, SecondF},
    {"jet_weekday", 1, true, true, WeekdayF},
    {"jet_weekday", 2, true, true, WeekdayF},
    {"jet_dateadd", 3, true, true, DateAddF},
    {"jet_datediff", 3, true, true, DateDiffF},
    {"jet_datediff", 4, true, true, DateDiffF},
    {"jet_datediff", 5, true, true, DateDiffF},
    {"jet_datepart", 2, true, true, DatePartF},
    {"jet_datepart", 3, true, true, DatePartF},
    {"jet_datepart", 4, true, true, DatePartF},
    {"jet_dateserial", 3, false, true, DateSerialF},
    {"jet_timeserial", 3, false, true, TimeSerialF},
    {"jet_isnumeric", 1, false, true, IsNumericF},
    {"jet_isdate", 1, false, true, IsDateF},
    {"jet_genguid", 0, false, false, GenGuidF},
};

// Jet's LIKE: '*', '?', '#', [list], [!list], case-insensitive. SQLite calls
// like(pattern, text[, escape]) for "text LIKE pattern".
void LikeCall(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    // A Null pattern or text gives Null. Registering like for 2 and 3 arguments is what makes
    // SQLite's LIKE operator follow these Jet rules on this connection.
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    (void)argc;
    try {
        std::string pattern = Text(FromSqlite(argv[0]));
        std::string text = Text(FromSqlite(argv[1]));
        sqlite3_result_int(ctx, vb::Like(text, pattern, vb::CompareMethod::Text) ? 1 : 0);
    } catch (const vb::VbError& err) {
        ResultError(ctx, err.Number(), err.Description());
    }
}

// First and Last: the value of the first and last row of the group, Null included.
struct FirstLastState {
    // Owned copy of the kept row's value, freed when replaced or at final.
    sqlite3_value* value;
    // Set after the first row; First ignores every later row once it is set.
    bool seen;
};

template <bool kLast>
void FirstLastStep(sqlite3_context* ctx, int, sqlite3_value** argv) {
    // SQLite zero-fills the aggregate context on its first allocation, so value starts null and
    // seen false.
    auto* state = static_cast<FirstLastState*>(sqlite3_aggregate_context(ctx, sizeof(FirstLastState)));
    if (!state) return sqlite3_result_error_nomem(ctx);
    if (state->seen && !kLast) return;
    sqlite3_value* copy = sqlite3_value_dup(argv[0]);
    if (!copy) return sqlite3_result_error_nomem(ctx);
    // Last replaces the held copy on each row, freeing the previous one.
    sqlite3_value_free(state->value);
    state->value = copy;
    state->seen = true;
}

void FirstLastFinal(sqlite3_context* ctx) {
    auto* state = static_cast<FirstLastState*>(sqlite3_aggregate_context(ctx, 0));
    // A group with no rows has no context (the size 0 request allocates none), so the result is
    // Null.
    if (!state || !state->value) return sqlite3_result_null(ctx);
    // sqlite3_result_value copies the value, so the held copy can be freed right after.
    sqlite3_result_value(ctx, state->value);
    sqlite3_value_free(state->value);
    state->value = nullptr;
}

// Any registration failure raises with SQLite's message; earlier registrations stay on the
// connection.
void Check(sqlite3* db, int rc, const char* what) {
    if (rc != SQLITE_OK)
        vb::Raise(vb::err::kOutOfMemory, std::string("No se puede registrar la función ") + what + ": " +
                                             sqlite3_errmsg(db));
}

}  // namespace

// Sets up a connection: the JETES collation, every kEntries row through Call, like for the LIKE
// operator, then the First and Last aggregates.
void RegisterJetFunctions(sqlite3* db) {
    RegisterJetCollation(db);
    for (const Entry& e : kEntries) {
        int flags = SQLITE_UTF8 | (e.deterministic ? SQLITE_DETERMINISTIC : 0);
#ifdef SQLITE_RESULT_SUBTYPE
        // Where the SQLite headers define these flags, every function declares that it may read
        // and set subtypes, which the date tag needs to survive.
        flags |= SQLITE_RESULT_SUBTYPE | SQLITE_SUBTYPE;
#endif
        // The entry is passed as non-const user data only because the API takes void*; Call only
        // reads it.
        Check(db, sqlite3_create_function_v2(db, e.name, e.args, flags, const_cast<Entry*>(&e), Call, nullptr,
                                             nullptr, nullptr),
              e.name);
    }
    for (int n : {2, 3})
        Check(db, sqlite3_create_function_v2(db, "like", n, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, LikeCall,
                                             nullptr, nullptr, nullptr),
              "like");
    Check(db, sqlite3_create_function_v2(db, "jet_first", 1, SQLITE_UTF8, nullptr, nullptr, FirstLastStep<false>,
                                         FirstLastFinal, nullptr),
          "jet_first");
    Check(db, sqlite3_create_function_v2(db, "jet_last", 1, SQLITE_UTF8, nullptr, nullptr, FirstLastStep<true>,
                                         FirstLastFinal, nullptr),
          "jet_last");
}

// Reverses ResultError: the message must start with "vb:" and carry one or more digits before the
// next colon. "vb:13:Type mismatch" gives 13 and "Type mismatch"; "vb:13:" gets the standard text
// for 13; "vb::x" and "vb:1a:x" are rejected.
bool DecodeFunctionError(std::string_view message, int& number, std::string& description) {
    if (message.substr(0, 3) != "vb:") return false;
    auto colon = message.find(':', 3);
    if (colon == std::string_view::npos || colon == 3) return false;
    int n = 0;
    for (std::size_t i = 3; i < colon; ++i) {
        // Once n passes 100000 any further digit is rejected, keeping n * 10 within int.
        if (message[i] < '0' || message[i] > '9' || n > 100000) return false;
        n = n * 10 + (message[i] - '0');
    }
    number = n;
    description = std::string(message.substr(colon + 1));
    if (description.empty()) description = vb::VbError::StandardText(n);
    return true;
}

}  // namespace jet
