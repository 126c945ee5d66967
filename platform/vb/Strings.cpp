/*
 * Implements VB's string functions over UTF-8 text, counting positions and lengths in code points
 * rather than bytes. DecodeOne and AppendUtf8 do the UTF-8 work; most functions convert to a
 * u32string, work on code points and convert back. Text comparison lowercases both sides with
 * Fold, which maps each code point to exactly one code point over ASCII, Latin-1 and part of Latin
 * Extended-A, so folded and unfolded copies keep the same indexes, which Replace and Split rely
 * on. Like compiles its pattern into LikeToken items and matches them with one back-tracking star.
 * Bad arguments raise kInvalidProcedureCall, and bad patterns raise error 93.
 */
#include "platform/vb/Strings.h"

#include <algorithm>

#include "platform/vb/CodePage.h"
#include "platform/vb/VbError.h"

namespace vb {

namespace {

constexpr char32_t kReplacementChar = 0xFFFD;

// Decodes one code point at s[i]; advances i. Invalid or overlong sequences give
// U+FFFD and consume one byte, so that every byte is accounted for.
char32_t DecodeOne(std::string_view s, std::size_t& i) {
    auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    int extra;
    char32_t cp;
    if ((b0 & 0xE0) == 0xC0) { extra = 1; cp = b0 & 0x1F; }
    else if ((b0 & 0xF0) == 0xE0) { extra = 2; cp = b0 & 0x0F; }
    else if ((b0 & 0xF8) == 0xF0) { extra = 3; cp = b0 & 0x07; }
    else { ++i; return kReplacementChar; }
    // The last continuation byte must lie inside the text; a sequence cut off at the end gives
    // U+FFFD for its lead byte, and decoding goes on at the next byte.
    if (i + extra >= s.size()) { ++i; return kReplacementChar; }
    for (int k = 1; k <= extra; ++k) {
        auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80) { ++i; return kReplacementChar; }
        cp = (cp << 6) | (b & 0x3F);
    }
    static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    // The minimum for each length rejects overlong forms, such as 0xC0 0x80 for U+0000; surrogates
    // and values past U+10FFFF, which 0xF5..0xF7 leads can produce, are rejected too.
    if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) { ++i; return kReplacementChar; }
    i += extra + 1;
    return cp;
}

void AppendUtf8(std::string& out, char32_t cp) {
    // Code points that UTF-8 cannot carry are written as U+FFFD.
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacementChar;
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// Byte offset of the character with 0-based index n (s.size() when past the end).
std::size_t ByteOffset(std::string_view s, std::int64_t n) {
    std::size_t i = 0;
    // Each undecodable byte counts as one character, as in Len, so offsets agree with the lengths
    // Len reports.
    for (std::int64_t k = 0; k < n && i < s.size(); ++k) DecodeOne(s, i);
    return i;
}

void CheckNonNegative(std::int64_t n) {
    if (n < 0) Raise(err::kInvalidProcedureCall);
}

std::u32string Fold(std::u32string s) {
    for (auto& c : s) c = LowerCodePoint(c);
    return s;
}

}  // namespace

char32_t UpperCodePoint(char32_t c) {
    if (c >= 'a' && c <= 'z') return c - 32;
    if (c < 0xE0) return c;
    // Latin-1 lowercase letters sit 32 above their capitals; 0xF7, the division sign, has no case,
    // and 0xDF stays as it is because it lies below 0xE0.
    if (c <= 0xFE) return c == 0xF7 ? c : c - 32;
    if (c == 0xFF) return 0x178;
    if (c == 0x131) return 'I';  // dotless i
    // In 0x100..0x137 and 0x14A..0x177 the capitals are even and the lowercase letters odd, so
    // clearing bit 0 uppercases; in 0x139..0x148 and 0x179..0x17E the pairs start odd, so even
    // code points step down by one.
    if (c >= 0x100 && c <= 0x137) return c & ~char32_t{1};
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return (c % 2 == 0) ? c - 1 : c;
    if (c >= 0x14A && c <= 0x177) return c & ~char32_t{1};
    return c;
}

