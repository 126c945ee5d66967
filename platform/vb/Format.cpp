/*
 * Implements VB's Format for numbers, dates and text, and FormatNumber on top of it. Format tries
 * the named formats first. It then scans the mask for digit placeholders, date letters or text
 * placeholders and hands the value to the matching formatter; a mask of literals alone goes to the
 * number formatter. Number masks are split into ';' sections, parsed into placeholder items and
 * filled from an exact Decimal of the value, rounded half away from zero. Date masks are tokenized
 * into parts and literals and filled from the date's split parts and the Locale's names and
 * separators, recursing for the locale's own date masks.
 */
#include "platform/vb/Format.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/vb/Convert.h"
#include "platform/vb/NumberText.h"
#include "platform/vb/Strings.h"
#include "platform/vb/VbError.h"

namespace vb {

namespace {

using detail::Decimal;

// Lowers only A–Z; every other byte passes through unchanged, including the UTF-8 bytes of
// accented letters.
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

// Mask keywords are ASCII, so an ASCII comparison is enough (and keeps Format cheap).
bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

// Any locale name that starts with "es" counts; rfind at position 0 only tests a prefix.
bool IsSpanish(const Locale& loc) { return loc.name.rfind("es", 0) == 0; }

// ---- date masks ----

struct DateToken {
    // Part tokens keep only their letters, and the formatter chooses the output from the first
    // letter and the run length.
    enum Kind { Literal, Part } kind;
    std::string text;  // literal text, or the part's letters in lower case ("mm", "yyyy")
};

// Splits a date mask into parts and literals; quotes and '\' make literals.
std::vector<DateToken> TokenizeDate(std::string_view mask, const Locale& loc) {
    std::vector<DateToken> tokens;
    auto literal = [&](std::string_view s) {
        // Consecutive literal text joins the last Literal token instead of adding a new one.
        if (!tokens.empty() && tokens.back().kind == DateToken::Literal) tokens.back().text += s;
        else tokens.push_back({DateToken::Literal, std::string(s)});
    };
    for (std::size_t i = 0; i < mask.size();) {
        char c = mask[i];
        char lc = Lower(c);
        if (c == '"') {
            std::size_t close = mask.find('"', i + 1);
            // An unclosed quote makes the rest of the mask literal; i then lands one past the end,
            // which ends the loop.
            if (close == std::string_view::npos) close = mask.size();
            literal(mask.substr(i + 1, close - i - 1));
            i = close + 1;
        } else if (c == '\\') {
            // A trailing '\' with nothing after it adds nothing, and i still steps two, past the
            // end.
            if (i + 1 < mask.size()) literal(mask.substr(i + 1, 1));
            i += 2;
        } else if (c == '/') {
            // '/' always becomes the locale's date_separator; a real slash needs quotes or '\'.
            literal(std::string(1, loc.date_separator));
            ++i;
        } else if (c == ':') {
            literal(std::string(1, loc.time_separator));
            ++i;
        } else if (EqualsNoCase(mask.substr(i, 5), "AM/PM") || EqualsNoCase(mask.substr(i, 3), "A/P")) {
            std::size_t n = EqualsNoCase(mask.substr(i, 5), "AM/PM") ? 5 : 3;
            tokens.push_back({DateToken::Part, std::string(mask.substr(i, n))});  // case kept: it sets the case
            i += n;
        } else if (EqualsNoCase(mask.substr(i, 4), "AMPM")) {
            // "AMPM" is stored as upper-case "AM/PM", so it writes "AM" or "PM".
            tokens.push_back({DateToken::Part, "AM/PM"});
            i += 4;
        } else if (lc == 'd' || lc == 'm' || lc == 'y' || lc == 'h' || lc == 'n' || lc == 's' || lc == 'w' ||
                   lc == 'q' || lc == 't' || lc == 'c') {
            std::size_t run = 1;
            while (i + run < mask.size() && Lower(mask[i + run]) == lc) ++run;
            // Each letter has a longest run it takes, found by its position in kLetters, and a
            // longer run is split: eight d's become "dddddd" (the long date) then "dd" (the padded
            // day).
            static constexpr std::size_t kMax[] = {6, 4, 4, 2, 2, 2, 2, 1, 5, 1};
            static constexpr char kLetters[] = "dmyhnswqtc";
            std::size_t max = kMax[std::string_view(kLetters).find(lc)];
            if (lc == 't' && run < 5) {  // only "ttttt" means something
                literal(mask.substr(i, run));
                i += run;
                continue;
            }
            std::size_t take = run < max ? run : max;
            if (lc == 'y' && take == 3) take = 2;  // "yyy" is "yy" then "y"
            tokens.push_back({DateToken::Part, std::string(take, lc)});
            i += take;
        } else {
            // Any other character, including a letter with no meaning in a date mask, is copied as
            // a literal.
            literal(mask.substr(i, 1));
            ++i;
        }
    }
    return tokens;
}

// Pads to at least two digits; a larger number such as 123 prints in full.
std::string Pad2(int n) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d", n);
    return buf;
}

}  // namespace

