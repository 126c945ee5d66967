/*
 * Converts numbers and dates between text and values under a Locale. Decimal holds a value as its
 * significant digits plus the position of the decimal point, so numbers round and print exactly.
 * ToDecimal fills a Decimal from a double, RoundDecimal rounds it to a number of decimals, and
 * IntegerDigits, FractionDigits and ShortestText write it out. ParseLocaleNumber turns locale text
 * into invariant numeric text, and ParseDateText tokenizes a date and time text and resolves day,
 * month and year by the locale's date order.
 */
#include "platform/vb/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/vb/Strings.h"

namespace vb::detail {

// Zeros fill in when the point lies past the held digits: digits "12" with point 4 give "1200". A
// value below 1 gives "0".
std::string Decimal::IntegerDigits() const {
    if (point <= 0) return "0";
    std::string out = digits.substr(0, static_cast<std::size_t>(point));
    if (out.size() < static_cast<std::size_t>(point)) out.append(static_cast<std::size_t>(point) - out.size(), '0');
    return out;
}

// Returns exactly n decimals, reading digits[point + k] and writing '0' outside the held digits.
// Digits "125" with point 0 (0.125) and n 4 give "1250"; with point -1 (0.0125) they give "0125".
std::string Decimal::FractionDigits(int n) const {
    std::string out;
    out.reserve(static_cast<std::size_t>(n > 0 ? n : 0));
    for (int k = 0; k < n; ++k) {
        int index = point + k;  // index into digits of the k-th decimal
        out.push_back(index >= 0 && index < static_cast<int>(digits.size()) ? digits[static_cast<std::size_t>(index)] : '0');
    }
    return out;
}

// Rounds to `significant` digits through std::to_chars in scientific form and reads the mantissa
// and exponent back. For example, 1234.5 with 15 digits writes "1.23450000000000e+03", which
// leaves digits "12345" and point 4. Zero, infinities and NaN give the zero Decimal.
Decimal ToDecimal(double value, int significant) {
    Decimal d;
    if (value == 0.0 || !std::isfinite(value)) return d;
    d.negative = value < 0;
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, significant - 1);
    std::string_view text(buf, static_cast<std::size_t>(res.ptr - buf));
    std::size_t e = text.find('e');
    for (char c : text.substr(0, e))
        if (c != '.') d.digits.push_back(c);
    int exponent = 0;
    // from_chars does not accept a leading '+', so it is skipped; a '-' is read as part of the
    // number.
    std::from_chars(text.data() + e + 1 + (text[e + 1] == '+' ? 1 : 0), text.data() + text.size(), exponent);
    d.point = exponent + 1;
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    return d;
}

// Ties go away from zero or to an even last digit, depending on `tie`. For example, 2.5 (digits
// "25", point 1) to 0 decimals gives keep 1 and next '5' with nothing after it: AwayFromZero gives
// 3, while the other tie sees the even '2' and keeps 2.
void RoundDecimal(Decimal& d, int decimals, Tie tie) {
    if (d.IsZero()) return;
    int keep = d.point + decimals;
    // The value already has no more decimals than asked for.
    if (keep >= static_cast<int>(d.digits.size())) return;
    bool up = false;
    // A negative keep means every held digit lies past the kept places, so all go without rounding
    // up: 0.004 (point -2) to 0 decimals becomes zero.
    if (keep >= 0) {
        char next = d.digits[static_cast<std::size_t>(keep)];
        bool rest_nonzero = d.digits.find_first_not_of('0', static_cast<std::size_t>(keep) + 1) != std::string::npos;
        if (next > '5' || (next == '5' && rest_nonzero)) {
            up = true;
        } else if (next == '5') {
            bool prev_odd = keep > 0 && (d.digits[static_cast<std::size_t>(keep) - 1] - '0') % 2 == 1;
            up = tie == Tie::AwayFromZero || prev_odd;
        }
        d.digits.resize(static_cast<std::size_t>(keep));
    } else {
        d.digits.clear();
    }
    if (up) {
        if (keep <= 0) {
            // The first kept place is beyond the digits held: the result is one unit there.
            d.digits.assign(1, '1');
            // Puts that unit at the last kept decimal. So 0.6 to 0 decimals gives point 1, that is
            // 1, and 0.096 to 1 decimal gives point 0, that is 0.1.
            d.point = -decimals + 1;
        } else {
            // The carry turns trailing 9s into 0. When every kept digit was 9 a leading 1 is added
            // and the point moves right, so 9.96 to 1 decimal becomes "100" with point 2, which
            // trims to 10.
            int i = keep - 1;
            for (; i >= 0; --i) {
                if (d.digits[static_cast<std::size_t>(i)] == '9') {
                    d.digits[static_cast<std::size_t>(i)] = '0';
                } else {
                    ++d.digits[static_cast<std::size_t>(i)];
                    break;
                }
            }
            if (i < 0) {
                d.digits.insert(d.digits.begin(), '1');
                ++d.point;
            }
        }
    }
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    // A result with no digits left becomes the canonical zero and drops its sign.
    if (d.digits.empty()) d = Decimal{};
}