char32_t LowerCodePoint(char32_t c) {
    if (c >= 'A' && c <= 'Z') return c + 32;
    if (c < 0xC0) return c;
    if (c <= 0xDE) return c == 0xD7 ? c : c + 32;
    if (c == 0x178) return 0xFF;
    if (c == 0x130) return 'i';  // capital I with dot
    if (c >= 0x100 && c <= 0x137) return c | 1;
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return (c % 2 == 1) ? c + 1 : c;
    if (c >= 0x14A && c <= 0x177) return c | 1;
    return c;
}

std::u32string ToCodePoints(std::string_view utf8) {
    std::u32string out;
    // Each code point takes at least one byte, so the byte count bounds the result size.
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) out.push_back(DecodeOne(utf8, i));
    return out;
}

std::string FromCodePoints(std::u32string_view cps) {
    std::string out;
    out.reserve(cps.size());
    for (char32_t c : cps) AppendUtf8(out, c);
    return out;
}

bool IsValidUtf8(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
        std::size_t start = i;
        char32_t c = DecodeOne(bytes, i);
        // A real U+FFFD takes three bytes; a decoding failure takes one.
        if (c == kReplacementChar && i - start == 1) return false;
    }
    return true;
}

std::size_t Len(std::string_view s) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < s.size(); ++n) DecodeOne(s, i);
    return n;
}

std::string Left(std::string_view s, std::int64_t length) {
    CheckNonNegative(length);
    // ByteOffset stops at the end, so a length beyond the text returns all of it.
    return std::string(s.substr(0, ByteOffset(s, length)));
}

std::string Right(std::string_view s, std::int64_t length) {
    CheckNonNegative(length);
    auto total = static_cast<std::int64_t>(Len(s));
    if (length >= total) return std::string(s);
    // Right("añob", 2) has total 4 and skips 2 characters, giving "ob"; byte offsets step over the
    // two-byte ñ.
    return std::string(s.substr(ByteOffset(s, total - length)));
}

std::string Mid(std::string_view s, std::int64_t start) {
    if (start < 1) Raise(err::kInvalidProcedureCall);
    // A start past the end gives an empty string rather than an error.
    return std::string(s.substr(ByteOffset(s, start - 1)));
}

std::string Mid(std::string_view s, std::int64_t start, std::int64_t length) {
    if (start < 1) Raise(err::kInvalidProcedureCall);
    CheckNonNegative(length);
    std::size_t from = ByteOffset(s, start - 1);
    std::string_view rest = s.substr(from);
    return std::string(rest.substr(0, ByteOffset(rest, length)));
}

std::int64_t InStr(std::string_view s, std::string_view find, CompareMethod cmp) { return InStr(1, s, find, cmp); }

std::int64_t InStr(std::int64_t start, std::string_view s, std::string_view find, CompareMethod cmp) {
    if (start < 1) Raise(err::kInvalidProcedureCall);
    std::u32string hay = ToCodePoints(s);
    // A start past the end finds nothing, except that an empty find in an empty text returns 1;
    // otherwise an empty find returns start, so InStr(3, "abcd", "") is 3.
    if (start > static_cast<std::int64_t>(hay.size())) return find.empty() && start == 1 ? 1 : 0;
    if (find.empty()) return start;
    std::u32string needle = ToCodePoints(find);
    if (cmp == CompareMethod::Text) {
        hay = Fold(std::move(hay));
        needle = Fold(std::move(needle));
    }
    // The 0-based code point index plus one is VB's 1-based character position.
    std::size_t pos = hay.find(needle, static_cast<std::size_t>(start - 1));
    return pos == std::u32string::npos ? 0 : static_cast<std::int64_t>(pos) + 1;
}