namespace detail {

// Writes the tokens in order. The recursive calls for "ddddd", "dddddd" and "ttttt" use the
// locale's own masks and pass no first_day_of_week.
std::string FormatDate(OleDate date, std::string_view mask, const Locale& loc, int first_day_of_week) {
    std::vector<DateToken> tokens = TokenizeDate(mask, loc);
    const DateParts p = Split(date);
    // Decided over the whole mask before anything is written, so an "h" that comes before "AM/PM"
    // already uses the 12-hour clock.
    bool twelve_hour = false;
    for (const auto& t : tokens)
        if (t.kind == DateToken::Part && (EqualsNoCase(t.text, "AM/PM") || EqualsNoCase(t.text, "A/P"))) twelve_hour = true;
    std::string out;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const DateToken& t = tokens[i];
        if (t.kind == DateToken::Literal) {
            out += t.text;
            continue;
        }
        const std::string& s = t.text;
        // Letter runs were stored in lower case, so the switch sees only lower-case letters; AM/PM
        // tokens keep their case and are handled first.
        char letter = s[0];
        if (EqualsNoCase(s, "AM/PM") || EqualsNoCase(s, "A/P")) {
            // Hour 0 is AM and 12 is PM. An "am/pm" mask writes "am" or "pm", and "A/P" writes "A"
            // or "P".
            bool pm = p.hour >= 12;
            bool upper = s[0] == 'A';
            if (s.size() == 5) out += pm ? (upper ? "PM" : "pm") : (upper ? "AM" : "am");
            else out += pm ? (upper ? "P" : "p") : (upper ? "A" : "a");
            continue;
        }
        switch (letter) {
        case 'd':
            if (s.size() == 1) out += std::to_string(p.day);
            else if (s.size() == 2) out += Pad2(p.day);
            else if (s.size() == 3) out += loc.day_abbrevs[static_cast<std::size_t>(Weekday(date) - 1)];  // names count from Sunday
            else if (s.size() == 4) out += loc.day_names[static_cast<std::size_t>(Weekday(date) - 1)];
            else if (s.size() == 5) out += FormatDate(date, loc.short_date, loc);
            else out += FormatDate(date, loc.long_date, loc);
            break;
        case 'm': {
            // Minutes right after an hour or right before seconds; months otherwise.
            auto part_at = [&](std::size_t k) -> const DateToken* {
                return k < tokens.size() && tokens[k].kind == DateToken::Part ? &tokens[k] : nullptr;
            };
            // The nearest Part tokens on each side are found by skipping literals, so the ':' in
            // "hh:mm" does not hide the hour. Only runs of one or two letters can be minutes;
            // "mmm" after an hour is still a month name.
            const DateToken* prev = nullptr;
            for (std::size_t k = i; k-- > 0;)
                if ((prev = part_at(k))) break;
            const DateToken* next = nullptr;
            for (std::size_t k = i + 1; k < tokens.size(); ++k)
                if ((next = part_at(k))) break;
            bool minutes = s.size() <= 2 && ((prev && prev->text[0] == 'h') || (next && next->text[0] == 's'));
            if (minutes) out += s.size() == 1 ? std::to_string(p.minute) : Pad2(p.minute);
            else if (s.size() == 1) out += std::to_string(p.month);
            else if (s.size() == 2) out += Pad2(p.month);
            else if (s.size() == 3) out += loc.month_abbrevs[static_cast<std::size_t>(p.month - 1)];
            else out += loc.month_names[static_cast<std::size_t>(p.month - 1)];
            break;
        }
        case 'y':
            // "yyy" was already split into "yy" and "y", so a longer run here is "yyyy", written
            // unpadded. With "yy", 2024 gives "24" and 2005 gives "05".
            if (s.size() == 1) out += std::to_string(DatePart("y", date));
            else if (s.size() == 2) out += Pad2(p.year % 100);
            else out += std::to_string(p.year);
            break;
        case 'h': {
            int h = p.hour;
            // On the 12-hour clock 0 becomes 12 and 13 becomes 1, while 12 stays 12.
            if (twelve_hour) h = h % 12 == 0 ? 12 : h % 12;
            out += s.size() == 1 ? std::to_string(h) : Pad2(h);
            break;
        }
        case 'n': out += s.size() == 1 ? std::to_string(p.minute) : Pad2(p.minute); break;
        case 's': out += s.size() == 1 ? std::to_string(p.second) : Pad2(p.second); break;
        case 'w':
            // 'w' is the weekday numbered from first_day_of_week; "ww" is the week of the year
            // from DatePart with the same first day.
            out += std::to_string(s.size() == 1 ? Weekday(date, first_day_of_week) : DatePart("ww", date, first_day_of_week));
            break;
        case 'q': out += std::to_string(DatePart("q", date)); break;
        case 't': out += FormatDate(date, loc.long_time, loc); break;
        // 'c' writes the value as CStr does, the short date plus the long time when there is a
        // time of day.
        case 'c': out += CStr(Variant(date), loc); break;
        }
    }
    return out;
}

}  // namespace detail