// Writes the held digits without padding. The form is scientific when the point lies beyond
// max_point or below -4, so 0.00001 (point -4) stays plain while 0.000001 (point -5) gives
// "1E-06".
std::string ShortestText(const Decimal& d, char decimal_sep, int max_point) {
    if (d.IsZero()) return "0";
    std::string out = d.negative ? "-" : "";
    if (d.point > max_point || d.point < -4) {
        out += d.digits[0];
        if (d.digits.size() > 1) {
            out += decimal_sep;
            out += d.digits.substr(1);
        }
        int exponent = d.point - 1;
        char buf[24];
        std::snprintf(buf, sizeof buf, "E%c%02d", exponent < 0 ? '-' : '+', exponent < 0 ? -exponent : exponent);
        return out + buf;
    }
    out += d.IntegerDigits();
    int decimals = static_cast<int>(d.digits.size()) - d.point;
    if (decimals > 0) {
        out += decimal_sep;
        out += d.FractionDigits(decimals);
    }
    return out;
}

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

// An empty prefix never matches, so a locale with no currency symbol strips nothing; StripSuffix
// does the same.
bool StripPrefix(std::string_view& s, std::string_view prefix) {
    if (prefix.empty() || s.substr(0, prefix.size()) != prefix) return false;
    s.remove_prefix(prefix.size());
    return true;
}

bool StripSuffix(std::string_view& s, std::string_view suffix) {
    if (suffix.empty() || s.size() < suffix.size() || s.substr(s.size() - suffix.size()) != suffix) return false;
    s.remove_suffix(suffix.size());
    return true;
}

// "&HFF", "&O17", "&17": VB's integer literals. Four hex digits or fewer are an Integer
// (so "&HFFFF" is -1), up to eight a Long.
std::optional<std::string> ParseRadix(std::string_view s) {
    // After '&' with no letter the digits are octal, as with "&O".
    int base = 8;
    s.remove_prefix(1);
    if (!s.empty() && (s[0] == 'h' || s[0] == 'H')) {
        base = 16;
        s.remove_prefix(1);
    } else if (!s.empty() && (s[0] == 'o' || s[0] == 'O')) {
        s.remove_prefix(1);
    }
    if (s.empty()) return std::nullopt;
    std::uint64_t value = 0;
    auto res = std::from_chars(s.data(), s.data() + s.size(), value, base);
    // Fails on values over 32 bits, stray characters or an empty digit string.
    if (res.ec != std::errc() || res.ptr != s.data() + s.size() || value > 0xFFFFFFFFull) return std::nullopt;
    std::int64_t v;
    // For octal the Integer range is decided by value, for hex by digit count: "&H0FFFF" has five
    // digits and gives 65535.
    if (value <= 0xFFFF && (base == 8 ? value <= 0177777 : s.size() <= 4)) v = static_cast<std::int16_t>(value);
    else v = static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
    return std::to_string(v);
}

}  // namespace

