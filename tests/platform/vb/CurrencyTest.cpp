/*
 * Tests Currency, a fixed-point type whose Raw() counts ten-thousandths: raw 12345 is 1.2345. The
 * cases cover rounding from double, exact arithmetic where overflow raises VbError with kOverflow,
 * and parsing and printing of text.
 */
#include "platform/vb/Currency.h"

#include <gtest/gtest.h>

#include "platform/vb/VbError.h"

using vb::Currency;

namespace {

struct FromDoubleCase {
    double value;
    std::int64_t raw;
};

// CCur rounds halves to even at the fourth decimal, on the decimal value written.
TEST(CurrencyTest, FromDoubleRoundsHalvesToEven) {
    // Ties go to even at the fourth decimal: 2.00005 gives 20000, 2.00015 gives 20002, and
    // -0.00005 gives 0.
    const FromDoubleCase cases[] = {
        {0.0, 0},          {1.5, 15000},        {2.00005, 20000},   {2.00015, 20002},
        {-2.00005, -20000}, {-2.00015, -20002}, {0.00004, 0},       {0.00006, 1},
        {123456.78905, 1234567890}, {-0.00005, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(Currency::FromDouble(c.value).Raw(), c.raw) << c.value;
}

TEST(CurrencyTest, ArithmeticIsExactAndOverflowRaises) {
    Currency price = Currency::FromRaw(12345);  // 1.2345
    EXPECT_EQ((price * Currency(3)).Raw(), 37035);
    EXPECT_EQ((price * price).Raw(), 15240);     // 1.52399025 rounds to 1.5240
    EXPECT_EQ((Currency::FromRaw(10000) / 3).Raw(), 3333);
    // Dividing one Currency by another gives a plain double, not a Currency.
    EXPECT_DOUBLE_EQ(Currency(1) / Currency(4), 0.25);
    EXPECT_THROW(Currency::Max() + Currency::FromRaw(1), vb::VbError);
    EXPECT_THROW(-Currency::Min(), vb::VbError);
    // The try/catch checks the error number itself, which EXPECT_THROW cannot check.
    try {
        (void)(Currency::Max() * Currency(2));
        FAIL();
    } catch (const vb::VbError& e) {
        EXPECT_EQ(e.Number(), vb::err::kOverflow);
    }
}

TEST(CurrencyTest, TextRoundTrip) {
    // ToString drops trailing zeros. TryParse rounds to four decimals with ties to even, so
    // "1.23455" gives 1.2346 and "1.23445" gives 1.2344. It accepts an exponent, takes only '.' as
    // the decimal point, and rejects values out of range.
    const std::pair<const char*, const char*> cases[] = {
        {"12.5", "12.5"}, {"-0.0001", "-0.0001"}, {"3", "3"}, {"1.23456", "1.2346"}, {"1.23455", "1.2346"},
        {"1.23445", "1.2344"}, {"1e2", "100"},
    };
    for (auto [in, out] : cases) {
        Currency c;
        ASSERT_TRUE(Currency::TryParse(in, c)) << in;
        EXPECT_EQ(c.ToString(), out) << in;
    }
    Currency c;
    for (const char* bad : {"", "-", "1,5", "abc", "1.2.3", "99999999999999999999"})
        EXPECT_FALSE(Currency::TryParse(bad, c)) << bad;
}

}  // namespace
