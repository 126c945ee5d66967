/*
 * Tests the VB-style conversion, arithmetic, comparison and rounding helpers, mostly as tables of
 * input and expected result. kEs and kUs are passed explicitly, so the outcomes do not depend on
 * the current locale. ErrorOf runs a callable and reports the VbError number it raises, which is
 * compared with err:: constants. The date test pins the clock with SetClockForTests and resets it
 * at the end. The last test changes the program's current locale and leaves it set to
 * SpanishSpain.
 */
#include "platform/vb/Convert.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>

#include "platform/vb/VbError.h"
#include "tests/platform/vb/ErrorNumber.h"

using namespace vb;
using vbtest::ErrorOf;

namespace {

const Locale kEs = Locale::SpanishSpain();
const Locale kUs = Locale::EnglishUS();

TEST(ConvertTest, CStrWritesTheLocaleForms) {
    // Doubles print in their shortest decimal form, so 0.1+0.2 gives "0,3", and 1e16 switches to
    // exponent form with a sign and at least two exponent digits. Currency raw 125000 is 12.5, so
    // one raw unit is 1/10000. For OleDate serials, 45651 is 25/12/2024, a .5 fraction adds noon,
    // and day 0 prints only the time. For -1.25, day -1 is 29/12/1899 and the .25 still counts
    // forward as 6:00.
    const std::pair<Variant, const char*> cases[] = {
        {Variant(1.5), "1,5"},
        {Variant(-0.0001), "-0,0001"},
        {Variant(0.1 + 0.2), "0,3"},
        {Variant(1234567.25), "1234567,25"},
        {Variant(1e16), "1E+16"},
        {Variant(1.5e-7), "1,5E-07"},
        {Variant(123456789012345.0), "123456789012345"},
        {Variant(2.5f), "2,5"},
        {Variant(true), "VERDADERO"},
        {Variant(false), "FALSO"},
        {Variant(Currency::FromRaw(125000)), "12,5"},
        {Variant(std::int16_t{-7}), "-7"},
        {Variant(), ""},
        {Variant(OleDate(45651.0)), "25/12/2024"},
        {Variant(OleDate(45651.5)), "25/12/2024 12:00:00"},
        {Variant(OleDate(0.25)), "6:00:00"},
        {Variant(OleDate(-1.25)), "29/12/1899 6:00:00"},
    };
    for (const auto& [v, text] : cases) EXPECT_EQ(CStr(v, kEs), text) << text;
    EXPECT_EQ(CStr(Variant(1.5), kUs), "1.5");
    EXPECT_EQ(CStr(Variant(true), kUs), "True");
    // Empty converts to "", but Null cannot be converted to text and raises an error.
    EXPECT_EQ(ErrorOf([] { CStr(Variant(Null)); }), err::kInvalidUseOfNull);
}

TEST(ConvertTest, IntegerConversionsRoundHalvesToEven) {
    // Only exact ties go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. Values just off a
    // tie, such as 2.4999 and 2.5001, round normally.
    const std::pair<double, std::int32_t> ties[] = {
        {0.5, 0}, {1.5, 2}, {2.5, 2}, {3.5, 4}, {-0.5, 0}, {-1.5, -2}, {-2.5, -2}, {-3.5, -4}, {2.4999, 2}, {2.5001, 3},
    };
    for (auto [value, expected] : ties) {
        EXPECT_EQ(CLng(Variant(value)), expected) << value;
        EXPECT_EQ(CInt(Variant(value)), expected) << value;
        EXPECT_EQ(Round(value), expected) << value;
    }
    // Text and Currency round on their decimal value.
    EXPECT_EQ(CLng(Variant("2,5"), kEs), 2);
    EXPECT_EQ(CLng(Variant("2,50001"), kEs), 3);  // not cut to four decimals first
    EXPECT_EQ(CInt(Variant("-3,5"), kEs), -4);
    // Currency rounds on its exact value: raw 35000 is 3.5, which becomes 4, and raw -25000 is
    // -2.5, which becomes -2. True converts to -1 and Empty to 0.
    EXPECT_EQ(CLng(Variant(Currency::FromRaw(35000))), 4);
    EXPECT_EQ(CLng(Variant(Currency::FromRaw(-25000))), -2);
    EXPECT_EQ(CLng(Variant(true)), -1);
    EXPECT_EQ(CLng(Variant()), 0);
}

TEST(ConvertTest, RangesAndBadInputRaiseVbErrors) {
    struct Case {
        const char* what;
        std::function<void()> f;
        int number;
    };
    const Case cases[] = {
        {"CInt 32767.5", [] { CInt(Variant(32767.5)); }, err::kOverflow},
        {"CInt -32768.6", [] { CInt(Variant(-32768.6)); }, err::kOverflow},
        {"CLng 2^31", [] { CLng(Variant(2147483648.0)); }, err::kOverflow},
        {"CByte -1", [] { CByte(Variant(-1)); }, err::kOverflow},
        {"CLng text", [] { CLng(Variant("12abc")); }, err::kTypeMismatch},
        {"CDbl empty text", [] { CDbl(Variant("")); }, err::kTypeMismatch},
        {"CLng Null", [] { CLng(Variant(Null)); }, err::kInvalidUseOfNull},
        {"CDbl Nothing", [] { CDbl(Variant::Nothing()); }, err::kTypeMismatch},
        {"CBool text", [] { CBool(Variant("quizá")); }, err::kTypeMismatch},
        {"CDate text", [] { CDate(Variant("31/02/2024")); }, err::kTypeMismatch},
        {"CCur huge", [] { CCur(Variant(1e300)); }, err::kOverflow},
        {"Integer sum", [] { Add(Variant(std::int16_t{32767}), Variant(std::int16_t{1})); }, err::kOverflow},
        {"Long product", [] { Multiply(Variant(100000), Variant(100000)); }, err::kOverflow},
        {"divide by zero", [] { Divide(Variant(1), Variant(0)); }, err::kDivisionByZero},
        {"zero by zero", [] { Divide(Variant(0), Variant(0)); }, err::kOverflow},
        {"int divide by zero", [] { IntDivide(Variant(1), Variant(0)); }, err::kDivisionByZero},
        {"mod by zero", [] { Mod(Variant(1), Variant(0.4)); }, err::kDivisionByZero},
    };
    for (const auto& c : cases) EXPECT_EQ(ErrorOf(c.f), c.number) << c.what;
    EXPECT_EQ(CInt(Variant(-32768.4)), -32768);
}

TEST(ConvertTest, TextToNumberFollowsTheLocale) {
    const std::pair<const char*, double> es[] = {
        {"1.234,5", 1234.5}, {" 12 ", 12}, {"-3,25", -3.25}, {"3,25-", -3.25}, {"(4)", -4},
        {"12,5 €", 12.5},     {"1,5E3", 1500}, {"&HFF", 255}, {"&HFFFF", -1}, {"1.5", 15},
    };
    for (auto [text, value] : es) EXPECT_DOUBLE_EQ(CDbl(Variant(text), kEs), value) << text;
    EXPECT_DOUBLE_EQ(CDbl(Variant("1,234.5"), kUs), 1234.5);
    // Currency rounds halves to even at the fourth decimal: 0.00005 becomes raw 0, and 0.00015
    // becomes raw 2.
    EXPECT_EQ(CCur(Variant("0,00005"), kEs).Raw(), 0);
    EXPECT_EQ(CCur(Variant("0,00015"), kEs).Raw(), 2);
    EXPECT_EQ(CCur(Variant("19,99"), kEs).Raw(), 199900);

    const std::pair<const char*, bool> numeric[] = {
        {"1,5", true}, {"1.234,56", true}, {"", false}, {"abc", false}, {"1,2,3", false}, {"--1", false},
        {"&H1F", true}, {"12e", false}, {".", false}, {",5", true},
    };
    for (auto [text, expected] : numeric) EXPECT_EQ(IsNumeric(Variant(text), kEs), expected) << text;
    // Empty counts as numeric, while Null and a Date do not.
    EXPECT_TRUE(IsNumeric(Variant()));
    EXPECT_FALSE(IsNumeric(Variant(Null)));
    EXPECT_FALSE(IsNumeric(Variant(OleDate(1.0))));
}

TEST(ConvertTest, ValIsLocaleFreeAndNeverFails) {
    // Val uses only '.' as the decimal point, so "1,5" gives 1. It skips spaces inside the digits,
    // so "1 2 3" gives 123, and it stops at the first character it cannot use. Overflow gives
    // HUGE_VAL rather than an error. An incomplete tail such as "1e" or a bare "&H" just ends the
    // number.
    const std::pair<const char*, double> cases[] = {
        {"1,5", 1},       {"  12abc", 12}, {"&HFF", 255}, {"&O17", 15}, {"1.5", 1.5},  {"-2.5e2x", -250},
        {"1 2 3", 123},   {"", 0},         {"abc", 0},     {"&H", 0},    {"1e999", HUGE_VAL}, {"1e-999", 0},
        {"+.5", 0.5},     {"1e", 1},       {"&HFFFF", -1}, {"&HFFFFFFFF", -1},
    };
    for (auto [text, value] : cases) EXPECT_EQ(Val(text), value) << text;
    EXPECT_EQ(Val(Variant(1.5)), 1.5);  // a number is not cut at the locale's comma
    EXPECT_EQ(Val(Variant(Null)), 0.0);
}

TEST(ConvertTest, BooleansRoundTripThroughText) {
    EXPECT_TRUE(CBool(Variant(CStr(Variant(true), kEs)), kEs));
    EXPECT_FALSE(CBool(Variant(CStr(Variant(false), kEs)), kEs));
    // Text is accepted as English True/False or the locale's own words in any case, or as a number
    // that is true when nonzero, so "0,5" is true.
    const std::pair<const char*, bool> cases[] = {
        {"True", true}, {"false", false}, {"verdadero", true}, {"0", false}, {"-1", true}, {"0,5", true},
    };
    for (auto [text, value] : cases) EXPECT_EQ(CBool(Variant(text), kEs), value) << text;
    EXPECT_TRUE(CBool(Variant(0.1)));
    EXPECT_EQ(CStr(Variant(CBool(Variant(3)))), "VERDADERO");
}

TEST(ConvertTest, DatesFromText) {
    // The clock is pinned to 15/06/2024, so "25/12" takes 2024 as its year. Two-digit years split
    // between centuries: 24 becomes 2024 and 30 becomes 1930. kEs reads day first and kUs month
    // first. "12:00 am" is midnight, serial 0, and bare digits read as a serial.
    SetClockForTests(DateSerial(2024, 6, 15));
    const std::pair<const char*, OleDate> cases[] = {
        {"25/12/2024", DateSerial(2024, 12, 25)},
        {"25-12-24", DateSerial(2024, 12, 25)},
        {"1/1/30", DateSerial(1930, 1, 1)},
        {"2024/12/25", DateSerial(2024, 12, 25)},
        {"29/02/2024 13:45:10", OleDate(DateSerial(2024, 2, 29).Serial() + TimeSerial(13, 45, 10).Serial())},
        {"10:30", TimeSerial(10, 30, 0)},
        {"3:05 PM", TimeSerial(15, 5, 0)},
        {"12:00 am", OleDate(0.0)},
        {"1 de enero de 2024", DateSerial(2024, 1, 1)},
        {"lunes, 1 de enero de 2024", DateSerial(2024, 1, 1)},
        {"25/12", DateSerial(2024, 12, 25)},
        {"45651", OleDate(45651.0)},
    };
    for (const auto& [text, date] : cases) EXPECT_EQ(CDate(Variant(text), kEs), date) << text;
    // These fail because of an impossible day (29 February 2023, day 32), hour 25, minute 61, a
    // decimal number, plain words, empty text, or month 13 under day-first order.
    for (const char* bad : {"29/02/2023", "32/01/2024", "25:00", "1,5", "hola", "", "12/13/2024 10:61"})
        EXPECT_FALSE(IsDate(Variant(bad), kEs)) << bad;
    EXPECT_EQ(CDate(Variant("12/25/2024"), kUs), DateSerial(2024, 12, 25));
    // A date written by CStr reads back as the same instant.
    OleDate instant(DateSerial(1999, 3, 7).Serial() + TimeSerial(8, 9, 10).Serial());
    EXPECT_EQ(CDate(Variant(CStr(Variant(instant), kEs)), kEs), instant);
    // EXPECT failures do not abort the test, so this reset always runs.
    SetClockForTests(OleDate());
}

TEST(ConvertTest, ConcatAndNz) {
    // Null acts as empty text unless both sides are Null, in which case the result is Null.
    // Numbers and booleans are formatted in the given locale. NzStr and NzDbl return the fallback
    // only for Null.
    EXPECT_EQ(Concat(Variant("a"), Variant(Null)).AsString(), "a");
    EXPECT_EQ(Concat(Variant(Null), Variant(1.5), kEs).AsString(), "1,5");
    EXPECT_TRUE(Concat(Variant(Null), Variant(Null)).IsNull());
    EXPECT_EQ(Concat(Variant(), Variant(true), kEs).AsString(), "VERDADERO");
    EXPECT_EQ(NzStr(Variant(Null), "-"), "-");
    EXPECT_EQ(NzStr(Variant(7)), "7");
    EXPECT_EQ(NzDbl(Variant(Null), 3.0), 3.0);
    EXPECT_EQ(NzDbl(Variant(Currency(2))), 2.0);
}

TEST(ConvertTest, ArithmeticPromotesAsVb) {
    struct Case {
        Variant result;
        VarType type;
        double value;
    };
    // Integer with Integer stays Integer, and mixing in a Long widens to Long. A Single with a
    // Long gives Double, and Currency times Long stays Currency. True+True is -2, because True is
    // -1, and Empty+Empty is Integer 0. Numeric text plus a number gives Double, and '/' always
    // gives Double unless Currency is involved.
    const Case cases[] = {
        {Add(Variant(std::int16_t{2}), Variant(std::int16_t{3})), VarType::Integer, 5},
        {Add(Variant(std::int16_t{2}), Variant(70000)), VarType::Long, 70002},
        {Add(Variant(2), Variant(0.5)), VarType::Double, 2.5},
        {Add(Variant(2.5f), Variant(1)), VarType::Double, 3.5},
        {Multiply(Variant(Currency::FromRaw(12345)), Variant(3)), VarType::Currency, 3.7035},
        {Add(Variant(true), Variant(true)), VarType::Integer, -2},
        {Add(Variant(), Variant()), VarType::Integer, 0},
        {Add(Variant("2"), Variant(3)), VarType::Double, 5},
        {Divide(Variant(7), Variant(2)), VarType::Double, 3.5},
        {Divide(Variant(Currency(10)), Variant(4)), VarType::Currency, 2.5},
        {IntDivide(Variant(7.5), Variant(2)), VarType::Long, 4},
        {IntDivide(Variant(-7), Variant(2)), VarType::Long, -3},
        {Mod(Variant(-7), Variant(3)), VarType::Long, -1},
        {Mod(Variant(10.5), Variant(3)), VarType::Long, 1},
        {Add(Variant(OleDate(1.0)), Variant(1)), VarType::Date, 2},
        {Subtract(Variant(OleDate(3.0)), Variant(OleDate(1.0))), VarType::Double, 2},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.result.Type(), c.type) << c.value;
        EXPECT_DOUBLE_EQ(CDbl(c.result), c.value);
    }
    EXPECT_EQ(Add(Variant("ab"), Variant("cd")).AsString(), "abcd");
    EXPECT_TRUE(Add(Variant(1), Variant(Null)).IsNull());
    EXPECT_TRUE(Multiply(Variant(Null), Variant(2)).IsNull());
}