// Returns invariant text ('.' decimal, 'E' exponent, leading '-') or nullopt. Under es-ES,
// "(1.234,5 €)" gives "-1234.5".
std::optional<std::string> ParseLocaleNumber(std::string_view text, const Locale& loc) {
    std::string_view s = TrimBlanks(text);
    if (!s.empty() && s[0] == '&') return ParseRadix(s);
    bool negative = false, sign_seen = false;
    if (s.size() >= 2 && s.front() == '(' && s.back() == ')') {
        negative = sign_seen = true;
        s = TrimBlanks(s.substr(1, s.size() - 2));
    }
    // The currency symbol and the sign may come before or after the digits.
    for (int pass = 0; pass < 2; ++pass) {
        // Two passes let the symbol and the sign come in either order: "-€5" and "€-5" both give
        // "-5".
        if (StripPrefix(s, loc.currency_symbol)) s = TrimBlanks(s);
        if (StripSuffix(s, loc.currency_symbol)) s = TrimBlanks(s);
        if (!sign_seen && !s.empty() && (s.front() == '-' || s.front() == '+')) {
            negative = s.front() == '-';
            sign_seen = true;
            s = TrimBlanks(s.substr(1));
        } else if (!sign_seen && !s.empty() && (s.back() == '-' || s.back() == '+')) {
            negative = s.back() == '-';
            sign_seen = true;
            s = TrimBlanks(s.substr(0, s.size() - 1));
        }
    }
    std::string out = negative ? "-" : "";
    std::size_t i = 0;
    bool digits = false;
    // A thousands separator is skipped only between two digits, so under es-ES "1.2" reads as 12,
    // while "1." stops here and fails later on the leftover character.
    for (; i < s.size(); ++i) {
        char c = s[i];
        if (c >= '0' && c <= '9') {
            out.push_back(c);
            digits = true;
        } else if (loc.thousands != '\0' && c == loc.thousands && digits && i + 1 < s.size() && s[i + 1] >= '0' &&
                   s[i + 1] <= '9') {
            continue;
        } else {
            break;
        }
    }
    if (i < s.size() && s[i] == loc.decimal) {
        out.push_back('.');
        for (++i; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
            out.push_back(s[i]);
            digits = true;
        }
    }
    if (!digits) return std::nullopt;
    // 'D' is accepted as an exponent letter like 'E' and written as 'E'.
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D')) {
        out.push_back('E');
        ++i;
        if (i < s.size() && (s[i] == '-' || s[i] == '+')) out.push_back(s[i++]);
        bool exp_digits = false;
        for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
            out.push_back(s[i]);
            exp_digits = true;
        }
        if (!exp_digits) return std::nullopt;
    }
    // Any character left over, such as a second sign or a letter, makes the text not a number.
    if (i != s.size()) return std::nullopt;
    return out;
}

// ---- dates ----

namespace {

struct DateToken {
    // Number tokens keep their digit count in width so that FullYear and the year test can tell
    // "05" from "2005".
    enum Kind { Number, Word, Colon } kind = Number;
    int value = 0;
    int width = 0;  // digits written
    std::string word;

    static DateToken Of(Kind k) {
        DateToken t;
        t.kind = k;
        return t;
    }
};

// word is already lower case, and the locale's names are lowered with LCase to compare. Returns
// 1–12, or 0 when no name or abbreviation matches.
int MonthFromWord(const std::string& word, const Locale& loc) {
    for (int m = 0; m < 12; ++m) {
        if (word == LCase(loc.month_names[static_cast<std::size_t>(m)]) ||
            word == LCase(loc.month_abbrevs[static_cast<std::size_t>(m)]))
            return m + 1;
    }
    return 0;
}

// Two-digit years pivot at 30, so "29" is 2029 and "30" is 1930. Three or more digits are taken as
// written, so "024" is year 24.
int FullYear(const DateToken& t) {
    if (t.width <= 2) return t.value < 30 ? 2000 + t.value : 1900 + t.value;
    return t.value;
}

}  // namespace

