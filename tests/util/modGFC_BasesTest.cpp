/*
 * Checks the base-conversion helpers against fixed expected texts. It covers Currency and 32-bit
 * integers written in base 36 and binary, digit strings of any length moved between alphabets,
 * addition and multiplication done directly on digit strings, and normalisation. An alphabet is a
 * string_view in which a character's position is its digit value: in "xy", x is zero and y is one.
 * Lowercase input is still read against the uppercase kHex.
 */
#include "util/modGFC_Bases.h"

#include <gtest/gtest.h>

#include "platform/vb/Locale.h"
#include "platform/vb/VbError.h"

namespace {

using modGFC::kAlfabetoBase36;
using modGFC::kAlfabetoBinario;
using modGFC::kAlfabetoDecimal;

// Uppercase base-16 alphabet. Inputs such as "ff" still read as 255, so digit lookup ignores case,
// while output uses these uppercase digits.
constexpr std::string_view kHex = "0123456789ABCDEF";

TEST(modGFC_Bases, Base36AndBinary) {
    // Sets the current locale first, so the Currency text that gfc_Base36 reads, decimal separator
    // included, does not depend on what an earlier test left.
    vb::Locale::SetCurrent(vb::Locale::SpanishSpain());
    // Worked case: 100 = 2·36 + 28, and digit 28 is S (A is 10), giving "2S". 1295 = 36²−1 is the
    // largest two-digit value, "ZZ", and 1296 = 36² rolls over to "100". Negatives keep a leading
    // minus.
    const std::pair<int, const char*> base36[] = {{10, "A"},  {35, "Z"}, {36, "10"},           {100, "2S"},
                                                  {0, "0"},   {-36, "-10"}, {1295, "ZZ"},      {1296, "100"}};
    for (const auto& [n, t] : base36) EXPECT_EQ(modGFC::gfc_Base36(vb::Currency(n)), t) << n;
    // A value near the top of Currency's whole-number range, converted without overflowing.
    EXPECT_EQ(modGFC::gfc_Base36(vb::Currency::FromLong(922337203685477)), "92XVV117C5");
    // A fraction has a decimal separator in its text, which is no digit.
    EXPECT_THROW(modGFC::gfc_Base36(vb::Currency::FromDouble(1.5)), vb::VbError);

    // The minimum is written as -2147483647 - 1 because 2147483648 alone is not an int literal.
    // Its 32-digit result shows that the magnitude of the most negative value is still rendered
    // whole.
    const std::pair<std::int32_t, const char*> binario[] = {
        {5, "101"}, {0, "0"}, {-2, "-10"}, {1, "1"},
        {2147483647, "1111111111111111111111111111111"},
        {-2147483647 - 1, "-10000000000000000000000000000000"},
    };
    for (const auto& [n, t] : binario) EXPECT_EQ(modGFC::gfc_Binario(n), t) << n;
}

TEST(modGFC_Bases, ChangingBase) {
    // One conversion: the input text, the source and destination alphabets, and the expected text.
    struct Caso {
        const char* texto;
        std::string_view origen, destino;
        const char* esperado;
    } casos[] = {
        {"00FF", kHex, kAlfabetoDecimal, "255"},
        {"ff", kHex, kAlfabetoDecimal, "255"},
        {"-ff", kHex, kAlfabetoDecimal, "-255"},
        {"", kHex, kAlfabetoDecimal, "0"},
        {"18446744073709551616", kAlfabetoDecimal, kHex, "10000000000000000"},
        {"340282366920938463463374607431768211455", kAlfabetoDecimal, kHex, "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF"},
        {"zz", kAlfabetoBase36, kAlfabetoBinario, "10100001111"},
        {"101", kAlfabetoBinario, "xy", "yxy"},
        // Equal alphabets give the text back untouched, leading zeros included.
        {"0042", kAlfabetoDecimal, "0123456789", "0042"},
        {"00ab", kHex, "0123456789abcdef", "00ab"},
    };
    // When the alphabets differ, leading zeros are dropped ("00FF" → "255") and an empty input
    // becomes the zero digit. Sizes far past 64 bits are handled: 2^64 gives a 1 followed by
    // sixteen zeros in hex, and 2^128−1 gives thirty-two Fs. Worked case: "zz" = 35·36 + 35 = 1295
    // = 1024+256+8+4+2+1, which is 10100001111.
    for (const auto& c : casos) {
        EXPECT_EQ(modGFC::gfc_CambiarBase(c.texto, c.origen, c.destino), c.esperado) << c.texto;
    }
    // A round trip through base 36 of a number far beyond 64 bits.
    const std::string grande = "987654321098765432109876543210987654321";
    // Converts to base 36 and back, so the value must come through unchanged with no fixed-width
    // limit in either direction.
    EXPECT_EQ(modGFC::gfc_CambiarBase(modGFC::gfc_CambiarBase(grande, kAlfabetoDecimal, kAlfabetoBase36),
                                      kAlfabetoBase36, kAlfabetoDecimal),
              grande);
}

// Any character missing from the source alphabet raises the subscript-out-of-range error: "G" is
// no hex digit, and a comma is not either. A minus sign is only accepted once at the very start,
// so "1-2" and "--1" are refused.
TEST(modGFC_Bases, DigitsOutsideTheAlphabetRaiseTheSubscriptError) {
    for (const char* t : {"12G", "1,5", "1-2", "--1"}) {
        try {
            modGFC::gfc_CambiarBase(t, kHex, kAlfabetoDecimal);
            ADD_FAILURE() << t;
        } catch (const vb::VbError& e) {
            EXPECT_EQ(e.Number(), vb::err::kSubscriptOutOfRange) << t;
        }
    }
    // The alphabets themselves are checked: a single-character alphabet and one holding a
    // non-ASCII character are refused. The test only checks that a VbError is raised, not its
    // number.
    EXPECT_THROW(modGFC::gfc_CambiarBase("1", "0", kAlfabetoDecimal), vb::VbError);
    EXPECT_THROW(modGFC::gfc_CambiarBase("1", "0ñ", kAlfabetoDecimal), vb::VbError);
}

TEST(modGFC_Bases, ArithmeticOnDigitStrings) {
    // Carries run through every digit ("999"+"1"), the order of operands does not change the sum,
    // and an empty operand counts as zero.
    EXPECT_EQ(modGFC::gfc_SumarEnBase("9", "1", kAlfabetoDecimal), "10");
    EXPECT_EQ(modGFC::gfc_SumarEnBase("999", "1", kAlfabetoDecimal), "1000");
    EXPECT_EQ(modGFC::gfc_SumarEnBase("1", "999", kAlfabetoDecimal), "1000");
    EXPECT_EQ(modGFC::gfc_SumarEnBase("", "12", kAlfabetoDecimal), "12");
    EXPECT_EQ(modGFC::gfc_SumarEnBase("1299", "1", kAlfabetoDecimal), "1300");
    EXPECT_EQ(modGFC::gfc_SumarEnBase("1", "1", kAlfabetoBinario), "10");
    EXPECT_EQ(modGFC::gfc_SumarEnBase("ZZ", "1", kAlfabetoBase36), "100");
    EXPECT_EQ(modGFC::gfc_MultiplicarEnBase("12", "12", kAlfabetoDecimal), "144");
    EXPECT_EQ(modGFC::gfc_MultiplicarEnBase("99", "99", kAlfabetoDecimal), "9801");
    EXPECT_EQ(modGFC::gfc_MultiplicarEnBase("7", "123", kAlfabetoDecimal), "861");
    // Worked case: FF·FF = 255·255 = 65025 = 0xFE01. In binary, 11·11 = 3·3 = 9 = 1001.
    EXPECT_EQ(modGFC::gfc_MultiplicarEnBase("FF", "FF", kHex), "FE01");
    EXPECT_EQ(modGFC::gfc_MultiplicarEnBase("11", "11", kAlfabetoBinario), "1001");
}

TEST(modGFC_Bases, Normalising) {
    // Normalising trims outer spaces, keeps the minus sign and drops leading zeros. An all-zero or
    // empty text becomes a single zero digit.
    EXPECT_EQ(modGFC::gfc_NormalizarEnBase(" -007 ", kAlfabetoDecimal), "-7");
    EXPECT_EQ(modGFC::gfc_NormalizarEnBase("000", kAlfabetoDecimal), "0");
    // A space inside the number is read as the zero digit.
    EXPECT_EQ(modGFC::gfc_NormalizarEnBase("1 2", kAlfabetoDecimal), "102");
    EXPECT_EQ(modGFC::gfc_NormalizarEnBase("", kAlfabetoDecimal), "0");
    // With alphabet "xy" the zero digit is x, so the leading x's are removed.
    EXPECT_EQ(modGFC::gfc_NormalizarEnBase("xxy", "xy"), "y");

    vb::Variant a("a"), b(2);
    // Swaps both content and type: the string and the Long change places.
    modGFC::gfc_Intercambiar(a, b);
    EXPECT_EQ(a.Type(), vb::VarType::Long);
    EXPECT_EQ(b.AsString(), "a");
}

}  // namespace