namespace {

// ---- number masks ----

Decimal DecimalOf(const Variant& v, const Locale& loc) {
    if (v.Type() == VarType::Currency) {
        // Exact: the four decimals as written, without a trip through double.
        std::string s = std::get<Currency>(v.Raw()).ToString();
        Decimal d;
        d.negative = s[0] == '-';
        if (d.negative) s.erase(0, 1);
        std::size_t dot = s.find('.');
        std::string whole = s.substr(0, dot);
        std::string frac = dot == std::string::npos ? std::string() : s.substr(dot + 1);
        std::string digits = whole + frac;
        std::size_t lead = digits.find_first_not_of('0');
        // A Currency of all zeros gives the default Decimal, which IsZero and carries no sign.
        if (lead == std::string::npos) return Decimal{};
        // The point counts whole digits after the leading zeros. For example "-12.5000" gives
        // whole "12", digits "125000" and point 2, and trimming then leaves digits "125".
        d.point = static_cast<int>(whole.size()) - static_cast<int>(lead);
        d.digits = digits.substr(lead);
        while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
        return d;
    }
    // Single keeps 7 significant digits and every other type 15, so binary noise beyond those
    // digits never reaches the mask.
    int significant = v.Type() == VarType::Single ? 7 : 15;
    return detail::ToDecimal(CDbl(v, loc), significant);
}

// Multiplies by a power of ten by moving the point only; a zero Decimal is left as it is.
void ScaleDecimal(Decimal& d, int powers_of_ten) {
    if (!d.IsZero()) d.point += powers_of_ten;
}

struct NumberSection {
    std::string mask;
};

// Splits on ';' outside quotes. A backslash pair is copied whole, so "\;" stays in its section,
// and quotes stay in the section text for ParseNumberMask. "0;;" yields three sections, and
// FormatNumberMask treats the two empty ones as absent.
std::vector<std::string> SplitSections(std::string_view mask) {
    std::vector<std::string> sections(1);
    bool quoted = false;
    for (std::size_t i = 0; i < mask.size(); ++i) {
        char c = mask[i];
        if (c == '"') quoted = !quoted;
        if (c == '\\' && i + 1 < mask.size()) {
            sections.back() += mask.substr(i, 2);
            ++i;
            continue;
        }
        if (c == ';' && !quoted) sections.emplace_back();
        else sections.back().push_back(c);
    }
    return sections;
}

struct MaskItem {
    enum Kind { Literal, Zero, Hash, Point, Exponent } kind;
    std::string text;  // literal text, or "E+"/"E-"/"e+"/"e-" for the exponent
};

struct ParsedMask {
    std::vector<MaskItem> items;
    bool group = false;
    // The number of '%' literals; each one multiplies the value by 100 before formatting.
    int percents = 0;
};

ParsedMask ParseNumberMask(std::string_view mask) {
    ParsedMask m;
    auto literal = [&](std::string_view s) {
        if (!m.items.empty() && m.items.back().kind == MaskItem::Literal) m.items.back().text += s;
        else m.items.push_back({MaskItem::Literal, std::string(s)});
    };
    // Only the first '.' is the point. Later '.'s, and any '.' or ',' after the exponent, become
    // literal text.
    bool seen_point = false, seen_exponent = false;
    for (std::size_t i = 0; i < mask.size(); ++i) {
        char c = mask[i];
        if (c == '"') {
            std::size_t close = mask.find('"', i + 1);
            if (close == std::string_view::npos) close = mask.size();
            literal(mask.substr(i + 1, close - i - 1));
            // i lands on the closing quote, and the loop's ++i steps past it.
            i = close;
        } else if (c == '\\') {
            if (i + 1 < mask.size()) literal(mask.substr(++i, 1));
        } else if (c == '0' || c == '#') {
            m.items.push_back({c == '0' ? MaskItem::Zero : MaskItem::Hash, {}});
        } else if (c == '.' && !seen_point && !seen_exponent) {
            seen_point = true;
            m.items.push_back({MaskItem::Point, {}});
        } else if (c == ',' && !seen_point && !seen_exponent) {
            m.group = true;  // a thousands separator anywhere in the whole part turns grouping on
        } else if ((c == 'E' || c == 'e') && !seen_exponent && i + 1 < mask.size() &&
                   (mask[i + 1] == '+' || mask[i + 1] == '-')) {
            // 'E' or 'e' is the exponent only when '+' or '-' follows; a bare 'E' stays literal.
            // The stored text keeps the letter's case and the sign for output.
            seen_exponent = true;
            m.items.push_back({MaskItem::Exponent, std::string(mask.substr(i, 2))});
            ++i;
        } else {
            if (c == '%') ++m.percents;
            literal(mask.substr(i, 1));
        }
    }
    return m;
}

// Inserts sep every three digits from the right, so "1234567" becomes "1,234,567". A '\0'
// separator, as in the invariant locale, turns grouping off.
std::string Group(const std::string& digits, char sep) {
    if (sep == '\0') return digits;
    std::string out;
    std::size_t n = digits.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out.push_back(sep);
        out.push_back(digits[i]);
    }
    return out;
}