TEST(ConvertTest, CompareOrdersAsVb) {
    struct Case {
        Variant a, b;
        bool text;
        int expected;
    };
    // Compare returns -1, 0 or 1, and 2 when Null is involved. Two strings compare bytewise unless
    // the text flag is set, so "2" sorts after "10". A numeric string against a number sorts after
    // it, and so does any string. Empty equals both 0 and "".
    const Case cases[] = {
        {Variant(2), Variant(10.0), false, -1},
        {Variant("2"), Variant("10"), false, 1},
        {Variant("abc"), Variant("ABC"), false, 1},
        {Variant("ábc"), Variant("ÁBC"), true, 0},
        {Variant("10"), Variant(9), false, 1},
        {Variant("x"), Variant(9), false, 1},
        {Variant(), Variant(0), false, 0},
        {Variant(), Variant(""), false, 0},
        {Variant(Currency::FromRaw(1)), Variant(Currency::FromRaw(2)), false, -1},
        {Variant(Null), Variant(1), false, 2},
    };
    for (const auto& c : cases) EXPECT_EQ(Compare(c.a, c.b, c.text), c.expected) << CStr(c.a) << " vs " << CStr(c.b);
}

TEST(ConvertTest, RoundWorksOnTheDecimalValue) {
    // Rounding is done on the decimal value as written, not on the binary double. 2.675 gives 2.68
    // even though its double lies below. Ties go to even: 0.125 gives 0.12, 0.135 gives 0.14,
    // 1.005 gives 1.00, and 9.995 gives 10.00.
    const std::tuple<double, int, double> cases[] = {
        {2.675, 2, 2.68}, {0.125, 2, 0.12}, {0.135, 2, 0.14}, {-0.125, 2, -0.12}, {1.005, 2, 1.0},
        {1234.5, 0, 1234}, {-1234.5, 0, -1234}, {0.1 + 0.2, 1, 0.3}, {9.995, 2, 10.0},
    };
    for (auto [value, digits, expected] : cases) EXPECT_DOUBLE_EQ(Round(value, digits), expected) << value;
    // Raw 12250 is 1.225, which ties to 1.22, and 12350 ties to 1.24. At one digit, -1.235 is not
    // a tie and gives -1.2.
    EXPECT_EQ(Round(Currency::FromRaw(12250), 2).Raw(), 12200);
    EXPECT_EQ(Round(Currency::FromRaw(12350), 2).Raw(), 12400);
    EXPECT_EQ(Round(Currency::FromRaw(-12350), 1).Raw(), -12000);
    // Int rounds toward minus infinity, while Fix truncates toward zero.
    EXPECT_EQ(Int(-1.5), -2);
    EXPECT_EQ(Fix(-1.5), -1);
}

}  // namespace

namespace {

// Functions called without a locale follow the program's current one, never the process's.
TEST(ConvertTest, DefaultsFollowTheCurrentLocale) {
    // The C process locale would print "1.5", so getting "1,5" shows that only the program's
    // current locale counts. That locale is SpanishSpain when this test starts.
    setlocale(LC_ALL, "C");
    EXPECT_EQ(CStr(Variant(1.5)), "1,5");
    EXPECT_DOUBLE_EQ(CDbl(Variant("1.234,5")), 1234.5);
    Locale::SetCurrent(Locale::EnglishUS());
    EXPECT_EQ(CStr(Variant(1.5)), "1.5");
    EXPECT_DOUBLE_EQ(CDbl(Variant("1,234.5")), 1234.5);
    EXPECT_EQ(CStr(Variant(true)), "True");
    // This puts back the Spanish locale that the first expectations assumed.
    Locale::SetCurrent(Locale::SpanishSpain());
    EXPECT_EQ(CStr(Variant(false)), "FALSO");
}

}  // namespace
