/*
 * Checks the text functions over UTF-8 strings, where positions and lengths count characters
 * rather than bytes. The tests cover slicing, searching, replacing, splitting, trimming, case
 * mapping, single-byte and Unicode character codes, UTF-8 validation and Like patterns. Most
 * functions run with both the default binary comparison and CompareMethod::Text, which ignores
 * case, accented capitals included. Bad arguments are checked through ErrorOf for the raised error
 * number.
 */
#include "platform/vb/Strings.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/vb/VbError.h"
#include "tests/platform/vb/ErrorNumber.h"

using namespace vb;
using vbtest::ErrorOf;

namespace {

TEST(StringsTest, PositionsCountCharactersFromOne) {
    // "ñ" takes two bytes, yet Mid("año", 2, 1) returns it whole. A start past the end gives an
    // empty string, and a length past the end is cut at the end.
    const std::pair<std::string, std::string> cases[] = {
        {Mid("año", 2, 1), "ñ"},
        {Mid("camión", 4), "ión"},
        {Mid("abc", 5), ""},
        {Mid("abc", 2, 10), "bc"},
        {Left("€uro", 1), "€"},
        {Left("ab", 5), "ab"},
        {Right("pingüino", 4), "üino"},
        {Right("ab", 0), ""},
        {Right("ab", 9), "ab"},
    };
    for (const auto& [got, expected] : cases) EXPECT_EQ(got, expected);
    // "año€" is seven bytes but four characters.
    EXPECT_EQ(Len("año€"), 4u);
    EXPECT_EQ(Len(""), 0u);
    // Positions start at 1, so a start of 0 raises, and so does a negative length.
    EXPECT_EQ(ErrorOf([] { Mid("abc", 0); }), err::kInvalidProcedureCall);
    EXPECT_EQ(ErrorOf([] { Left("abc", -1); }), err::kInvalidProcedureCall);
}

TEST(StringsTest, Searching) {
    struct Case {
        std::int64_t got, expected;
    };
    // An empty search string matches at the start position, and a start past the end gives 0. A
    // binary search for ñandú in ÑANDÚ fails, while text compare finds it at 1. InStrRev's start
    // is the last position a match may end on: "bc" ends at 3, so start 3 finds it at 2 and start
    // 2 does not.
    const Case cases[] = {
        {InStr("año nuevo", "nuevo"), 5},
        {InStr(6, "abcabc", "c"), 6},
        {InStr(4, "abcabc", "a"), 4},
        {InStr("abc", ""), 1},
        {InStr(3, "abc", ""), 3},
        {InStr(9, "abc", "a"), 0},
        {InStr("ÑANDÚ", "ñandú", CompareMethod::Text), 1},
        {InStr("ÑANDÚ", "ñandú"), 0},
        {InStrRev("a,b,c", ","), 4},
        {InStrRev("a,b,c", ",", 3), 2},
        {InStrRev("a,b,c", ",", 1), 0},
        {InStrRev("abc", "bc", 3), 2},
        {InStrRev("abc", "bc", 2), 0},
        {InStrRev("abc", "", 2), 2},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.expected);
    EXPECT_EQ(ErrorOf([] { InStr(0, "a", "a"); }), err::kInvalidProcedureCall);
}

TEST(StringsTest, ReplaceSplitJoin) {
    EXPECT_EQ(Replace("a-b-c", "-", "+"), "a+b+c");
    EXPECT_EQ(Replace("a-b-c", "-", "", 1, 1), "ab-c");
    // Replace returns only the part from start on.
    EXPECT_EQ(Replace("a-b-c", "-", "+", 3), "b+c");  // what is before start is dropped
    EXPECT_EQ(Replace("Año AÑO año", "año", "X", 1, -1, CompareMethod::Text), "X X X");
    // Inserted text is not searched again, so each of the three "a" becomes "aa" only once.
    EXPECT_EQ(Replace("aaa", "a", "aa"), "aaaaaa");
    // An empty search string leaves the text unchanged.
    EXPECT_EQ(Replace("abc", "", "x"), "abc");

    // An empty string splits into no items at all, not into one empty item.
    EXPECT_TRUE(Split("", ",").empty());
    EXPECT_EQ(Split("a,,b", ","), (std::vector<std::string>{"a", "", "b"}));
    // A limit of 2 leaves the rest of the text, delimiters included, in the last item.
    EXPECT_EQ(Split("a,b,c", ",", 2), (std::vector<std::string>{"a", "b,c"}));
    // A trailing delimiter gives a trailing empty item, and a multi-character delimiter counts as
    // one.
    EXPECT_EQ(Split("a¬¬b¬¬", "¬¬"), (std::vector<std::string>{"a", "b", ""}));
    EXPECT_EQ(Split("aXbxc", "x", -1, CompareMethod::Text), (std::vector<std::string>{"a", "b", "c"}));
    // An empty delimiter returns the whole string as one item.
    EXPECT_EQ(Split("abc", ""), (std::vector<std::string>{"abc"}));
    EXPECT_EQ(Join(Split("1;2;3", ";"), "|"), "1|2|3");
    EXPECT_EQ(Join({}, ","), "");
}

TEST(StringsTest, TrimCaseAndCompare) {
    EXPECT_EQ(Trim("  a b \t "), "a b \t");  // only spaces
    EXPECT_EQ(LTrim("  x "), "x ");
    EXPECT_EQ(RTrim("  x "), "  x");
    EXPECT_EQ(Trim("   "), "");
    // Case mapping covers Latin accented letters beyond Spanish, including œ and ÿ.
    EXPECT_EQ(UCase("camión ñandú pingüino çà œ ÿ"), "CAMIÓN ÑANDÚ PINGÜINO ÇÀ Œ Ÿ");
    EXPECT_EQ(LCase("CAMIÓN ÑANDÚ PINGÜINO ÇÀ Œ Ÿ"), "camión ñandú pingüino çà œ ÿ");
    EXPECT_EQ(UCase("ß×÷µ"), "ß×÷µ");  // no single upper-case letter: kept
    // Dotless ı upper-cases to plain I, and dotted İ lower-cases to plain i.
    EXPECT_EQ(UCase("ıi"), "II");
    EXPECT_EQ(LCase("İI"), "ii");
    EXPECT_EQ(UCase(std::string("a\xFF" "b")), std::string("A\xFF" "B"));  // stray bytes kept
    EXPECT_EQ(StrComp("a", "b"), -1);
    // Binary comparison orders by code, so capital B sorts before a; text comparison ignores case
    // and gives 1.
    EXPECT_EQ(StrComp("B", "a"), -1);
    EXPECT_EQ(StrComp("B", "a", CompareMethod::Text), 1);
    EXPECT_EQ(StrComp("Ñu", "ñU", CompareMethod::Text), 0);
    EXPECT_EQ(StrComp("", ""), 0);
}

TEST(StringsTest, BuildersAndCodes) {
    EXPECT_EQ(Space(3), "   ");
    EXPECT_EQ(String(3, "ñx"), "ñññ");
    EXPECT_EQ(StrReverse("año"), "oña");
    // Asc takes the first character and maps it to a single-byte code, so € gives 128 rather than
    // its Unicode value, which AscW returns. Every code from 0 to 255 round-trips through Chr and
    // Asc.
    const std::pair<const char*, int> codes[] = {{"€", 128}, {"ñ", 241}, {"A", 65}, {"Ñandú", 209}, {"…", 133}, {"Ω", 63}};
    for (auto [text, code] : codes) EXPECT_EQ(Asc(text), code) << text;
    for (int code = 0; code < 256; ++code) EXPECT_EQ(Asc(Chr(code)), code) << code;
    EXPECT_EQ(Chr(241), "ñ");
    EXPECT_EQ(Chr(128), "€");
    EXPECT_EQ(AscW("€"), 0x20AC);
    EXPECT_EQ(ChrW(0x20AC), "€");
    EXPECT_EQ(ErrorOf([] { Asc(""); }), err::kInvalidProcedureCall);
    EXPECT_EQ(ErrorOf([] { Chr(256); }), err::kInvalidProcedureCall);
    // A lone surrogate value is not a character, so ChrW raises; Chr refuses codes above 255, and
    // Asc refuses an empty string.
    EXPECT_EQ(ErrorOf([] { ChrW(0xD800); }), err::kInvalidProcedureCall);
}

TEST(StringsTest, Utf8Handling) {
    EXPECT_TRUE(IsValidUtf8("año €"));
    EXPECT_TRUE(IsValidUtf8("\xEF\xBF\xBD"));
    // Each of these byte strings must be rejected as UTF-8.
    const char* invalid[] = {"\xC3", "a\xFF", "\xC0\xAF", "\xED\xA0\x80", "\xE2\x82"};
    for (const char* s : invalid) EXPECT_FALSE(IsValidUtf8(s)) << s;
    // Decoding does not fail on a bad byte: the byte becomes U+FFFD and the rest is kept.
    EXPECT_EQ(ToCodePoints("a\xFFz"), (std::u32string{U'a', 0xFFFD, U'z'}));
    // A character outside the Basic Multilingual Plane survives the round trip.
    EXPECT_EQ(FromCodePoints(ToCodePoints("ñ€𝄞")), "ñ€𝄞");
}

TEST(StringsTest, LikePatterns) {
    struct Case {
        const char* text;
        const char* pattern;
        bool binary, text_compare;
    };
    // The two flags are the expected results under binary and text comparison. "#" matches one
    // digit and "?" exactly one character, even a two-byte one. Brackets take ranges and "!" for
    // negation; a leading hyphen or a "*" inside brackets is literal, and empty brackets consume
    // nothing. Under text compare x falls within A-Z, so the negated class fails.
    const Case cases[] = {
        {"abc", "a*", true, true},
        {"abc", "A*", false, true},
        {"abc", "*c", true, true},
        {"abc", "a?c", true, true},
        {"ac", "a?c", false, false},
        {"a1c", "a#c", true, true},
        {"abc", "a#c", false, false},
        {"aXc", "a[A-Z]c", true, true},
        {"axc", "a[A-Z]c", false, true},
        {"axc", "a[!A-Z]c", true, false},
        {"a-c", "a[-x]c", true, true},
        {"a*c", "a[*]c", true, true},
        {"abc", "a[*]c", false, false},
        {"ñandú", "?and[úu]", true, true},
        {"", "*", true, true},
        {"", "?", false, false},
        {"mississippi", "*sip*", true, true},
        {"mississippi", "m*s*s*i", true, true},
        {"mississippi", "m*x*", false, false},
        {"12345678", "########", true, true},
        {"1234567", "########", false, false},
        {"a!", "a!", true, true},
        {"ab", "a[]b", true, true},
        {"PLU0012", "PLU####", true, true},
        {"plu0012", "PLU*", false, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Like(c.text, c.pattern), c.binary) << c.text << " Like " << c.pattern;
        EXPECT_EQ(Like(c.text, c.pattern, CompareMethod::Text), c.text_compare) << c.text << " Like " << c.pattern;
    }
    // An unclosed bracket or a descending range raises error 93.
    EXPECT_EQ(ErrorOf([] { Like("a", "[a"); }), 93);
    EXPECT_EQ(ErrorOf([] { Like("a", "[z-a]"); }), 93);
}

}  // namespace