// Formats |d| (already the section's value) with one section of a mask. `negative`
// asks for a leading minus sign.
std::string FormatWithSection(Decimal d, const ParsedMask& m, bool negative_sign, const Locale& loc) {
    // Each '%' scales by 100. For example, 0.125 with "0%" becomes 12.5 here and then rounds to
    // "13".
    ScaleDecimal(d, 2 * m.percents);
    // The caller decides the sign and passes it in, so the digits are formatted unsigned.
    d.negative = false;
    std::size_t point_at = m.items.size(), exp_at = m.items.size();
    int int_zeros = 0, int_total = 0, dec_zeros = 0, dec_total = 0, exp_digits = 0;
    for (std::size_t k = 0; k < m.items.size(); ++k) {
        const MaskItem& it = m.items[k];
        if (it.kind == MaskItem::Point) point_at = k;
        else if (it.kind == MaskItem::Exponent) exp_at = k;
        else if (it.kind == MaskItem::Zero || it.kind == MaskItem::Hash) {
            bool zero = it.kind == MaskItem::Zero;
            // Placeholders after the exponent give its minimum digit count. Those after the point
            // give the decimals, with dec_zeros being the ones that must show, and those before
            // give the whole part.
            if (k > exp_at) ++exp_digits;
            else if (k > point_at) { ++dec_total; dec_zeros += zero; }
            else { ++int_total; int_zeros += zero; }
        }
    }
    int exponent = 0;
    // In scientific form the digits shift so that int_places of them stand before the point, and
    // the shift becomes the exponent. For example, 1234.5 with "0.00E+00" has point 4 and
    // int_places 1, giving exponent 3 and 1.2345, which rounds to 1.23 and is written "1.23E+03".
    if (exp_at < m.items.size() && !d.IsZero()) {
        int int_places = int_total > 0 ? int_total : 1;
        exponent = d.point - int_places;
        d.point = int_places;
        detail::RoundDecimal(d, dec_total, detail::Tie::AwayFromZero);
        if (d.point > int_places) {  // 9.99 rounded up to 10.0
            ++exponent;
            d.point = int_places;
        }
    } else {
        detail::RoundDecimal(d, dec_total, detail::Tie::AwayFromZero);
    }
    std::string whole = d.IntegerDigits();
    // A lone zero whole part is dropped when no '0' placeholder asks for it, so 0.5 with "#.00"
    // gives ".50".
    if (whole == "0" && int_zeros == 0) whole.clear();
    // Pads on the left to the number of '0' placeholders: 7 with "000" gives "007".
    if (static_cast<int>(whole.size()) < int_zeros) whole.insert(0, static_cast<std::size_t>(int_zeros) - whole.size(), '0');
    // The fraction has dec_total digits and then sheds trailing zeros down to dec_zeros. So 1.5
    // with "0.0#" gives "1.5", and 1.25 gives "1.25".
    std::string frac = d.FractionDigits(dec_total);
    while (static_cast<int>(frac.size()) > dec_zeros && !frac.empty() && frac.back() == '0') frac.pop_back();

    // Placeholders of the whole part take the digits from the right; the first one
    // takes any extra digits. With grouping the digits go out as one block.
    std::vector<std::string> slots(m.items.size());
    // With grouping the whole grouped block goes into the first placeholder and the others stay
    // empty, so 1234567 with "#,##0" gives "1,234,567".
    if (m.group) {
        std::string grouped = Group(whole, loc.thousands);
        bool placed = false;
        for (std::size_t k = 0; k < point_at && k < exp_at; ++k) {
            if (m.items[k].kind == MaskItem::Zero || m.items[k].kind == MaskItem::Hash) {
                if (!placed) slots[k] = grouped;
                placed = true;
            }
        }
    } else {
        // Without grouping the slots fill from the right, one digit each, and the first
        // placeholder takes all the digits left over. For example, 12345 with "0-00" gives
        // "123-45".
        std::size_t remaining = whole.size();
        std::size_t first_placeholder = m.items.size();
        for (std::size_t k = 0; k < point_at && k < exp_at; ++k)
            if (m.items[k].kind == MaskItem::Zero || m.items[k].kind == MaskItem::Hash) {
                first_placeholder = k;
                break;
            }
        for (std::size_t k = std::min(point_at, exp_at); k-- > 0;) {
            const MaskItem& it = m.items[k];
            if (it.kind != MaskItem::Zero && it.kind != MaskItem::Hash) continue;
            if (k == first_placeholder) {
                slots[k] = whole.substr(0, remaining);
                remaining = 0;
            } else if (remaining > 0) {
                slots[k] = whole.substr(remaining - 1, 1);
                --remaining;
            }
        }
    }
    std::size_t frac_index = 0;
    std::string exp_text;
    if (exp_at < m.items.size()) {
        // Holds the exponent's absolute value, padded on the left to the count of its
        // placeholders; the Exponent item writes the sign.
        std::string digits = std::to_string(exponent < 0 ? -exponent : exponent);
        if (static_cast<int>(digits.size()) < exp_digits) digits.insert(0, static_cast<std::size_t>(exp_digits) - digits.size(), '0');
        exp_text = digits;
    }
    bool exp_written = false;
    std::string out = negative_sign ? "-" : "";
    // With no placeholder before the point (".00") the whole part still shows, just
    // before it, so that no digit is lost.
    const std::size_t int_end = std::min(point_at, exp_at);
    // Empty when any placeholder stands before the point, because the slots already hold the whole
    // part then.
    std::string unplaced = int_total == 0 ? (m.group ? Group(whole, loc.thousands) : whole) : std::string();
    for (std::size_t k = 0; k < m.items.size(); ++k) {
        const MaskItem& it = m.items[k];
        if (k == int_end) out += unplaced;
        switch (it.kind) {
        case MaskItem::Literal: out += it.text; break;
        case MaskItem::Point: out += loc.decimal; break;
        case MaskItem::Exponent: {
            // "E-" writes a sign only for a negative exponent, while "E+" always writes one. For
            // example, 12000 with "0E-0" gives "1E4".
            out += it.text[0];
            if (exponent < 0) out += '-';
            else if (it.text[1] == '+') out += '+';
            break;
        }
        case MaskItem::Zero:
        case MaskItem::Hash:
            if (k > exp_at) {
                // All exponent placeholders together write the padded exponent once, at the first
                // of them.
                if (!exp_written) out += exp_text;
                exp_written = true;
            } else if (k > point_at) {
                // Fraction placeholders take the decimals in order; once the trimmed digits run
                // out, the remaining placeholders write nothing.
                if (frac_index < frac.size()) out += frac[frac_index];
                ++frac_index;
            } else {
                out += slots[k];
            }
            break;
        }
    }
    // A mask of literals only, such as "abc", writes its text and then the digits, so 5 gives
    // "abc5".
    if (int_end >= m.items.size()) out += unplaced;
    return out;
}