std::optional<OleDate> ParseDateText(std::string_view text, const Locale& loc) {
    std::string s = LCase(TrimBlanks(text));
    if (s.empty()) return std::nullopt;
    std::vector<DateToken> tokens;
    for (std::size_t i = 0; i < s.size();) {
        char c = s[i];
        if (c >= '0' && c <= '9') {
            DateToken t = DateToken::Of(DateToken::Number);
            for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
                // Numbers longer than nine digits are rejected, which keeps value within an int.
                if (t.width >= 9) return std::nullopt;
                t.value = t.value * 10 + (s[i] - '0');
                ++t.width;
            }
            tokens.push_back(t);
        } else if (c == ':' || c == loc.time_separator) {
            tokens.push_back(DateToken::Of(DateToken::Colon));
            ++i;
        } else if (c == ',' && (tokens.empty() || tokens.back().kind != DateToken::Word)) {
            return std::nullopt;  // "1,5" is a number, not the first of May
        } else if (c == '/' || c == '-' || c == '.' || c == ',' || c == ' ' || c == loc.date_separator) {
            ++i;
        } else if (static_cast<unsigned char>(c) >= 0x80 || (c >= 'a' && c <= 'z')) {
            DateToken t = DateToken::Of(DateToken::Word);
            while (i < s.size() && (static_cast<unsigned char>(s[i]) >= 0x80 || (s[i] >= 'a' && s[i] <= 'z')))
                t.word.push_back(s[i++]);
            if (t.word == "de") continue;  // "1 de enero de 2024"
            tokens.push_back(t);
        } else {
            return std::nullopt;
        }
    }
    // The time: "h:mm[:ss]" and an optional am/pm word.
    int hour = 0, minute = 0, second = 0;
    bool has_time = false;
    int am_pm = 0;  // 1 am, 2 pm
    std::vector<DateToken> date_tokens;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const DateToken& t = tokens[i];
        // Number ':' Number starts the time, and an optional third ':' Number gives the seconds. A
        // second time, or a ':' left over anywhere else, fails.
        if (t.kind == DateToken::Number && i + 2 < tokens.size() && tokens[i + 1].kind == DateToken::Colon &&
            tokens[i + 2].kind == DateToken::Number) {
            if (has_time) return std::nullopt;
            has_time = true;
            hour = t.value;
            minute = tokens[i + 2].value;
            i += 2;
            if (i + 2 < tokens.size() && tokens[i + 1].kind == DateToken::Colon &&
                tokens[i + 2].kind == DateToken::Number) {
                second = tokens[i + 2].value;
                i += 2;
            }
        } else if (t.kind == DateToken::Word && (t.word == "am" || t.word == "a" || t.word == "pm" || t.word == "p")) {
            if (!has_time || am_pm) return std::nullopt;
            am_pm = t.word[0] == 'a' ? 1 : 2;
        } else if (t.kind == DateToken::Word && (t.word == "m" ) && am_pm) {
            continue;  // "a. m." / "p. m."
        } else if (t.kind == DateToken::Colon) {
            return std::nullopt;
        } else {
            date_tokens.push_back(t);
        }
    }
    if (am_pm) {
        // With am/pm the hour must be 1–12; 12 am becomes hour 0 and 1 pm becomes 13.
        if (hour < 1 || hour > 12) return std::nullopt;
        if (am_pm == 1 && hour == 12) hour = 0;
        if (am_pm == 2 && hour != 12) hour += 12;
    }
    if (hour > 23 || minute > 59 || second > 59) return std::nullopt;

    DateParts p;
    p.hour = hour;
    p.minute = minute;
    p.second = second;
    if (!date_tokens.empty()) {
        int month_word = 0;
        std::vector<DateToken> numbers;
        for (const auto& t : date_tokens) {
            if (t.kind == DateToken::Word) {
                int m = MonthFromWord(t.word, loc);
                if (!m || month_word) {
                    // Day names are allowed and carry nothing ("lunes, 1 de enero de 2024").
                    bool day_name = false;
                    for (std::size_t d = 0; d < 7; ++d)
                        day_name = day_name || t.word == LCase(loc.day_names[d]) || t.word == LCase(loc.day_abbrevs[d]);
                    if (!day_name) return std::nullopt;
                    continue;
                }
                month_word = m;
            } else {
                numbers.push_back(t);
            }
        }
        int year = 0, month = 0, day = 0;
        // A number is a year when it is written with three or more digits or is too large for a
        // day.
        auto is_year = [](const DateToken& t) { return t.width >= 3 || t.value > 31; };
        // Read once, for texts that give no year.
        const int current_year = Date().Year();
        if (month_word) {
            month = month_word;
            // With a month word and two numbers, whichever number looks like a year is the year,
            // so "2024 enero 5" and "5 enero 24" both work.
            if (numbers.size() == 2) {
                bool first_is_year = is_year(numbers[0]);
                day = numbers[first_is_year ? 1 : 0].value;
                year = FullYear(numbers[first_is_year ? 0 : 1]);
            } else if (numbers.size() == 1) {
                // A lone number beside a month word is either a year ("enero 2024" gives 1 January
                // 2024) or the day in the current year.
                if (is_year(numbers[0])) {
                    year = FullYear(numbers[0]);
                    day = 1;
                } else {
                    day = numbers[0].value;
                    year = current_year;
                }
            } else {
                return std::nullopt;
            }
        } else if (numbers.size() == 3) {
            // A leading number of three or more digits means year first whatever the locale, so
            // "2024/01/05" reads the same in every locale.
            if (numbers[0].width >= 3 || loc.date_order == Locale::DateOrder::YMD) {
                year = FullYear(numbers[0]);
                month = numbers[1].value;
                day = numbers[2].value;
            } else if (loc.date_order == Locale::DateOrder::MDY) {
                month = numbers[0].value;
                day = numbers[1].value;
                year = FullYear(numbers[2]);
            } else {
                day = numbers[0].value;
                month = numbers[1].value;
                year = FullYear(numbers[2]);
            }
        } else if (numbers.size() == 2) {
            year = current_year;
            if (loc.date_order == Locale::DateOrder::DMY) {
                day = numbers[0].value;
                month = numbers[1].value;
            } else {
                month = numbers[0].value;
                day = numbers[1].value;
            }
        } else {
            return std::nullopt;
        }
        if (!IsValidDate(year, month, day)) return std::nullopt;
        p.year = year;
        p.month = month;
        p.day = day;
    } else if (!has_time) {
        return std::nullopt;
    }
    return FromParts(p);
}

}  // namespace vb::detail
