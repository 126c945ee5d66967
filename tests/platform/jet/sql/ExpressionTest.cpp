// Jet's expression semantics, each case evaluated by SQLite on the translated text.
#include <gmock/gmock.h>

#include "SqlFixture.h"
#include "platform/vb/OleDate.h"
#include "platform/vb/VbError.h"

namespace jet::sql::test {
namespace {

// Each test in this file evaluates its expressions against table Uno, which SetUp creates before
// every test.
class ExpressionTest : public SqlFixture {
protected:
    // The base SetUp runs first so the fixture is ready before ExecScript uses it.
    void SetUp() override {
        SqlFixture::SetUp();
        // One row with a Null of each kind the cases need.
        ExecScript(R"(CREATE TABLE Uno (Id LONG, Nada TEXT(10), Cero LONG, Fecha DATETIME, Nombre TEXT(20))
;
INSERT INTO Uno (Id, Nada, Cero, Fecha, Nombre) VALUES (1, Null, 0, #2024-03-05 10:30:00#, 'Cañas'))");
    }
    // Puts expr as the only output column of a SELECT on Uno, whose single row yields one value;
    // any other result shape comes back as "<n rows>", so a mismatch fails the comparison readably
    // instead of indexing an empty result.
    std::string Eval(const std::string& expr) {
        Rows rows = Query("SELECT " + expr + " AS v FROM Uno");
        return rows.size() == 1 && rows[0].size() == 1 ? rows[0][0] : "<" + std::to_string(rows.size()) + " rows>";
    }
};

// An expression and the text Query must return for it.
struct Case {
    const char* expr;
    const char* expected;
};

TEST_F(ExpressionTest, OperatorsAndNulls) {
    const Case cases[] = {
        {"Nada & 'a'", "a"},
        {"'a' & Nada", "a"},
        {"Nada & Nada", "Null"},
        {"'P' & Id", "P1"},
        {"'x' & 1.5", "x1,5"},  // numbers become text in the till's locale
        {"Nada + 1", "Null"},
        {"'a' + 'b'", "ab"},
        {"Nombre + 'x'", "Cañasx"},
        {"'a' + Nada", "Null"},
        {"1 + 2 * 3", "7"},
        {"7 / 2", "3.5"},
        {"7 \\ 2", "3"},
        {"7 Mod 3", "1"},
        {"2 ^ 3 ^ 2", "64"},
        {"-2 ^ 2", "-4"},
        {"True", "-1"},
        {"False", "0"},
        {"1 = 1", "-1"},  // truth values are Jet's -1 and 0 wherever they are values
        {"1 > 2", "0"},
        {"'a' Like 'A'", "-1"},
        {"Not (1 = 2)", "-1"},
        {"Exists (SELECT * FROM Uno)", "-1"},
        {"'x' & (Id = 1)", "x-1"},
        {"IIf(Id = 1 And Not Nada Is Not Null, 'si', 'no')", "si"},
        {"IIf(1 Xor 1, 'si', 'no')", "no"},
        {"IIf(Nada, 'si', 'no')", "no"},
        {"IIf(Id > 0, 'si', 'no')", "si"},
        {"Nz(Nada, 'vacío')", "vacío"},
        {"Nz(Nada)", ""},
        {"Nz(Id, 5)", "1"},
        {"IsNull(Nada)", "-1"},
        {"IsNull(Id)", "0"},
        {"IIf(Id In (3, 1), 'si', 'no')", "si"},
        {"IIf(Id Not In (3, 4), 'si', 'no')", "si"},
        {"IIf(Id Between 0 And 2, 'si', 'no')", "si"},
        {"(SELECT Count(*) FROM Uno)", "1"},
        {"IIf(Exists (SELECT * FROM Uno WHERE Id = 2), 'si', 'no')", "no"},
        {"Switch(Id = 2, 'dos', Id = 1, 'uno', True, 'otro')", "uno"},
        {"Switch(Id = 2, 'dos')", "Null"},
        {"Switch(Nada Is Null, Nada & 'x')", "x"},
        {"Choose(2, 'a', 'b', 'c')", "b"},
        {"Choose(2.7, 'a', 'b', 'c')", "b"},  // the index is cut, not rounded
        {"Choose(4, 'a', 'b', 'c')", "Null"},
        {"Choose(Nada, 'a')", "Null"},
        {"[Uno]![Nombre]", "Cañas"},  // Tabla!Campo is a column when Tabla is in FROM
        {"Uno!Id + 1", "2"},
    };
    // Streaming the expression into the failure names the failing case, and the loop carries on
    // past it.
    for (const auto& c : cases) EXPECT_EQ(Eval(c.expr), c.expected) << c.expr;
}

TEST_F(ExpressionTest, TextComparesWithoutCaseAndLikeUsesJetWildcards) {
    // Comparison ignores case and accents, so 'José' equals 'JOSE', yet ñ stays apart from n. Like
    // takes *, ?, # (one digit), [a-c] and [!a-c]; % and _ match only themselves, and Null Like
    // '*' is not true.
    const Case cases[] = {
        {"IIf('abc' = 'ABC', 'si', 'no')", "si"},
        {"IIf(Nombre = 'CAÑAS', 'si', 'no')", "si"},
        {"IIf(Nombre = 'canas', 'si', 'no')", "no"},  // ñ is a letter of its own
        {"IIf('José' = 'JOSE', 'si', 'no')", "si"},
        {"IIf(Trim(Nombre) = 'cañas', 'si', 'no')", "si"},
        {"IIf('b' < 'C', 'si', 'no')", "si"},
        {"IIf(Nombre Like 'ca*', 'si', 'no')", "si"},
        {"IIf(Nombre Like 'C?ñas', 'si', 'no')", "si"},
        {"IIf(Nombre Like 'Ca_as', 'si', 'no')", "no"},  // '_' is no wildcard in Jet
        {"IIf('a1' Like 'a#', 'si', 'no')", "si"},
        {"IIf('ab' Like 'a#', 'si', 'no')", "no"},
        {"IIf('b' Like '[a-c]', 'si', 'no')", "si"},
        {"IIf('d' Like '[!a-c]', 'si', 'no')", "si"},
        {"IIf('50%' Like '50%', 'si', 'no')", "si"},
        {"IIf('ab' Like 'a', 'si', 'no')", "no"},
        {"IIf(Nombre Not Like 'x*', 'si', 'no')", "si"},
        {"IIf(Nada Like '*', 'si', 'no')", "no"},
    };
    for (const auto& c : cases) EXPECT_EQ(Eval(c.expr), c.expected) << c.expr;
}

TEST_F(ExpressionTest, DatesAreOleSerials) {
    // Fixes the clock at 2024-06-15 12:00, so Date() gives 45458 and Now() 45458.5.
    vb::SetClockForTests(vb::FromParts({2024, 6, 15, 12, 0, 0}));
    // A serial counts days, with the time as a fraction: #2024-01-05# is 45296, noon adds 0.5,
    // 6:00 PM adds 0.75. DateAdd('m', 1) from 31 January stops at 29 February, the same 45351 as
    // 28 February plus a day; DateSerial(2024, 2, 30) rolls over to 1 March, 45352. Fecha is
    // 10:30, 0.4375 of a day, so Fecha - 0.4375 falls on midnight and prints with no time.
    const Case cases[] = {
        {"#2024-01-05#", "45296"},
        {"#2024/01/05#", "45296"},
        {"#01/05/2024#", "45296"},  // month first, as Jet reads literals
        {"#13/01/2024#", "45304"},  // day first when month first is impossible
        {"#2024-01-05 12:00#", "45296.5"},
        {"#1/5/24 6:00 PM#", "45296.75"},
        {"Fecha + 1 > #2024-03-06#", "-1"},
        {"Year(Fecha)", "2024"},
        {"Month(Fecha)", "3"},
        {"Day(Fecha)", "5"},
        {"Hour(Fecha)", "10"},
        {"Minute(Fecha)", "30"},
        {"Format(Fecha, 'dd/mm/yyyy')", "05/03/2024"},
        {"Format(Fecha + 1, 'yyyymmdd')", "20240306"},
        {"Format(Fecha, 'hh:nn')", "10:30"},
        {"'Día ' & Fecha", "Día 05/03/2024 10:30:00"},
        {"DateAdd('d', 1, #2024-02-28#)", "45351"},
        {"DateAdd('m', 1, #2024-01-31#)", "45351"},
        {"DateDiff('d', #2024-01-01#, #2024-03-01#)", "60"},
        {"DatePart('yyyy', Fecha)", "2024"},
        {"DateSerial(2024, 2, 30)", "45352"},
        {"Date()", "45458"},
        {"Now()", "45458.5"},
        {"IIf(Fecha < Date(), 'antes', 'después')", "antes"},
        // Whatever stands for a date is shown as a date when it becomes text.
        {"'D' & #2024-01-05#", "D05/01/2024"},
        {"'D' & (Fecha + 1)", "D06/03/2024 10:30:00"},
        {"'D' & (1 + Fecha)", "D06/03/2024 10:30:00"},
        {"'D' & (Fecha - 0.4375)", "D05/03/2024"},
        {"'D' & (Fecha - #2024-03-04#)", "D1,4375"},  // days between two dates
        {"'D' & Max(Fecha)", "D05/03/2024 10:30:00"},
        {"'D' & IIf(Id = 1, Fecha, Null)", "D05/03/2024 10:30:00"},
        {"'D' & Nz(Fecha, Date())", "D05/03/2024 10:30:00"},
        {"CStr(DateSerial(2024, 1, 5))", "05/01/2024"},
        {"Left(Fecha + 1, 5)", "06/03"},
        {"IIf((Fecha + 1) Like '06/03/*', 'si', 'no')", "si"},
        {"'D' & Count(Fecha)", "D1"},
        {"IIf(Fecha + 1 > '05/03/2024', 'si', 'no')", "si"},  // text against a date is read as a date
        {"IIf(DateAdd('d', -1, Fecha) Between '01/03/2024' And '04/03/2024 12:00', 'si', 'no')", "si"},
    };
    for (const auto& c : cases) EXPECT_EQ(Eval(c.expr), c.expected) << c.expr;
    // Resets the clock with an empty OleDate so later tests do not see the fixed date; EXPECT_EQ
    // never stops the loop, so this line is reached even when cases fail.
    vb::SetClockForTests(vb::OleDate());
}

TEST_F(ExpressionTest, TextAndNumberFunctions) {
    // CLng rounds halves to the even number, 2.5 to 2 and 3.5 to 4. Val stops at the first
    // character that cannot continue a number and takes only '.' as the decimal point, so
    // '12,5abc' gives 12, while CDbl and CStr use the locale's comma. Int rounds down (-2.5 to -3)
    // where Fix cuts toward zero (-2); CCur keeps four decimals, 1.23456 to 1.2346.
    const Case cases[] = {
        {"Left(Nombre, 3)", "Cañ"},
        {"Right(Nombre, 2)", "as"},
        {"Mid('abcdef', 2, 3)", "bcd"},
        {"Mid('abcdef', 4)", "def"},
        {"Len(Nombre)", "5"},
        {"Len(Nada)", "Null"},
        {"UCase(Nombre)", "CAÑAS"},
        {"LCase('ÑANDÚ')", "ñandú"},
        {"Trim('  a b  ')", "a b"},
        {"InStr(Nombre, 'ÑA')", "3"},
        {"InStr(3, 'abcabc', 'a')", "4"},
        {"Replace('a-b-c', '-', '+')", "a+b+c"},
        {"Val('12,5abc')", "12"},
        {"Val('  3.5kg')", "3.5"},
        {"CLng(2.5)", "2"},
        {"CLng(3.5)", "4"},
        {"CInt('7')", "7"},
        {"CDbl('1,5')", "1.5"},
        {"CCur(1.23456)", "1.2346"},
        {"CStr(1.5)", "1,5"},
        {"Int(-2.5)", "-3"},
        {"Fix(-2.5)", "-2"},
        {"Abs(-3)", "3"},
        {"Format(1234.5, '#,##0.00')", "1.234,50"},
        {"Format(7, '000')", "007"},
        {"Format(Nada, '0')", "Null"},
        {"Left$('abc', 1)", "a"},
    };
    for (const auto& c : cases) EXPECT_EQ(Eval(c.expr), c.expected) << c.expr;
}

TEST_F(ExpressionTest, FailuresAreVbErrorsWithJetNumbers) {
    // An expression and the VbError number it must raise.
    struct Bad {
        const char* expr;
        int number;
    };
    const Bad cases[] = {
        {"1 / Cero", vb::err::kDivisionByZero},
        {"CLng(Nada)", vb::err::kInvalidUseOfNull},
        {"NoExiste(1)", 3085},
    };
    // ADD_FAILURE runs only if Eval returns normally; an exception other than VbError is not
    // caught here.
    for (const auto& c : cases) {
        try {
            Eval(c.expr);
            ADD_FAILURE() << "no error for " << c.expr;
        } catch (const vb::VbError& e) {
            // The description goes into the message so a wrong number shows what was actually
            // raised.
            EXPECT_EQ(e.Number(), c.number) << c.expr << ": " << e.Description();
        }
    }
}

}  // namespace
}  // namespace jet::sql::test