// Chooses the section by the unrounded value: zero uses a non-empty third section, a negative
// value a non-empty second one, and anything else the first. The second and third sections get no
// minus sign, so their text must carry it, as in "0;(0)".
std::string FormatNumberMask(const Variant& value, std::string_view mask, const Locale& loc) {
    std::vector<std::string> sections = SplitSections(mask);
    Decimal d = DecimalOf(value, loc);
    // The section is chosen on the value as given; a value that rounds to zero in the
    // first section is still written there.
    if (d.IsZero() && sections.size() >= 3 && !sections[2].empty())
        return FormatWithSection(d, ParseNumberMask(sections[2]), false, loc);
    if (d.negative && sections.size() >= 2 && !sections[1].empty())
        return FormatWithSection(d, ParseNumberMask(sections[1]), false, loc);
    ParsedMask m = ParseNumberMask(sections[0]);
    // A negative value that rounds to zero is written without its sign.
    Decimal rounded = d;
    // For example, -0.004 with "0.00" rounds to zero and is written "0.00".
    int decimals = 0;
    bool after_point = false;
    for (const auto& it : m.items) {
        if (it.kind == MaskItem::Point) after_point = true;
        if (it.kind == MaskItem::Exponent) break;
        // Counts the placeholders after the point and before any exponent, which is the same
        // dec_total that FormatWithSection rounds to.
        if (after_point && (it.kind == MaskItem::Zero || it.kind == MaskItem::Hash)) ++decimals;
    }
    ScaleDecimal(rounded, 2 * m.percents);
    bool has_exponent = std::any_of(m.items.begin(), m.items.end(), [](const MaskItem& i) { return i.kind == MaskItem::Exponent; });
    // In scientific form rounding is relative to the leading digit, so only an exact zero counts
    // as zero and nothing is rounded here.
    if (!has_exponent) detail::RoundDecimal(rounded, decimals, detail::Tie::AwayFromZero);
    return FormatWithSection(d, m, d.negative && !rounded.IsZero(), loc);
}

