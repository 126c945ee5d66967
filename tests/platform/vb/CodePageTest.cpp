/*
 * Checks conversion between UTF-8 and single-byte code pages. Each Case pairs UTF-8 text with the
 * exact bytes it must become in one page, and both directions are checked against it. Separate
 * tests cover the replacement character for unmappable input, a full 256-byte round trip through
 * Cp1252, and the reader that accepts either UTF-8 or Cp1252.
 */
#include "platform/vb/CodePage.h"

#include <gtest/gtest.h>

using namespace vb;

namespace {

struct Case {
    const char* utf8;
    CodePage cp;
    std::string bytes;
};

TEST(CodePageTest, RoundTripsThroughEachPage) {
    const Case cases[] = {
        {"año €", CodePage::Cp1252, "a\xF1o \x80"},
        {"“ok” …", CodePage::Cp1252, "\x93ok\x94 \x85"},
        {"año", CodePage::Cp437, "a\xA4o"},
        {"ÑÇü½", CodePage::Cp437, "\xA5\x80\x81\xAB"},
        {"€ año", CodePage::Cp858, "\xD5 a\xA4o"},
        {"\x1B@\x1D" "V", CodePage::Cp858, "\x1B@\x1DV"},  // printer escapes pass as they are
        {"plain", CodePage::Utf8, "plain"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ToCodePage(c.utf8, c.cp), c.bytes) << c.utf8;
        EXPECT_EQ(FromCodePage(c.bytes, c.cp), c.utf8) << c.utf8;
    }
}

TEST(CodePageTest, UnmappableCharactersBecomeTheReplacement) {
    EXPECT_EQ(ToCodePage("a€b", CodePage::Cp437), "a?b");
    // The optional third argument picks the replacement character; without it, the replacement is
    // '?'.
    EXPECT_EQ(ToCodePage("a€b", CodePage::Cp437, '*'), "a*b");
    EXPECT_EQ(ToCodePage("Ωx", CodePage::Cp1252), "?x");
    EXPECT_EQ(ToCodePage("日本", CodePage::Cp858), "??");
    // A broken UTF-8 byte is one unmappable character, and what follows survives.
    EXPECT_EQ(ToCodePage("a\xFFz", CodePage::Cp858), "a?z");
}

// All 256 byte values must survive the trip to UTF-8 and back, both through the whole-string
// functions and through the per-byte code-point helpers. So the helpers must map bytes to code
// points one-to-one.
TEST(CodePageTest, EveryCp1252ByteRoundTrips) {
    std::string all;
    for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
    EXPECT_EQ(ToCodePage(FromCodePage(all, CodePage::Cp1252), CodePage::Cp1252), all);
    for (int b = 0; b < 256; ++b) EXPECT_EQ(Cp1252FromCodePoint(Cp1252ToCodePoint(static_cast<unsigned char>(b))), b);
}

TEST(CodePageTest, LegacyFilesAreReadAsUtf8OrCp1252) {
    // Input that is valid UTF-8 is kept as it is, anything else is read as Cp1252 bytes, and empty
    // input stays empty.
    EXPECT_EQ(FromUtf8OrCp1252("año"), "año");
    EXPECT_EQ(FromUtf8OrCp1252("a\xF1o"), "año");
    EXPECT_EQ(FromUtf8OrCp1252("\x80 5"), "€ 5");
    EXPECT_EQ(FromUtf8OrCp1252(""), "");
}

}  // namespace