std::int64_t InStrRev(std::string_view s, std::string_view find, std::int64_t start, CompareMethod cmp) {
    if (start == 0 || start < -1) Raise(err::kInvalidProcedureCall);
    std::u32string hay = ToCodePoints(s);
    auto len = static_cast<std::int64_t>(hay.size());
    if (start == -1) start = len;
    if (start > len) return 0;
    if (find.empty()) return start;
    std::u32string needle = ToCodePoints(find);
    if (cmp == CompareMethod::Text) {
        hay = Fold(std::move(hay));
        needle = Fold(std::move(needle));
    }
    // The match must end at or before position start.
    auto last_begin = start - static_cast<std::int64_t>(needle.size());
    if (last_begin < 0) return 0;
    // rfind begins no later than last_begin: InStrRev("abcabc", "bc", 4) has last_begin 2 and
    // finds index 1, returning 2; the match at 5 would end past position 4.
    std::size_t pos = hay.rfind(needle, static_cast<std::size_t>(last_begin));
    return pos == std::u32string::npos ? 0 : static_cast<std::int64_t>(pos) + 1;
}

std::string Replace(std::string_view s, std::string_view find, std::string_view with, std::int64_t start,
                    std::int64_t count, CompareMethod cmp) {
    if (start < 1 || count < -1) Raise(err::kInvalidProcedureCall);
    std::u32string hay = ToCodePoints(s);
    if (start > static_cast<std::int64_t>(hay.size())) return {};
    // The result begins at start: the characters before it are dropped rather than kept unchanged.
    hay.erase(0, static_cast<std::size_t>(start - 1));
    if (find.empty() || count == 0) return FromCodePoints(hay);
    std::u32string needle = ToCodePoints(find);
    // Matches are found in the folded copy, but text is copied from hay; since folding keeps the
    // indexes, unmatched text keeps its original case.
    std::u32string folded_hay = cmp == CompareMethod::Text ? Fold(hay) : hay;
    if (cmp == CompareMethod::Text) needle = Fold(std::move(needle));
    std::u32string repl = ToCodePoints(with);
    std::u32string out;
    std::size_t pos = 0;
    std::int64_t done = 0;
    while (count == -1 || done < count) {
        std::size_t hit = folded_hay.find(needle, pos);
        if (hit == std::u32string::npos) break;
        out.append(hay, pos, hit - pos);
        out += repl;
        // Scanning resumes after the match, so matches never overlap: Replace("aaaa", "aa", "b")
        // gives "bb".
        pos = hit + needle.size();
        ++done;
    }
    out.append(hay, pos, std::u32string::npos);
    return FromCodePoints(out);
}

std::vector<std::string> Split(std::string_view s, std::string_view delimiter, std::int64_t limit, CompareMethod cmp) {
    if (limit < -1) Raise(err::kInvalidProcedureCall);
    std::vector<std::string> parts;
    // An empty text gives an empty vector, not one empty part; an empty delimiter or a limit of 1
    // gives the whole text as one part.
    if (s.empty() || limit == 0) return parts;
    if (delimiter.empty() || limit == 1) {
        parts.emplace_back(s);
        return parts;
    }
    std::u32string hay = ToCodePoints(s);
    std::u32string needle = ToCodePoints(delimiter);
    std::u32string folded_hay = cmp == CompareMethod::Text ? Fold(hay) : hay;
    if (cmp == CompareMethod::Text) needle = Fold(std::move(needle));
    std::size_t pos = 0;
    // With a limit of n the loop stops at n - 1 parts, and the rest, delimiters included, becomes
    // the last part: Split("a,b,c", ",", 2) is {"a", "b,c"}. A trailing delimiter leaves an empty
    // last part.
    while (limit == -1 || static_cast<std::int64_t>(parts.size()) < limit - 1) {
        std::size_t hit = folded_hay.find(needle, pos);
        if (hit == std::u32string::npos) break;
        parts.push_back(FromCodePoints(std::u32string_view(hay).substr(pos, hit - pos)));
        pos = hit + needle.size();
    }
    parts.push_back(FromCodePoints(std::u32string_view(hay).substr(pos)));
    return parts;
}

std::string Join(const std::vector<std::string>& parts, std::string_view delimiter) {
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i) out += delimiter;
        out += parts[i];
    }
    return out;
}

std::string LTrim(std::string_view s) {
    // Only the space character is trimmed; tabs and other blanks stay.
    std::size_t i = s.find_first_not_of(' ');
    return i == std::string_view::npos ? std::string() : std::string(s.substr(i));
}

std::string RTrim(std::string_view s) {
    std::size_t i = s.find_last_not_of(' ');
    return i == std::string_view::npos ? std::string() : std::string(s.substr(0, i + 1));
}