// True when a '0' or '#' stands outside quotes and not right after '\', so a quoted or escaped 0
// does not make a number mask.
bool IsNumberMask(std::string_view mask) {
    bool quoted = false;
    for (std::size_t i = 0; i < mask.size(); ++i) {
        char c = mask[i];
        if (c == '"') quoted = !quoted;
        else if (quoted) continue;
        else if (c == '\\') ++i;
        else if (c == '0' || c == '#') return true;
    }
    return false;
}

// Any date letter outside quotes makes a date mask. Format tests this after IsNumberMask, so a
// mask holding both "0" and "d" is a number mask.
bool IsDateMask(std::string_view mask) {
    bool quoted = false;
    for (std::size_t i = 0; i < mask.size(); ++i) {
        char c = Lower(mask[i]);
        if (mask[i] == '"') quoted = !quoted;
        else if (quoted) continue;
        else if (c == '\\') ++i;
        else if (c == 'd' || c == 'm' || c == 'y' || c == 'h' || c == 'n' || c == 's' || c == 'w' || c == 'q' ||
                 c == 'c' || c == 't')
            return true;
    }
    return false;
}

// Text masks: '@' a character or a blank, '&' a character or nothing, '<' lower case,
// '>' upper case, '!' fills from the left. Placeholders take characters from the right.
std::string FormatTextMask(const std::string& text, std::string_view mask) {
    std::string m(mask);
    bool lower = false, upper = false, left_to_right = false;
    std::string items;
    for (char c : m) {
        if (c == '<') lower = true;
        else if (c == '>') upper = true;
        else if (c == '!') left_to_right = true;
        else items.push_back(c);
    }
    // Case is applied to the whole text before placing; when both '<' and '>' appear, '>' wins.
    std::string t = upper ? UCase(text) : lower ? LCase(text) : text;
    // Placement counts code points, so an accented letter fills one placeholder.
    std::u32string chars = ToCodePoints(t);
    std::size_t placeholders = 0;
    for (char c : items) placeholders += (c == '@' || c == '&');
    // With no placeholder the text is written, followed by the mask's other characters.
    if (placeholders == 0) return FromCodePoints(chars) + items;
    std::u32string out;
    if (!left_to_right) {
        // Extra characters go before the first placeholder.
        std::size_t extra = chars.size() > placeholders ? chars.size() - placeholders : 0;
        // Right-aligned filling: "abc" in "@@@@@" leaves two slots missing and gives "  abc",
        // while "abcdef" in "@@-@@" puts the two extra characters before the first placeholder and
        // gives "abcd-ef". A missing '&' slot writes nothing.
        std::size_t missing = chars.size() < placeholders ? placeholders - chars.size() : 0;
        std::size_t ci = 0, slot = 0;
        bool first = true;
        for (char c : items) {
            if (c == '@' || c == '&') {
                if (first) {
                    out.append(chars, 0, extra);
                    ci = extra;
                    first = false;
                }
                if (slot < missing) {
                    if (c == '@') out.push_back(U' ');
                } else {
                    out.push_back(chars[ci++]);
                }
                ++slot;
            } else {
                out.push_back(static_cast<unsigned char>(c));
            }
        }
    } else {
        // Filling from the left: "ab" in "@@@@" gives "ab  ", and characters beyond the
        // placeholders go after the whole mask, so "abcdef" in "@@-@@" gives "ab-cdef".
        std::size_t ci = 0;
        for (char c : items) {
            if (c == '@' || c == '&') {
                if (ci < chars.size()) out.push_back(chars[ci++]);
                else if (c == '@') out.push_back(U' ');
            } else {
                out.push_back(static_cast<unsigned char>(c));
            }
        }
        out.append(chars, ci < chars.size() ? ci : chars.size(), std::u32string::npos);
    }
    return FromCodePoints(out);
}

