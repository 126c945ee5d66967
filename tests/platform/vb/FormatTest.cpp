/*
 * Checks Format against masks and named formats, mostly under the Spanish locale, where the
 * decimal separator is a comma and thousands are grouped with a period. Each test fills a table of
 * value, mask and expected text and hands it to Check. Check calls Format with the given locale
 * and, on failure, prints the value through CStr in the US locale. A few single calls cover the US
 * locale and the overloads that take a first day of the week.
 */
#include "platform/vb/Format.h"

#include <gtest/gtest.h>

#include "platform/vb/Convert.h"

using namespace vb;

namespace {

const Locale kEs = Locale::SpanishSpain();
const Locale kUs = Locale::EnglishUS();

struct Case {
    Variant value;
    const char* mask;
    const char* expected;
};

// Takes a half-open range of cases, so callers pass std::begin and std::end of a local array.
void Check(const Case* begin, const Case* end, const Locale& loc) {
    for (const Case* c = begin; c != end; ++c)
        EXPECT_EQ(Format(c->value, c->mask, loc), c->expected) << CStr(c->value, kUs) << " with \"" << c->mask << '"';
}

// Format rounds halves away from zero, unlike CLng and Round.
TEST(FormatTest, NumberMasksRoundHalvesAwayFromZero) {
    // 1.005 and 2.675 are stored slightly below the half as doubles, yet the expected text rounds
    // them up, and 0.1 + 0.2 shows as 0,30. -0.001 rounds to zero and loses its sign. The Currency
    // rows read raw values as ten-thousandths: 1235 is 0.1235 and gives 0,12, and -1500 is -0.15,
    // which rounds away from zero to -0,2. 99999.5 carries into a new thousands group, giving
    // 100.000.
    const Case cases[] = {
        {Variant(2.5), "0", "3"},
        {Variant(-2.5), "0", "-3"},
        {Variant(3.5), "0", "4"},
        {Variant(-3.5), "0", "-4"},
        {Variant(0.5), "0", "1"},
        {Variant(-0.5), "0", "-1"},
        {Variant(0.125), "0.00", "0,13"},
        {Variant(-0.125), "0.00", "-0,13"},
        {Variant(1.005), "0.00", "1,01"},
        {Variant(2.675), "0.00", "2,68"},
        {Variant(0.1 + 0.2), "0.00", "0,30"},
        {Variant(-0.001), "0.00", "0,00"},
        {Variant(Currency::FromRaw(1235)), "0.00", "0,12"},
        {Variant(Currency::FromRaw(1250)), "0.0", "0,1"},
        {Variant(Currency::FromRaw(-1250)), "0.0", "-0,1"},
        {Variant(Currency::FromRaw(-1500)), "0.0", "-0,2"},
        {Variant(9.995), "0.00", "10,00"},
        {Variant(99999.5), "#,##0", "100.000"},
    };
    Check(std::begin(cases), std::end(cases), kEs);
}

TEST(FormatTest, NumberMasksOfTheProgram) {
    // With "#" a digit is optional: 0.5 with "#.##" loses its leading zero, 5 keeps a bare decimal
    // comma, and 0 with "#" gives an empty string. Zeros pad but never truncate, so 12345 with
    // "000" keeps all its digits. "%" multiplies by 100 before rounding, so 0.256 gives 26%. Masks
    // split by ";" pick the positive, negative and zero sections, and an empty negative section
    // falls back to the first section with a minus sign. In "00/00/0000" the slashes stay literal
    // between the digits. A numeric string is parsed with the locale's comma, and a non-numeric
    // one comes back unchanged. Empty formats as zero, Null as an empty string, and True as -1.
    const Case cases[] = {
        {Variant(1234.5), "#,##0.00", "1.234,50"},
        {Variant(-1234567.891), "#,##0.00", "-1.234.567,89"},
        {Variant(0.5), "#,##0.00", "0,50"},
        {Variant(1234567.5), "###,###,##0.00", "1.234.567,50"},
        {Variant(12.3456), "0.0000", "12,3456"},
        {Variant(7), "000", "007"},
        {Variant(12345), "000", "12345"},
        {Variant(42), "0000", "0042"},
        {Variant(123), "00000000", "00000123"},
        {Variant(5), "0.00", "5,00"},
        {Variant(0.5), "#.##", ",5"},
        {Variant(5), "#.##", "5,"},
        {Variant(0), "#", ""},
        {Variant(12.5), ".00", "12,50"},
        {Variant(1234.5), "\"Total: \".0", "Total: 1234,5"},
        {Variant(0.256), "0%", "26%"},
        {Variant(0.2567), "0.0%", "25,7%"},
        {Variant(3), "0.00;(0.00);\"cero\"", "3,00"},
        {Variant(-3), "0.00;(0.00);\"cero\"", "(3,00)"},
        {Variant(0), "0.00;(0.00);\"cero\"", "cero"},
        {Variant(-3), "0.00;", "-3,00"},
        {Variant(12.5), "0.00 \"€\"", "12,50 €"},
        {Variant(12.5), "\\$0.0", "$12,5"},
        {Variant(25122024), "00/00/0000", "25/12/2024"},
        {Variant(123456), "#0#0#0#", "123456"},
        {Variant(1234.5), "0.00E+00", "1,23E+03"},
        {Variant(0.00012), "0.0E-00", "1,2E-04"},
        {Variant("12,5"), "0.00", "12,50"},
        {Variant("abc"), "0.00", "abc"},
        {Variant(), "0.00", "0,00"},
        {Variant(Null), "0.00", ""},
        {Variant(true), "0", "-1"},
    };
    Check(std::begin(cases), std::end(cases), kEs);
    // The same mask under the US locale swaps the two separators.
    EXPECT_EQ(Format(Variant(1234.5), "#,##0.00", kUs), "1,234.50");
    EXPECT_EQ(FormatNumber(1234.567, 2, true, kEs), "1.234,57");
    // FormatNumber also rounds half away from zero: -0.5 with no decimals gives -1.
    EXPECT_EQ(FormatNumber(-0.5, 0, false, kEs), "-1");
}

TEST(FormatTest, DateMasksOfTheProgram) {
    // Tuesday 5 March 2024 at 14:07:09, built by adding the time serial to the date serial.
    const OleDate d(DateSerial(2024, 3, 5).Serial() + TimeSerial(14, 7, 9).Serial());
    // "mm" means minutes when it follows an hour or comes before seconds, and months otherwise;
    // case does not matter, so "YYMMDDHHMMSS" gives 24, 03, 05, 14, 07, 09. "y" is the day of the
    // year, 31 + 29 + 5 = 65, and "w" 3 is the weekday with Sunday as 1. Month and day names come
    // from the locale. A plain Double is formatted as a date when the mask asks for one: the .75
    // of 45651.75 is 18:00.
    const Case cases[] = {
        {Variant(d), "yyyy/mm/dd", "2024/03/05"},
        {Variant(d), "dd/mm/yyyy", "05/03/2024"},
        {Variant(d), "DD/MM/YYYY", "05/03/2024"},
        {Variant(d), "dd/mm/yy", "05/03/24"},
        {Variant(d), "hh:mm:ss", "14:07:09"},
        {Variant(d), "HH:MM:SS", "14:07:09"},
        {Variant(d), "hh:mm:SS", "14:07:09"},
        {Variant(d), "HH:MM", "14:07"},
        {Variant(d), "hh:nn", "14:07"},
        {Variant(d), "hhmm", "1407"},
        {Variant(d), "hhmmss", "140709"},
        {Variant(d), "mm:ss", "07:09"},
        {Variant(d), "yyyymmdd", "20240305"},
        {Variant(d), "YYMMDDHHMMSS", "240305140709"},
        {Variant(d), "ddmmyyhhmmss", "050324140709"},
        {Variant(d), "yyyy/mm/dd hh:mm:ss", "2024/03/05 14:07:09"},
        {Variant(d), "mmmm yyyy", "marzo 2024"},
        {Variant(d), "dddd", "martes"},
        {Variant(d), "ddd d \\de mmm", "mar 5 de mar"},
        {Variant(d), "h:mm AM/PM", "2:07 PM"},
        {Variant(d), "h a/p", "2 p"},
        {Variant(d), "yyyy", "2024"},
        {Variant(d), "q", "1"},
        {Variant(d), "y", "65"},
        {Variant(d), "w", "3"},
        {Variant(d), "ww", "10"},
        {Variant(d), "\"Día\" d", "Día 5"},
        {Variant(d), "Long Date", "martes, 5 de marzo de 2024"},
        {Variant(d), "Short Date", "05/03/2024"},
        {Variant(d), "Long Time", "14:07:09"},
        {Variant(d), "Short Time", "14:07"},
        {Variant(d), "Medium Time", "02:07 PM"},
        {Variant(d), "General Date", "05/03/2024 14:07:09"},
        {Variant(OleDate(0.0)), "dd/mm/yyyy", "30/12/1899"},
        {Variant(OleDate(-1.25)), "yyyy/mm/dd hh:mm", "1899/12/29 06:00"},
        {Variant(OleDate(1.0)), "yyyy/mm/dd", "1899/12/31"},
        {Variant(OleDate(60.0)), "yyyy/mm/dd", "1900/02/28"},
        {Variant(OleDate(61.0)), "yyyy/mm/dd", "1900/03/01"},
        {Variant(DateSerial(2000, 2, 29)), "dd/mm/yyyy", "29/02/2000"},
        {Variant("25/12/2024"), "yyyymmdd", "20241225"},
        {Variant(45651.75), "yyyy/mm/dd hh:mm", "2024/12/25 18:00"},
    };
    Check(std::begin(cases), std::end(cases), kEs);
    // Long Date under the US locale puts the weekday and month names in English and the month
    // before the day.
    EXPECT_EQ(Format(Variant(d), "Long Date", kUs), "Tuesday, March 5, 2024");
    // Weeks from Monday: a Sunday still belongs to the week that began on the Monday before.
    const OleDate monday = DateSerial(2024, 2, 5), sunday = DateSerial(2024, 2, 11);
    // The extra argument 2 starts weeks on Monday. 1 January 2024 is a Monday, so 5 February, day
    // 36 of the year, falls in week 6.
    EXPECT_EQ(Format(Variant(monday), "dddd dd mmmm yyyy \"sem\" ww dd/mm/yyyy yyyy/mm/dd  ddmmyyyy yyyymmdd", 2, kEs),
              "lunes 05 febrero 2024 sem 6 05/02/2024 2024/02/05  05022024 20240205");
    EXPECT_EQ(Format(Variant(sunday), "ww w", 2, kEs), "6 7");
    // Without that argument weeks start on Sunday: 7 January opens week 2, so Sunday 11 February
    // opens week 7 and is weekday 1.
    EXPECT_EQ(Format(Variant(sunday), "ww w", kEs), "7 1");
    // "d" then minutes after the hour: the day without its zero, then hhmmss.
    EXPECT_EQ(Format(Variant(OleDate(DateSerial(2024, 2, 5).Serial() + TimeSerial(14, 3, 7).Serial())), "dhhmmss", kEs),
              "5140307");
    // General Date under the US locale drops the leading zeros and uses a 12-hour clock.
    EXPECT_EQ(Format(Variant(d), "General Date", kUs), "3/5/2024 2:07:09 PM");
}

TEST(FormatTest, NamedNumberAndBooleanFormats) {
    // Named formats follow the locale: Spanish Currency puts € after the number, while US Currency
    // shows a negative amount in parentheses. The Boolean formats treat a nonzero value such as 1
    // as true and print localized words.
    const Case cases[] = {
        {Variant(1234.5), "Currency", "1.234,50 €"},
        {Variant(-1234.5), "Currency", "-1.234,50 €"},
        {Variant(1234.567), "Fixed", "1234,57"},
        {Variant(1234.567), "Standard", "1.234,57"},
        {Variant(0.125), "Percent", "12,50%"},
        {Variant(1.5), "General Number", "1,5"},
        {Variant(1), "Yes/No", "Sí"},
        {Variant(0), "True/False", "FALSO"},
        {Variant(-1), "On/Off", "Activado"},
    };
    Check(std::begin(cases), std::end(cases), kEs);
    EXPECT_EQ(Format(Variant(-1234.5), "Currency", kUs), "($1,234.50)");
}

TEST(FormatTest, TextMasksAndNoMask) {
    // "@" fills from the right and pads with spaces on the left, while "!" makes it fill from the
    // left instead. Characters beyond the placeholders go in front, so six letters in "@@-@@" give
    // abcd-ef. "&" does not pad. An empty mask formats a number with the locale's decimal comma.
    const Case cases[] = {
        {Variant("abc"), ">", "ABC"},
        {Variant("ÑANDÚ"), "<", "ñandú"},
        {Variant("ab"), "@@@@", "  ab"},
        {Variant("ab"), "!@@@@", "ab  "},
        {Variant("abcdef"), "@@-@@", "abcd-ef"},
        {Variant("ab"), "&&&&", "ab"},
        {Variant(1.5), "", "1,5"},
        {Variant(), "", ""},
    };
    Check(std::begin(cases), std::end(cases), kEs);
}

}  // namespace