std::string Trim(std::string_view s) { return LTrim(RTrim(s)); }

namespace {

// One pass over the text; bytes that are not UTF-8 are kept as they are.
std::string MapCase(std::string_view s, char32_t (*map)(char32_t)) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        auto b = static_cast<unsigned char>(s[i]);
        if (b < 0x80) {
            out.push_back(static_cast<char>(map(b)));
            ++i;
            continue;
        }
        std::size_t start = i;
        char32_t c = DecodeOne(s, i);
        // A byte that does not decode is copied as it is instead of becoming U+FFFD, so invalid
        // input passes through unchanged; a genuine three-byte U+FFFD still goes through map.
        if (c == kReplacementChar && i - start == 1) out.push_back(s[start]);
        else AppendUtf8(out, map(c));
    }
    return out;
}

}  // namespace

std::string UCase(std::string_view s) { return MapCase(s, UpperCodePoint); }
std::string LCase(std::string_view s) { return MapCase(s, LowerCodePoint); }

int StrComp(std::string_view a, std::string_view b, CompareMethod cmp) {
    if (cmp == CompareMethod::Binary) {
        int r = a.compare(b);  // UTF-8 byte order is code point order
        return r < 0 ? -1 : (r > 0 ? 1 : 0);
    }
    // Text compare orders by folded code point, so "a" and "A" compare equal.
    std::u32string fa = Fold(ToCodePoints(a)), fb = Fold(ToCodePoints(b));
    int r = fa.compare(fb);
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

std::string Space(std::int64_t n) {
    CheckNonNegative(n);
    return std::string(static_cast<std::size_t>(n), ' ');
}

std::string String(std::int64_t n, std::string_view ch) {
    CheckNonNegative(n);
    if (ch.empty()) Raise(err::kInvalidProcedureCall);
    // Only the first character of ch is repeated, whatever its byte length.
    std::string one = Left(ch, 1);
    std::string out;
    out.reserve(one.size() * static_cast<std::size_t>(n));
    for (std::int64_t i = 0; i < n; ++i) out += one;
    return out;
}

std::string StrReverse(std::string_view s) {
    // Reversal is by code point; bytes that do not decode become U+FFFD.
    std::u32string cps = ToCodePoints(s);
    std::reverse(cps.begin(), cps.end());
    return FromCodePoints(cps);
}

int Asc(std::string_view s) {
    if (s.empty()) Raise(err::kInvalidProcedureCall);
    std::size_t i = 0;
    char32_t c = DecodeOne(s, i);
    // A negative result from Cp1252FromCodePoint becomes '?'.
    int code = Cp1252FromCodePoint(c);
    return code < 0 ? '?' : code;
}

std::string Chr(int code) {
    if (code < 0 || code > 255) Raise(err::kInvalidProcedureCall);
    std::string out;
    AppendUtf8(out, Cp1252ToCodePoint(static_cast<unsigned char>(code)));
    return out;
}

int AscW(std::string_view s) {
    if (s.empty()) Raise(err::kInvalidProcedureCall);
    std::size_t i = 0;
    // An undecodable first byte gives 0xFFFD (65533) rather than an error.
    return static_cast<int>(DecodeOne(s, i));
}

std::string ChrW(int code_point) {
    if (code_point < 0 || code_point > 0x10FFFF || (code_point >= 0xD800 && code_point <= 0xDFFF))
        Raise(err::kInvalidProcedureCall);
    std::string out;
    AppendUtf8(out, static_cast<char32_t>(code_point));
    return out;
}

// ---- Like ----

namespace {

// One pattern element: Literal uses ch, Set uses ranges and negated, and Any, Digit and Star carry
// no data. Matches never accepts anything for Star; Like handles stars itself.
struct LikeToken {
    enum Kind { Star, Any, Digit, Literal, Set } kind = Literal;
    char32_t ch = 0;
    bool negated = false;
    std::vector<std::pair<char32_t, char32_t>> ranges;

    static LikeToken Of(Kind k, char32_t c = 0) {
        LikeToken t;
        t.kind = k;
        t.ch = c;
        return t;
    }

    bool Matches(char32_t c) const {
        switch (kind) {
        case Any: return true;
        case Digit: return c >= '0' && c <= '9';
        case Literal: return c == ch;
        case Set: {
            bool in = std::any_of(ranges.begin(), ranges.end(),
                                  [c](const auto& r) { return c >= r.first && c <= r.second; });
            return in != negated;
        }
        case Star: break;
        }
        return false;
    }
};

std::vector<LikeToken> CompileLike(const std::u32string& p) {
    std::vector<LikeToken> tokens;
    for (std::size_t i = 0; i < p.size(); ++i) {
        char32_t c = p[i];
        if (c == '*') {
            // Consecutive stars collapse into one, which does not change what matches.
            if (tokens.empty() || tokens.back().kind != LikeToken::Star) tokens.push_back(LikeToken::Of(LikeToken::Star));
        } else if (c == '?') {
            tokens.push_back(LikeToken::Of(LikeToken::Any));
        } else if (c == '#') {
            tokens.push_back(LikeToken::Of(LikeToken::Digit));
        } else if (c == '[') {
            // Inside brackets, '*', '?' and '#' have no special meaning: every character up to the
            // first ']' is a set member or a range end.
            std::size_t close = p.find(U']', i + 1);
            if (close == std::u32string::npos) Raise(93, "Invalid pattern string");
            std::u32string body = p.substr(i + 1, close - i - 1);
            i = close;
            if (body.empty()) continue;  // "[]" matches the empty string
            LikeToken t = LikeToken::Of(LikeToken::Set);
            std::size_t k = 0;
            if (body[0] == '!') {
                t.negated = true;
                k = 1;
                if (body.size() == 1) {  // "[!]" is a literal '!'
                    tokens.push_back(LikeToken::Of(LikeToken::Literal, U'!'));
                    continue;
                }
            }
            for (; k < body.size(); ++k) {
                // A '-' forms a range only between two characters, so a leading or trailing '-' is
                // a member: "[a-c-]" holds a..c and '-'.
                if (k + 2 < body.size() && body[k + 1] == '-') {
                    char32_t lo = body[k], hi = body[k + 2];
                    if (lo > hi) Raise(93, "Invalid pattern string");
                    t.ranges.push_back({lo, hi});
                    k += 2;
                } else {
                    t.ranges.push_back({body[k], body[k]});
                }
            }
            tokens.push_back(std::move(t));
        } else {
            tokens.push_back(LikeToken::Of(LikeToken::Literal, c));
        }
    }
    return tokens;
}

}  // namespace

bool Like(std::string_view text, std::string_view pattern, CompareMethod cmp) {
    std::u32string t = ToCodePoints(text), p = ToCodePoints(pattern);
    // Folding comes before compiling, so set ranges are folded too: "[A-Z]" becomes "[a-z]" and
    // matches letters of either case.
    if (cmp == CompareMethod::Text) {
        t = Fold(std::move(t));
        p = Fold(std::move(p));
    }
    const std::vector<LikeToken> tokens = CompileLike(p);
    // Every token but '*' takes exactly one character, so the greedy match with
    // back-tracking to the last star is complete.
    std::size_t ti = 0, pi = 0;
    std::size_t star = std::string::npos, star_t = 0;
    while (ti < t.size()) {
        // A star is first tried as matching nothing, and star_t remembers where the text stood.
        // Example: "abxc" against "a*c" fails at 'b' and again at 'x', each time letting the star
        // take one more character, and then matches 'c'.
        if (pi < tokens.size() && tokens[pi].kind == LikeToken::Star) {
            star = pi++;
            star_t = ti;
        } else if (pi < tokens.size() && tokens[pi].Matches(t[ti])) {
            ++pi;
            ++ti;
        } else if (star != std::string::npos) {
            pi = star + 1;
            ti = ++star_t;
        } else {
            return false;
        }
    }
    while (pi < tokens.size() && tokens[pi].kind == LikeToken::Star) ++pi;
    // Trailing stars match the empty rest, so an empty pattern matches only empty text and "*"
    // matches anything.
    return pi == tokens.size();
}

}  // namespace vb