std::string NamedFormat(const Variant& value, std::string_view mask, const Locale& loc, bool& matched) {
    matched = false;
    // Every named format is a word of letters (with a space or '/'); masks with digit
    // placeholders never are.
    if (mask.size() < 5 || mask.find_first_of("0#.\"") != std::string_view::npos) return {};
    matched = true;
    bool spanish = IsSpanish(loc);
    auto boolean = [&](const char* yes, const char* no) { return CBool(value, loc) ? std::string(yes) : std::string(no); };
    if (EqualsNoCase(mask, "General Number")) return CStr(Variant(CDbl(value, loc)), loc);
    if (EqualsNoCase(mask, "Currency")) {
        // Spanish locales put the symbol after the amount and keep the minus sign; other locales
        // put it first and show negatives in parentheses through a second section.
        if (spanish) return FormatNumberMask(value, "#,##0.00 \"" + loc.currency_symbol + "\"", loc);
        return FormatNumberMask(value, "\"" + loc.currency_symbol + "\"#,##0.00;(\"" + loc.currency_symbol + "\"#,##0.00)", loc);
    }
    if (EqualsNoCase(mask, "Fixed")) return FormatNumberMask(value, "0.00", loc);
    if (EqualsNoCase(mask, "Standard")) return FormatNumberMask(value, "#,##0.00", loc);
    if (EqualsNoCase(mask, "Percent")) return FormatNumberMask(value, "0.00%", loc);
    if (EqualsNoCase(mask, "Scientific")) return FormatNumberMask(value, "0.00E+00", loc);
    if (EqualsNoCase(mask, "Yes/No")) return spanish ? boolean("Sí", "No") : boolean("Yes", "No");
    // Uses the locale's own texts, so es-ES writes "VERDADERO" or "FALSO".
    if (EqualsNoCase(mask, "True/False")) return boolean(loc.true_text.c_str(), loc.false_text.c_str());
    if (EqualsNoCase(mask, "On/Off")) return spanish ? boolean("Activado", "Desactivado") : boolean("On", "Off");
    if (EqualsNoCase(mask, "General Date")) return CStr(Variant(CDate(value, loc)), loc);
    if (EqualsNoCase(mask, "Long Date")) return detail::FormatDate(CDate(value, loc), loc.long_date, loc);
    // Medium Date and Medium Time use fixed masks rather than the locale's; '-' stays literal, and
    // ':' becomes the locale's time separator.
    if (EqualsNoCase(mask, "Medium Date")) return detail::FormatDate(CDate(value, loc), "dd-mmm-yy", loc);
    if (EqualsNoCase(mask, "Short Date")) return detail::FormatDate(CDate(value, loc), loc.short_date, loc);
    if (EqualsNoCase(mask, "Long Time")) return detail::FormatDate(CDate(value, loc), loc.long_time, loc);
    if (EqualsNoCase(mask, "Medium Time")) return detail::FormatDate(CDate(value, loc), "hh:mm AM/PM", loc);
    if (EqualsNoCase(mask, "Short Time")) return detail::FormatDate(CDate(value, loc), "hh:mm", loc);
    matched = false;
    return {};
}

}  // namespace

// Counts weeks from day 1 for 'w' and 'ww'.
std::string Format(const Variant& value, std::string_view mask, const Locale& loc) {
    return Format(value, mask, 1, loc);
}

std::string Format(const Variant& value, std::string_view mask, int first_day_of_week, const Locale& loc) {
    // 0 is accepted along with 1–7 and is passed unchanged to the date formatter.
    if (first_day_of_week < 0 || first_day_of_week > 7) Raise(err::kInvalidProcedureCall);
    // Null gives an empty string before the mask is looked at, even for named formats.
    if (value.IsNull()) return {};
    // With no mask, Empty gives "" and any other value its CStr text.
    if (mask.empty()) return value.IsEmpty() ? std::string() : CStr(value, loc);
    if (value.IsObject() || value.IsArray()) Raise(err::kTypeMismatch);
    bool named = false;
    std::string out = NamedFormat(value, mask, loc, named);
    if (named) return out;
    if (IsNumberMask(mask)) {
        if (value.IsString() && !IsNumeric(value, loc)) {
            // Text that is not a number is written as it is, as VB does.
            return value.AsString();
        }
        // Empty formats as the number 0 under number masks and, below, as the zero date under date
        // masks.
        return FormatNumberMask(value.IsEmpty() ? Variant(0) : value, mask, loc);
    }
    if (IsDateMask(mask)) {
        // Numeric text is accepted too and converted by CDate.
        if (value.IsString() && !IsDate(value, loc) && !IsNumeric(value, loc)) return value.AsString();
        return detail::FormatDate(CDate(value.IsEmpty() ? Variant(0.0) : value, loc), mask, loc, first_day_of_week);
    }
    // Tested after the date test, so a text mask holding a date letter outside quotes is formatted
    // as a date.
    if (mask.find_first_of("@&<>!") != std::string_view::npos) return FormatTextMask(CStr(value, loc), mask);
    // A mask of literals only.
    return FormatNumberMask(value.IsEmpty() ? Variant(0) : value, mask, loc);
}

// Builds a mask such as "#,##0.00" for two grouped decimals, or "0" for no decimals without
// grouping; halves round away from zero as with any number mask.
std::string FormatNumber(double value, int decimals, bool group, const Locale& loc) {
    if (decimals < 0) Raise(err::kInvalidProcedureCall);
    std::string mask = group ? "#,##0" : "0";
    if (decimals > 0) {
        mask.push_back('.');
        mask.append(static_cast<std::size_t>(decimals), '0');
    }
    return FormatNumberMask(Variant(value), mask, loc);
}

}  // namespace vb
