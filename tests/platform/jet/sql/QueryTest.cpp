// SELECT as Jet answers it: Spanish order, TOP with ties, First/Last, crosstabs,
// joins, unions, sub-queries, parameters, stored queries and other files.
#include <gmock/gmock.h>

#include "SqlFixture.h"
#include "platform/vb/VbError.h"

namespace jet::sql::test {
namespace {

using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

// Fixture for every QueryTest case: each test starts from the Ventas table seeded by SetUp, and
// the counts and sums in the tests below are traced against those five rows.
class QueryTest : public SqlFixture {
protected:
    // Calls the base fixture's SetUp before running its own script, which adds a table to what the
    // base set up.
    void SetUp() override {
        SqlFixture::SetUp();
        // The seeded rows get Ids 1 to 5 in insert order (Id 2 is Vino, 3 is Agua/Sur, 4 is
        // Caña/Sur, 5 is Café), with dates 5, 5, 6, 6 and 7 January. Norte totals 50 + 40 + 0.1 =
        // 90.1 and Sur 40 + 30 = 70.
        ExecScript(R"(CREATE TABLE Ventas (Id COUNTER PRIMARY KEY, Articulo TEXT(30), Almacen TEXT(10), Total CURRENCY, Fecha DATETIME)
;
INSERT INTO Ventas (Articulo, Almacen, Total, Fecha) VALUES ('Caña', 'Norte', 50, #2024-01-05#)
;
INSERT INTO Ventas (Articulo, Almacen, Total, Fecha) VALUES ('Vino', 'Norte', 40, #2024-01-05#)
;
INSERT INTO Ventas (Articulo, Almacen, Total, Fecha) VALUES ('Agua', 'Sur', 40, #2024-01-06#)
;
INSERT INTO Ventas (Articulo, Almacen, Total, Fecha) VALUES ('Caña', 'Sur', 30, #2024-01-06#)
;
INSERT INTO Ventas (Articulo, Almacen, Total, Fecha) VALUES ('Café', 'Norte', 0.1, #2024-01-07#))");
    }
};

// The expected order puts "cuna" before "chico" and "luz" before "llave", so ch and ll sort as
// letters of their own after c and l. "ñu" sorts after "nube", and "Árbol" falls between "ala" and
// "cuna", so accents and case do not change the order.
TEST_F(QueryTest, SpanishOrderTreatsChAndLlAsLettersAndIgnoresCase) {
    ExecScript("CREATE TABLE Nombres (Nombre TEXT(20))");
    for (const char* n : {"llave", "luz", "chico", "cuna", "dado", "ñu", "nube", "oso", "Árbol", "abeja", "Zumo", "ala"})
        Exec("INSERT INTO Nombres (Nombre) VALUES ('" + std::string(n) + "')");
    // The result is read as text, one Row per record, and only its first column is kept.
    Rows rows = Query("SELECT Nombre FROM Nombres ORDER BY Nombre");
    std::vector<std::string> names;
    for (const auto& r : rows) names.push_back(r[0]);
    EXPECT_THAT(names, ElementsAre("abeja", "ala", "Árbol", "cuna", "chico", "dado", "luz", "llave", "nube", "ñu",
                                   "oso", "Zumo"));

    // Equality ignores case: 'CHICO' finds the stored "chico".
    EXPECT_THAT(Query("SELECT Nombre FROM Nombres WHERE Nombre = 'CHICO'"), ElementsAre(Row{"chico"}));
    // Equality also ignores accents: 'arbol' finds "Árbol".
    EXPECT_THAT(Query("SELECT Nombre FROM Nombres WHERE Nombre = 'arbol'"), ElementsAre(Row{"Árbol"}));
    // "llave" lies between 'LU' and 'M' because ll is a letter after l. DESC therefore gives llave
    // before luz.
    EXPECT_THAT(Query("SELECT Nombre FROM Nombres WHERE Nombre > 'LU' AND Nombre < 'M' ORDER BY Nombre DESC"),
                ElementsAre(Row{"llave"}, Row{"luz"}));

    // 'ZUMO' differs from "Zumo" only in case. GROUP BY puts both in one group with a count of 2,
    // and DISTINCT below still yields 12 names from 13 rows.
    Exec("INSERT INTO Nombres (Nombre) VALUES ('ZUMO')");
    EXPECT_THAT(Query("SELECT Nombre, Count(*) AS n FROM Nombres WHERE Nombre Like 'z*' GROUP BY Nombre"),
                ElementsAre(::testing::Contains(std::string("2"))));
    EXPECT_EQ(Query("SELECT DISTINCT Nombre FROM Nombres").size(), 12u);
    // Texts made by expressions compare the same way in DISTINCT, UNION and ORDER BY.
    EXPECT_EQ(Query("SELECT DISTINCT Left(Nombre, 1) AS Inicial FROM Nombres").size(), 8u);  // a c d l n ñ o z
    // The upper-case and lower-case copies of each name compare equal, so the union merges 26
    // texts down to 12.
    EXPECT_EQ(Query("SELECT UCase(Nombre) FROM Nombres UNION SELECT LCase(Nombre) FROM Nombres").size(), 12u);
    // "Zumo" and "ZUMO" tie for the first place in DESC order, so TOP 1 keeps both. Their relative
    // order is not fixed, hence UnorderedElementsAre.
    EXPECT_THAT(Query("SELECT TOP 1 Nombre & '' AS N FROM Nombres ORDER BY N DESC"),
                UnorderedElementsAre(Row{"Zumo"}, Row{"ZUMO"}));
}

// TOP n keeps every row that ties with the last row kept on the ORDER BY keys. Without ORDER BY
// there are no ties, and n is exact.
TEST_F(QueryTest, TopKeepsTiesAtTheBoundary) {
    struct Case {
        const char* sql;
        std::size_t rows;
    };
    // Traces: ordered by Total DESC the values run 50, 40, 40, 30, 0.1, so TOP 2 gives 3 rows.
    // Ordered by Fecha the dates run 5, 5, 6, 6, 7, so TOP 3 gives 4 rows. 40 PERCENT of 5 rows is
    // 2, and with DESC the tie at 40 makes it 3. TOP 10 of 5 rows returns all 5. With DISTINCT,
    // the pair (Almacen, Total) gives five distinct rows, and the tie at 40 makes TOP 2 return 3.
    // UCase(Almacen) = NORTE ties across three distinct rows, and 50 PERCENT of the four distinct
    // totals is 2.
    const Case cases[] = {
        {"SELECT TOP 2 Articulo FROM Ventas ORDER BY Total DESC", 3},  // 50, 40, 40
        {"SELECT TOP 1 Articulo FROM Ventas ORDER BY Total DESC", 1},
        {"SELECT TOP 3 Articulo FROM Ventas ORDER BY Total DESC", 3},
        {"SELECT TOP 3 * FROM Ventas ORDER BY Fecha", 4},  // the 3rd and 4th share a date
        {"SELECT TOP 2 * FROM Ventas", 2},
        {"SELECT TOP 40 PERCENT * FROM Ventas ORDER BY Id", 2},
        {"SELECT TOP 1 Almacen, Sum(Total) AS Suma FROM Ventas GROUP BY Almacen ORDER BY Suma", 1},
        {"SELECT TOP 10 * FROM Ventas ORDER BY Total", 5},
        {"SELECT TOP 40 PERCENT Articulo FROM Ventas ORDER BY Total DESC", 3},  // 2 of 5, and the tie
        // DISTINCT: the ties among the distinct rows, counted after they are merged.
        {"SELECT DISTINCT TOP 2 Almacen, Total FROM Ventas ORDER BY Total DESC", 3},
        {"SELECT DISTINCT TOP 2 Total FROM Ventas ORDER BY Total DESC", 2},  // 50, 40 (twice, merged)
        {"SELECT DISTINCT TOP 1 Almacen FROM Ventas ORDER BY Almacen", 1},
        {"SELECT DISTINCT TOP 2 Almacen AS A, Total AS T FROM Ventas ORDER BY T DESC", 3},
        {"SELECT DISTINCT TOP 2 Ventas.Almacen, Ventas.Total FROM Ventas ORDER BY Ventas.Total DESC", 3},
        {"SELECT DISTINCT TOP 1 UCase(Almacen) AS U, Total FROM Ventas ORDER BY UCase(Almacen)", 3},
        {"SELECT DISTINCT TOP 1 * FROM Ventas ORDER BY Fecha", 2},
        {"SELECT DISTINCT TOP 1 Articulo FROM Ventas ORDER BY Articulo DESC", 1},
        {"SELECT DISTINCT TOP 50 PERCENT Total FROM Ventas ORDER BY Total", 2},  // half of 4 distinct
        {"SELECT DISTINCT TOP 2 Almacen FROM Ventas", 2},
    };
    // Each failure message carries the statement, so a failing case can be told from the others in
    // the loop.
    for (const auto& c : cases) EXPECT_EQ(Query(c.sql).size(), c.rows) << c.sql;
    // The group sums are Norte 90.1 and Sur 70, so ascending TOP 1 picks Sur alone.
    EXPECT_THAT(Query("SELECT TOP 1 Almacen, Sum(Total) AS Suma FROM Ventas GROUP BY Almacen ORDER BY Suma"),
                ElementsAre(Row{"Sur", "70"}));
}

// First and Last follow insertion order within each group. Norte's rows are Caña, Vino, Café and
// Sur's are Agua, Caña.
TEST_F(QueryTest, AggregatesFirstLastAndCurrencySums) {
    EXPECT_THAT(Query("SELECT Almacen, First(Articulo) AS Primero, Last(Articulo) AS Ultimo, Count(*) AS n "
                      "FROM Ventas GROUP BY Almacen ORDER BY Almacen"),
                ElementsAre(Row{"Norte", "Caña", "Café", "3"}, Row{"Sur", "Agua", "Caña", "2"}));
    // Nine more sales of 0.1 go to a new 'Bar' store with no Fecha. With the seeded Café they make
    // ten.
    for (int i = 0; i < 9; ++i)
        Exec("INSERT INTO Ventas (Articulo, Almacen, Total) VALUES ('Café', 'Bar', 0.1)");
    // Ten sales of 0.10 add up to exactly 1 once read back as Currency.
    EXPECT_THAT(Query("SELECT CCur(Sum(Total)) FROM Ventas WHERE Articulo = 'CAFÉ'"), ElementsAre(Row{"1"}));
    // Format returns the sum with a comma as the decimal separator, as the expected "1,00" shows.
    EXPECT_THAT(Query("SELECT Format(Sum(Total), '0.00') FROM Ventas WHERE Articulo = 'café'"),
                ElementsAre(Row{"1,00"}));
}

TEST_F(QueryTest, CrosstabMakesAColumnPerPivotValue) {
    const std::string sql =
        "TRANSFORM Sum(Ventas.Total) AS [El Valor] SELECT Ventas.Articulo AS Articulo, Sum(Ventas.Total) AS Total "
        "FROM Ventas GROUP BY Ventas.Articulo PIVOT Ventas.Almacen;";
    // The columns are the SELECT's row headings followed by one column for each distinct Almacen
    // value, in sorted order.
    EXPECT_THAT(Columns(sql), ElementsAre("Articulo", "Total", "Norte", "Sur"));
    // Rows come sorted by the GROUP BY column in Spanish order: "Café" precedes "Caña" because f
    // comes before ñ. Empty cells read "Null", and Caña's Total is 50 + 30 = 80.
    EXPECT_THAT(Query(sql), ElementsAre(Row{"Agua", "40", "Null", "40"}, Row{"Café", "0.1", "0.1", "Null"},
                                        Row{"Caña", "80", "50", "30"}, Row{"Vino", "40", "40", "Null"}));
    // Fixed headings, and a cell made of a formatted aggregate.
    const std::string fixed =
        "TRANSFORM Format(Sum(Total),'0') SELECT Almacen FROM Ventas GROUP BY Almacen PIVOT Articulo IN ('Caña', 'Te')";
    EXPECT_THAT(Columns(fixed), ElementsAre("Almacen", "Caña", "Te"));
    EXPECT_THAT(Query(fixed), ElementsAre(Row{"Norte", "50", "Null"}, Row{"Sur", "30", "Null"}));
    // The statement kind is Crosstab even when the pivot headings are fixed.
    EXPECT_EQ(Translate(fixed).kind, StatementKind::Crosstab);
    // Numbers and dates head their columns as Jet writes them, in the order of their values.
    EXPECT_THAT(Columns("TRANSFORM Count(*) SELECT Almacen FROM Ventas GROUP BY Almacen PIVOT Total"),
                ElementsAre("Almacen", "0,1", "30", "40", "50"));
    // Norte has one sale each of 50, 40 and 0.1, and Sur one each of 40 and 30. The remaining
    // cells are Null.
    EXPECT_THAT(Query("TRANSFORM Count(*) SELECT Almacen FROM Ventas GROUP BY Almacen PIVOT Total"),
                ElementsAre(Row{"Norte", "1", "Null", "1", "1"}, Row{"Sur", "Null", "1", "1", "Null"}));
    // The WHERE drops the 0.1 sale of 7 January, so only two dates remain. Each heads a column
    // written day first.
    EXPECT_THAT(Columns("TRANSFORM Sum(Total) SELECT Almacen FROM Ventas WHERE Total > 1 GROUP BY Almacen PIVOT Fecha"),
                ElementsAre("Almacen", "05/01/2024", "06/01/2024"));
    // A pivot expression heads its columns with computed values: 0.1 × 10 = 1, 30 × 10 = 300, and
    // so on.
    EXPECT_THAT(Columns("TRANSFORM Sum(Total) SELECT Almacen FROM Ventas GROUP BY Almacen PIVOT Total * 10"),
                ElementsAre("Almacen", "1", "300", "400", "500"));
    // Rows without a pivot value make a first column of their own.
    Exec("INSERT INTO Ventas (Articulo, Almacen, Total) VALUES ('Té', Null, 2)");
    // Total < 45 drops only the Caña sale of 50, so Caña's row keeps just Sur's 30.
    const std::string nulls = "TRANSFORM Sum(Total) SELECT Articulo FROM Ventas WHERE Total < 45 GROUP BY Articulo "
                              "PIVOT Almacen";
    // The "<>" column for the Null pivot value comes before the named headings.
    EXPECT_THAT(Columns(nulls), ElementsAre("Articulo", "<>", "Norte", "Sur"));
    EXPECT_THAT(Query(nulls), ElementsAre(Row{"Agua", "Null", "Null", "40"}, Row{"Café", "Null", "0.1", "Null"},
                                          Row{"Caña", "Null", "Null", "30"}, Row{"Té", "2", "Null", "Null"},
                                          Row{"Vino", "Null", "40", "Null"}));
}

TEST_F(QueryTest, CrosstabReadAsASourceGivesItsOwnColumns) {
    // The keys of m_queries are lowercase while the statements name the queries capitalised
    // ("Subtotales", "Cruce"), so stored-query lookup ignores case.
    m_queries["subtotales"] =
        "SELECT Ventas.Articulo AS Factura, Ventas.Almacen AS Familia, Ventas.Total AS Subtotal "
        "FROM Ventas ORDER BY Ventas.Id DESC";
    m_queries["cruce"] =
        "TRANSFORM Format(Sum(Subtotales.Subtotal),'0.00') AS [El Valor] SELECT Subtotales.Factura "
        "AS Factura FROM Subtotales GROUP BY Subtotales.Factura PIVOT Subtotales.Familia";
    m_queries["fijo"] =
        "TRANSFORM Sum(Total) SELECT Articulo FROM Ventas GROUP BY Articulo PIVOT Almacen IN ('Sur', "
        "'Oeste')";
    m_queries["veces"] = "SELECT Articulo, Count(*) AS Cuenta FROM Ventas GROUP BY Articulo";
    // Raising m_generation after editing m_queries makes earlier translations stale. The cache
    // test below shows that an unannounced change is not seen.
    ++m_generation;
    struct Case {
        const char* sql;
        std::vector<std::string> columns;
        Rows rows;
    };
    // Traces: Cruce formats each sum with '0.00', giving "40,00". Only Caña has more than one
    // sale, so the join with Veces keeps just that row. The cross product with Veces filtered to
    // Cuenta > 1 pairs each Cruce row with Caña's count of 2, giving four rows in DESC order. Only
    // Agua has a Null Norte cell. Fijo's 'Oeste' column has no data and reads Null.
    const Case cases[] = {
        {"SELECT * FROM Cruce",
         {"Factura", "Norte", "Sur"},
         {{"Agua", "Null", "40,00"}, {"Café", "0,10", "Null"}, {"Caña", "50,00", "30,00"}, {"Vino", "40,00", "Null"}}},
        {"SELECT Cruce.*, v.Cuenta FROM Cruce INNER JOIN Veces AS v ON Cruce.Factura = v.Articulo WHERE v.Cuenta > 1",
         {"Factura", "Norte", "Sur", "Cuenta"},
         {{"Caña", "50,00", "30,00", "2"}}},
        // Read beside another query without a join, as the tax breakdown by invoice is.
        {"PARAMETERS Valor Currency; SELECT Cruce.*, Format(Veces.Cuenta,'0.00') AS Total FROM Cruce, Veces "
         "WHERE Veces.Cuenta > 1 ORDER BY Cruce.Factura DESC",
         {"Factura", "Norte", "Sur", "Total"},
         {{"Vino", "40,00", "Null", "2,00"},
          {"Caña", "50,00", "30,00", "2,00"},
          {"Café", "0,10", "Null", "2,00"},
          {"Agua", "Null", "40,00", "2,00"}}},
        {"SELECT c.Sur FROM Cruce AS c WHERE c.Norte Is Null", {"Sur"}, {{"40,00"}}},
        {"SELECT Articulo, Sur, Oeste FROM Fijo WHERE Sur Is Not Null",
         {"Articulo", "Sur", "Oeste"},
         {{"Agua", "40", "Null"}, {"Caña", "30", "Null"}}},
    };
    for (const auto& c : cases) {
        // Columns and Query are checked separately, so a heading mismatch and a data mismatch are
        // reported on their own.
        EXPECT_EQ(Columns(c.sql), c.columns) << c.sql;
        EXPECT_EQ(Query(c.sql), c.rows) << c.sql;
    }
    // Its columns follow the data, with no schema change to announce it.
    EXPECT_THAT(Columns("SELECT * FROM Cruce"), ElementsAre("Factura", "Norte", "Sur"));
    // A sale in a new store adds an "Este" column, sorted before "Norte". No generation bump is
    // needed because the crosstab's columns come from the data.
    Exec("INSERT INTO Ventas (Articulo, Almacen, Total) VALUES ('Té', 'Este', 2)");
    EXPECT_THAT(Columns("SELECT * FROM Cruce"), ElementsAre("Factura", "Este", "Norte", "Sur"));
    EXPECT_THAT(Query("SELECT Factura, Este FROM Cruce WHERE Este Is Not Null"), ElementsAre(Row{"Té", "2,00"}));
}

TEST_F(QueryTest, JoinsNestedInParentheses) {
    // Tapa points to family 99, which has no row in Familias, and has no price. The two joins
    // below drop it or keep it depending on the join kind.
    ExecScript(R"(CREATE TABLE Articulos (Id_Articulo LONG PRIMARY KEY, Nombre TEXT(30), Id_Familia LONG)
;
CREATE TABLE Familias (Id_Familia LONG PRIMARY KEY, Nombre TEXT(30))
;
CREATE TABLE Precios (Id_Articulo LONG, Turno LONG, Precio CURRENCY)
;
INSERT INTO Articulos VALUES (1, 'Caña', 10)
;
INSERT INTO Articulos VALUES (2, 'Vino', 10)
;
INSERT INTO Articulos VALUES (3, 'Tapa', 99)
;
INSERT INTO Familias VALUES (10, 'Bebidas')
;
INSERT INTO Precios VALUES (1, 1, 1.5)
;
INSERT INTO Precios VALUES (2, 1, 2.25))");
    // The inner joins drop Tapa. The second ON condition also restricts Precios to Turno 1.
    EXPECT_THAT(Query("SELECT Articulos.Nombre, Familias.Nombre AS Familia, Precios.Precio FROM (Articulos "
                      "INNER JOIN Familias ON Articulos.Id_Familia = Familias.Id_Familia) INNER JOIN Precios ON "
                      "(Articulos.Id_Articulo = Precios.Id_Articulo) AND (Precios.Turno = 1) ORDER BY Articulos.Nombre"),
                ElementsAre(Row{"Caña", "Bebidas", "1.5"}, Row{"Vino", "Bebidas", "2.25"}));
    // The LEFT JOIN keeps Tapa with a Null price, and the outer RIGHT JOIN keeps it although
    // family 99 is missing, so f.Nombre is Null. "Precios p" takes an alias without AS.
    EXPECT_THAT(Query("SELECT a.Nombre, f.Nombre FROM Familias AS f RIGHT JOIN (Articulos AS a LEFT JOIN Precios p "
                      "ON a.Id_Articulo = p.Id_Articulo) ON f.Id_Familia = a.Id_Familia WHERE p.Precio Is Null"),
                ElementsAre(Row{"Tapa", "Null"}));
    // DISTINCTROW is accepted over a comma join, and ORDER BY 1 sorts by the first column's
    // position.
    EXPECT_THAT(Query("SELECT DISTINCTROW Articulos.Nombre FROM Articulos, Familias WHERE "
                      "Articulos.Id_Familia = Familias.Id_Familia ORDER BY 1"),
                ElementsAre(Row{"Caña"}, Row{"Vino"}));
}

TEST_F(QueryTest, UnionsAndSubqueries) {
    // UNION merges duplicates, so Caña, which appears in both stores, appears once. ORDER BY may
    // use the first member's qualified name, and DESC in Spanish order gives Vino, Caña, Café,
    // Agua.
    EXPECT_THAT(Query("SELECT Articulo FROM Ventas WHERE Almacen = 'Norte' UNION SELECT Articulo FROM Ventas WHERE "
                      "Almacen = 'Sur' ORDER BY Ventas.Articulo DESC"),
                ElementsAre(Row{"Vino"}, Row{"Caña"}, Row{"Café"}, Row{"Agua"}));
    // UNION ALL keeps all 5 + 5 rows.
    EXPECT_EQ(Query("SELECT Articulo FROM Ventas UNION ALL SELECT Articulo FROM Ventas").size(), 10u);
    // Sorted by qualified names and aliases of the first member.
    EXPECT_THAT(Query("SELECT Ventas.Almacen, Sum(Ventas.Total) AS Suma FROM Ventas GROUP BY Ventas.Almacen UNION "
                      "SELECT 'Todos', Sum(Total) FROM Ventas ORDER BY Ventas.Almacen;"),
                ElementsAre(Row{"Norte", "90.1"}, Row{"Sur", "70"}, Row{"Todos", "160.1"}));
    // The first member's alias Suma also orders the second member's constant 1. DESC puts 90.1,
    // 70, 1 in that order.
    EXPECT_THAT(Query("SELECT Ventas.Almacen, Sum(Ventas.Total) AS Suma FROM Ventas GROUP BY Ventas.Almacen UNION "
                      "SELECT 'Todos', 1 FROM Ventas ORDER BY Suma DESC, Ventas.Almacen"),
                ElementsAre(Row{"Norte", "90.1"}, Row{"Sur", "70"}, Row{"Todos", "1"}));
    // The scalar sub-query gives 50, which only the Norte Caña row reaches.
    EXPECT_THAT(Query("SELECT Articulo FROM Ventas WHERE Total = (SELECT Max(Total) FROM Ventas)"),
                ElementsAre(Row{"Caña"}));
    // The correlated average is (50 + 40 + 0.1) / 3 ≈ 30.03 for Norte, which Caña and Vino exceed.
    // For Sur it is 35, which Agua's 40 exceeds and Caña's 30 does not.
    EXPECT_THAT(Query("SELECT v.Articulo FROM Ventas AS v WHERE v.Total > (SELECT Avg(w.Total) FROM Ventas AS w "
                      "WHERE w.Almacen = v.Almacen) ORDER BY v.Articulo"),
                ElementsAre(Row{"Agua"}, Row{"Caña"}, Row{"Vino"}));
    // The derived table counts Norte 3 and Sur 2, so only Norte passes n > 2.
    EXPECT_THAT(Query("SELECT q.Almacen, q.n FROM (SELECT Almacen, Count(*) AS n FROM Ventas GROUP BY Almacen) AS q "
                      "WHERE q.n > 2"),
                ElementsAre(Row{"Norte", "3"}));
    // 'SUR' matches Sur, whose articles are Agua and Caña. The five rows that remain after NOT IN
    // are Vino and Café, giving a count of 2.
    EXPECT_THAT(Query("SELECT Count(*) FROM Ventas WHERE Articulo NOT IN (SELECT Articulo FROM Ventas WHERE "
                      "Almacen = 'SUR')"),
                ElementsAre(Row{"2"}));
}

TEST_F(QueryTest, ParametersDeclaredAndUnknownNames) {
    // The bracketed uses [FECHA1] and [fecha 2] match the declarations regardless of case.
    // [Minimo] is undeclared and becomes a third parameter with no type.
    Translation t = Translate(
        "PARAMETERS Fecha1 DateTime, [Fecha 2] DateTime; SELECT Count(*) FROM Ventas WHERE Fecha Between [FECHA1] "
        "And [fecha 2] AND Total >= [Minimo]");
    // Parameters are listed with their declared spelling, in order of appearance.
    EXPECT_THAT(t.parameters, ElementsAre("Fecha1", "Fecha 2", "Minimo"));
    EXPECT_THAT(t.parameter_types, ElementsAre(JetType::Date, JetType::Date, std::nullopt));
    // A declared type of Value gives no JetType, and "Text ( 255 )" with inner spaces is read as
    // Text.
    EXPECT_THAT(Translate("PARAMETERS Valor Currency, [Nombre] Text ( 255 ), Otro Value; SELECT [Valor] + 1, "
                          "[Nombre], [Otro] FROM Ventas")
                    .parameter_types,
                ElementsAre(JetType::Currency, JetType::Text, std::nullopt));
    // A type name that Jet does not know throws VbError.
    EXPECT_THROW(Translate("PARAMETERS Valor Dinero; SELECT [Valor] FROM Ventas"), vb::VbError);
    // Values are passed as text, in the order of t.parameters. With these values exactly one sale
    // passes.
    EXPECT_THAT(Query("PARAMETERS Fecha1 DateTime, [Fecha 2] DateTime; SELECT Count(*) FROM Ventas WHERE Fecha "
                      "Between [FECHA1] And [fecha 2] AND Total >= [Minimo]",
                      {"45296", "45296", "45"}),
                ElementsAre(Row{"1"}));
    // A name that is no column of the tables in FROM is asked for.
    EXPECT_THAT(Query("SELECT Articulo FROM Ventas WHERE Id = [tmpId]", {"2"}), ElementsAre(Row{"Vino"}));
    // A bracketed name that is not a column is listed as a parameter. The Query above fills it
    // with "2" and gets Vino.
    EXPECT_THAT(Translate("SELECT Articulo FROM Ventas WHERE Id = [tmpId]").parameters, ElementsAre("tmpId"));
}

TEST_F(QueryTest, ResultColumnsCarryJetsTypes) {
    using T = std::optional<JetType>;
    struct Case {
        const char* sql;
        std::vector<T> types;
    };
    const Case cases[] = {
        {"SELECT Id, Articulo, Total, Fecha FROM Ventas",
         {JetType::Long, JetType::Text, JetType::Currency, JetType::Date}},
        {"SELECT Fecha + 1, Fecha - Fecha, Total = 0, 'x' & Id, 1, 1.5 FROM Ventas",
         {JetType::Date, JetType::Double, JetType::Boolean, JetType::Text, JetType::Long, JetType::Double}},
        // Arithmetic widens its operands' types; Currency keeps to whole numbers.
        {"SELECT Total * 2, Total + Id, Total * 1.5, CInt(Id) + Id, CInt(Id) * CInt(Id), CByte(1) + CByte(2) FROM Ventas",
         {JetType::Currency, JetType::Currency, JetType::Double, JetType::Long, JetType::Integer, JetType::Byte}},
        {"SELECT Total / 2, CInt(Id) / 2, CInt(Id) / CInt(2), CSng(Id) + Id, CSng(Id) * CInt(2), Total - CSng(1) FROM Ventas",
         {JetType::Double, JetType::Double, JetType::Single, JetType::Double, JetType::Single, JetType::Double}},
        {"SELECT Id \\ 2, Total \\ 2, CInt(Id) Mod CInt(3), 2 ^ 2, -Total, Fecha - 1, Null + Id, (Total = 0) + 1, Articulo + 1 "
         "FROM Ventas",
         {JetType::Long, JetType::Long, JetType::Integer, JetType::Double, JetType::Currency, JetType::Date, JetType::Long,
          JetType::Long, T{}}},
        {"SELECT Sum(Total), Avg(Total), Count(*), Max(Fecha), Sum(Id), First(Articulo) FROM Ventas",
         {JetType::Currency, JetType::Currency, JetType::Long, JetType::Date, JetType::Long, JetType::Text}},
        {"SELECT CCur(Id), CLng(Total), IIf(Id > 1, Fecha, Null), Nz(Total, 0), IIf(Id > 1, 'a', 1) FROM Ventas",
         {JetType::Currency, JetType::Long, JetType::Date, T{}, JetType::Text}},
        {"SELECT Articulo FROM Ventas UNION SELECT Almacen FROM Ventas", {JetType::Text}},
        {"SELECT *, Id FROM Ventas",
         {JetType::Long, JetType::Text, JetType::Text, JetType::Currency, JetType::Date, JetType::Long}},
        {"SELECT q.* FROM (SELECT Id FROM Ventas) AS q", {}},  // a sub-query's columns are not listed
        {"TRANSFORM Sum(Total) SELECT Almacen FROM Ventas GROUP BY Almacen PIVOT Articulo IN ('Caña')",
         {JetType::Text, JetType::Currency}},
        // A stored query's columns, crosstabs included; a union's members may disagree.
        {"SELECT Cruce.*, d.* FROM Cruce, Dias AS d", {JetType::Text, JetType::Currency, JetType::Date, JetType::Long}},
        {"SELECT * FROM Cruce", {JetType::Text, JetType::Currency}},
        {"SELECT u.* FROM Unidos AS u", {}},
    };
    // The stored queries are set after the cases are built but before any translation, and the
    // generation bump below makes them visible.
    m_queries["cruce"] = "TRANSFORM Sum(Total) SELECT Almacen FROM Ventas GROUP BY Almacen PIVOT Articulo IN ('Caña')";
    m_queries["dias"] = "SELECT Fecha + 1 AS Siguiente, Count(*) AS Cuantas FROM Ventas GROUP BY Fecha";
    m_queries["unidos"] = "SELECT Total FROM Ventas UNION SELECT Id FROM Ventas";
    ++m_generation;
    // Only column_types is compared. Translate runs no statement here.
    for (const auto& c : cases) EXPECT_EQ(Translate(c.sql).column_types, c.types) << c.sql;
}

TEST_F(QueryTest, NamesAfterAsAndFormReferences) {
    // A quoted text after AS names the column, as Jet allows.
    EXPECT_THAT(Columns("SELECT 'lang_' & Almacen as 'ICO', Articulo AS Art FROM Ventas"), ElementsAre("ICO", "Art"));
    EXPECT_THAT(Query("SELECT 'lang_' & Almacen as 'ICO' FROM Ventas WHERE Id = 3"), ElementsAre(Row{"lang_Sur"}));
    // A reference to a form's control is asked for, however many parts it has.
    Translation t = Translate("SELECT Articulo FROM Ventas WHERE Id = [Forms]![Pedido]![Linea] OR Id = Forms!Pedido!Otra");
    EXPECT_THAT(t.parameters, ElementsAre("Forms!Pedido!Linea", "Forms!Pedido!Otra"));
    // Filling the form reference with "2" selects Vino.
    EXPECT_THAT(Query("SELECT Articulo FROM Ventas WHERE Id = [Forms]![Pedido]![Linea]", {"2"}), ElementsAre(Row{"Vino"}));
    // "Table!Column" with a table in FROM reads the column rather than asking for a parameter. Id
    // 4 is the Sur Caña row.
    EXPECT_THAT(Query("SELECT [Ventas]![Articulo] FROM Ventas WHERE Ventas!Id = 4"), ElementsAre(Row{"Caña"}));
}

TEST_F(QueryTest, DateTextAgainstADateColumnIsReadAsADate) {
    // The text '05/01/2024' is read day first as 5 January, which matches two sales.
    EXPECT_THAT(Query("SELECT Count(*) FROM Ventas WHERE Fecha = '05/01/2024'"), ElementsAre(Row{"2"}));
    // The builders' own forms: 'yyyy/mm/dd', with a time, and a time alone.
    EXPECT_THAT(Query("SELECT Count(*) FROM Ventas WHERE Fecha = '2024/01/05'"), ElementsAre(Row{"2"}));
    // Every sale up to 6 January at midnight falls before 00:00:01, which makes 4 rows.
    EXPECT_THAT(Query("SELECT Count(*) FROM Ventas WHERE Fecha < '2024/01/06 00:00:01'"), ElementsAre(Row{"4"}));
    // Inside a # literal the date is read month first, so #1/6/2024# is 6 January, matching Ids 3,
    // 4 and 5.
    EXPECT_THAT(Query("SELECT Count(*) FROM Ventas WHERE Fecha >= #1/6/2024#"), ElementsAre(Row{"3"}));
    // Fecha + 1 = 7 January holds for the two sales of 6 January.
    EXPECT_THAT(Query("SELECT Count(*) FROM Ventas WHERE Fecha + 1 = #2024-01-07#"), ElementsAre(Row{"2"}));
    // A time alone is stored as a fraction of a day: 10:30 is 10.5 / 24 = 0.4375.
    Exec("UPDATE Ventas SET Fecha = '10:30:00' WHERE Id = 5");
    EXPECT_THAT(Query("SELECT Fecha, Format(Fecha, 'hh:nn') FROM Ventas WHERE Id = 5"),
                ElementsAre(Row{"0.4375", "10:30"}));
}

TEST_F(QueryTest, StoredQueriesByNameAndCacheGenerations) {
    // The first use needs no generation bump because nothing has been translated yet.
    m_queries["norte"] = "SELECT * FROM Ventas WHERE Almacen = 'Norte'";
    EXPECT_THAT(Query("SELECT Count(*) FROM Norte"), ElementsAre(Row{"3"}));
    EXPECT_THAT(Query("SELECT n.Articulo FROM Norte AS n WHERE n.Total > 45"), ElementsAre(Row{"Caña"}));
    // The owner of the context says when a stored query changed.
    m_queries["norte"] = "SELECT * FROM Ventas WHERE Almacen = 'Sur'";
    ++m_generation;
    EXPECT_THAT(Query("SELECT Count(*) FROM Norte"), ElementsAre(Row{"2"}));
    // A change the owner does not announce is not seen until it forgets its translations
    // (as a database does when it closes, so that a new one never inherits them).
    m_queries["norte"] = "SELECT * FROM Ventas WHERE Almacen = 'Norte'";
    // The count is still 2: the translation cached for the 'Sur' text is served.
    EXPECT_THAT(Query("SELECT Count(*) FROM Norte"), ElementsAre(Row{"2"}));
    // The fixture is passed as the owner whose cached translations are dropped.
    ForgetTranslations(this);
    EXPECT_THAT(Query("SELECT Count(*) FROM Norte"), ElementsAre(Row{"3"}));
    // A stored query that reads itself is refused, not expanded forever.
    m_queries["bucle"] = "SELECT * FROM Bucle";
    ++m_generation;
    // A self-referencing stored query throws VbError instead of being expanded.
    EXPECT_THROW(Translate("SELECT * FROM Bucle"), vb::VbError);
}

TEST_F(QueryTest, TablesOfAnotherFileThroughIn) {
    // Builds a second SQLite file directly through the sqlite3 API, with a case-insensitive
    // Nombre.
    sqlite3* other = nullptr;
    const std::string path = Folder() + "/otra.db";
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    sqlite3_exec(other, "CREATE TABLE Clientes (Id INTEGER, Nombre TEXT COLLATE NOCASE); INSERT INTO Clientes "
                        "VALUES (1, 'Ana'), (2, 'Luis')",
                 nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // The file is attached each time such a statement is read: the attachment belongs to
    // the connection, so these statements are not served from the cache.
    int attached = 0;
    // The original attach callback is copied into the lambda, so attaching still works while calls
    // are counted.
    auto attach = m_ctx.attach;
    m_ctx.attach = [&attached, attach](std::string_view file) {
        ++attached;
        return attach(file);
    };
    // The same statement run twice attaches twice, which proves that neither run came from the
    // cache.
    for (int i = 0; i < 2; ++i)
        EXPECT_THAT(Query("SELECT Nombre FROM Clientes IN '" + path + "' WHERE Id = 2"), ElementsAre(Row{"Luis"}));
    EXPECT_EQ(attached, 2);
    // The IN '' [;DATABASE=...] form names the file too, and DESC gives Luis before Ana.
    EXPECT_THAT(Query("SELECT c.Nombre FROM Clientes AS c IN '' [;DATABASE=" + path + "] ORDER BY c.Nombre DESC"),
                ElementsAre(Row{"Luis"}, Row{"Ana"}));
    // An INSERT can write into the other file: Id 1 + 10 = 11, carrying the article Caña.
    Exec("INSERT INTO Clientes IN '" + path + "' (Id, Nombre) SELECT Id + 10, Articulo FROM Ventas WHERE Id = 1");
    EXPECT_THAT(Query("SELECT Nombre FROM Clientes IN '" + path + "' WHERE Id = 11"), ElementsAre(Row{"Caña"}));
    // The connect-string prefix of a linked table, and a copy into the other file.
    EXPECT_THAT(Query("SELECT c.Nombre FROM [;DATABASE=" + path + "].Clientes AS c WHERE c.Id = 1"),
                ElementsAre(Row{"Ana"}));
    // A double-quoted path is also accepted. SELECT INTO creates Copia there with the two Sur
    // sales.
    Exec("SELECT Articulo, Total INTO Copia IN \"" + path + "\" FROM Ventas WHERE Almacen = 'Sur'");
    EXPECT_THAT(Query("SELECT Count(*) FROM [;DATABASE=" + path + "].[Copia]"), ElementsAre(Row{"2"}));
}

TEST_F(QueryTest, LinkedTablesAreReadAndWrittenInTheirOwnFile) {
    sqlite3* other = nullptr;
    const std::string path = Folder() + "/clientes.db";
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    sqlite3_exec(other, "CREATE TABLE Clientes (Id INTEGER, Nombre TEXT COLLATE NOCASE, Saldo REAL); INSERT INTO "
                        "Clientes VALUES (1, 'Ana', 0), (2, 'Luis', 5)",
                 nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // The key of m_links is lowercase, and the entry holds the attached file and the source table
    // name. The generation bump makes the link visible to translations.
    m_links["remotos"] = LinkedTable{m_ctx.attach(path), "Clientes"};
    ++m_generation;

    EXPECT_THAT(Query("SELECT Remotos.Nombre FROM Remotos WHERE Remotos.Id = 2"), ElementsAre(Row{"Luis"}));
    EXPECT_THAT(Query("SELECT r.Nombre FROM Remotos AS r INNER JOIN Ventas ON r.Id = Ventas.Id WHERE Ventas.Id = 1"),
                ElementsAre(Row{"Ana"}));
    // Exec returns the number of rows affected.
    EXPECT_EQ(Exec("INSERT INTO Remotos (Id, Nombre) VALUES (3, 'Eva')"), 1);
    // Ids 2 and 3 (Luis and Eva) meet Id >= 2.
    EXPECT_EQ(Exec("UPDATE Remotos SET Saldo = Saldo + 1 WHERE Id >= 2"), 2);
    // Id 1's Saldo takes Ventas Id 1's Total of 50.
    EXPECT_EQ(Exec("UPDATE Remotos INNER JOIN Ventas ON Remotos.Id = Ventas.Id SET Remotos.Saldo = Ventas.Total "
                   "WHERE Ventas.Id = 1"),
              1);
    // 'eva' matches the stored "Eva".
    EXPECT_EQ(Exec("DELETE * FROM Remotos WHERE Remotos.Nombre = 'eva'"), 1);
    // The join limits the delete to Id 2, which is Luis.
    EXPECT_EQ(Exec("DELETE Remotos.* FROM Remotos INNER JOIN Ventas ON Remotos.Id = Ventas.Id WHERE Ventas.Id = 2"), 1);
    // The rows changed are the source table's, in the other file.
    EXPECT_THAT(Query("SELECT Id, Saldo FROM Clientes IN '" + path + "' ORDER BY Id"), ElementsAre(Row{"1", "50"}));
}

TEST_F(QueryTest, FilesOfOtherKindsAreHandedOverAsRows) {
    // Excel and dBase files cannot be tables of SQLite: the statement gives the rows and
    // says where they go; reading from such a file is refused with Jet's number.
    struct Case {
        std::string sql;
        StatementKind kind;
        ExternalTarget target;
        std::size_t rows;
    };
    // The ISAM name is the connect string without its trailing ';'. Columns are filled only when
    // the statement lists them. The row counts are 5 sales, 2 Sur sales, 1 row for Id 1, and one
    // VALUES row.
    const Case cases[] = {
        {"select *  INTO Hoja1 In \"c:\\exp\\ventas.xls\" \"Excel 8.0;\" from Ventas", StatementKind::SelectInto,
         {"Excel 8.0", "c:\\exp\\ventas.xls", "Hoja1", {}}, 5},
        {"INSERT INTO Hoja1 In \"c:\\exp\\ventas.xls\" \"Excel 5.0;\"  select * from Ventas WHERE Almacen = 'Sur'",
         StatementKind::InsertSelect, {"Excel 5.0", "c:\\exp\\ventas.xls", "Hoja1", {}}, 2},
        {"SELECT Articulo INTO [dBase III;DATABASE=/tmp/dbf].[ventas] FROM Ventas WHERE Id = 1",
         StatementKind::SelectInto, {"dBase III", "/tmp/dbf", "ventas", {}}, 1},
        {"INSERT INTO Hoja IN 'x.xls' 'Excel 8.0;' (A, B) VALUES (1, 'uno')", StatementKind::Insert,
         {"Excel 8.0", "x.xls", "Hoja", {"A", "B"}}, 1},
    };
    for (const auto& c : cases) {
        Translation t = Translate(c.sql);
        EXPECT_EQ(t.kind, c.kind) << c.sql;
        // ASSERT_TRUE ends the whole test on failure, so the later cases are then skipped.
        ASSERT_TRUE(t.external) << c.sql;
        EXPECT_EQ(t.external->isam, c.target.isam);
        EXPECT_EQ(t.external->path, c.target.path);
        EXPECT_EQ(t.external->table, c.target.table);
        EXPECT_EQ(t.external->columns, c.target.columns);
        // For such a statement Query returns the rows to be handed over rather than writing them
        // anywhere.
        EXPECT_EQ(Query(c.sql).size(), c.rows) << c.sql;
    }
    // For an external INSERT, Columns gives the target's listed column names.
    EXPECT_THAT(Columns("INSERT INTO Hoja IN 'x.xls' 'Excel 8.0;' (A, B) VALUES (1, 'uno')"), ElementsAre("A", "B"));
    // Reading from a workbook must throw VbError numbered 3170. Any acceptance is reported through
    // ADD_FAILURE.
    try {
        Translate("SELECT * FROM [Excel 8.0;DATABASE=c:\\x.xls].[Hoja1]");
        ADD_FAILURE() << "reading a workbook was accepted";
    } catch (const vb::VbError& e) {
        EXPECT_EQ(e.Number(), 3170);
    }
}

}  // namespace
}  // namespace jet::sql::test

namespace jet::sql::test {
namespace {

// Fixture with no seeded table; each test creates only the table it needs.
class MalformedTest : public SqlFixture {};

// Every statement must be refused by Translate with the Jet error number listed beside it.
TEST_F(MalformedTest, StatementsJetRefusesGiveItsNumbers) {
    ExecScript("CREATE TABLE T (A LONG, B TEXT(10))");
    struct Case {
        const char* sql;
        int number;
    };
    const Case cases[] = {
        {"SELEC * FROM T", 3129},
        {"", 3129},
        {"SELECT * FROM", 3131},
        {"SELECT * FROM T INNER JOIN", 3131},
        {"SELECT A FROM T WHERE (A = 1", 3075},
        {"SELECT 'abc FROM T", 3075},
        {"SELECT [A FROM T", 3075},
        {"SELECT A FROM T WHERE A = #2024-13-45#", 3075},
        {"SELECT A FROM T WHERE A = #32/13/2024#", 3075},
        {"SELECT NoExiste(A) FROM T", 3085},
        {"SELECT Left(B) FROM T", 3075},
        {"SELECT * FROM T; SELECT 1", 3142},
        {"INSERT INTO T (A VALUES (1)", 3134},
        {"INSERT INTO T (A, B) VALUES (1)", 3346},
        {"INSERT INTO T VALUES (1, 'x', 2)", 3346},
        // Parentheses hold queries, never an action statement.
        {"(INSERT INTO T (A) VALUES (1))", 3129},
        {"((DELETE * FROM T))", 3129},
        {"(UPDATE T SET A = 1)", 3129},
        // Without a column list the result columns go to the fields of their names.
        {"INSERT INTO T SELECT A, B AS C FROM T", 3127},
        {"INSERT INTO T SELECT A + 1 FROM T", 3127},
        {"UPDATE T SET = 1", 3144},
        {"UPDATE T SET X.A = 1", 3144},
        {"DELETE FROM", 3131},
        {"DELETE X.* FROM T", 3128},
        {"CREATE TABLE U (A FOO)", 3259},
        {"CREATE TABLE U (A LONG, A TEXT)", 3191},
        {"SELECT TOP x * FROM T", 3075},
        {"SELECT A FROM T WHERE A = 1 Eqv 1", 3075},
        {"TRANSFORM Sum(A) SELECT B FROM T GROUP BY B", 3075},
        {"CREATE INDEX I ON T (A) WITH IGNORE NULL DISALLOW NULL", 3291},
        {"CREATE INDEX I ON T A", 3291},
        {"ALTER TABLE T ADD CONSTRAINT PK PRIMARY KEY A", 3293},
        {"ALTER TABLE T ADD PRIMARY KEY (A)", 3293},
        {"ALTER TABLE T ADD CONSTRAINT PK FOREIGN KEY (A)", 3293},
        {"DROP INDEX I", 3295},
        {"CREATE TABLE U A LONG", 3290},
        {"CREATE TABLE U (A TEXT(300))", 3292},
        {"CREATE TABLE U ()", 3290},
        {"SELECT * FROM T IN ''", 3024},
        {"SELECT * FROM [;DATABASE=].T", 3024},
        {"SELECT Switch(A = 1) FROM T", 3075},
        {"SELECT Choose(1) FROM T", 3075},
        {"SELECT A AS '' FROM T", 3075},
        {"SELECT * FROM T ORDER", 3138},
        {"SELECT * FROM T ORDER BY", 3138},
        {"SELECT * FROM T ORDER BY A,", 3075},
        {"SELECT FROM T", 3141},
    };
    // Translate must throw for each case. Reaching ADD_FAILURE means the statement was accepted.
    for (const auto& c : cases) {
        try {
            Translate(c.sql);
            ADD_FAILURE() << "accepted: " << c.sql;
        } catch (const vb::VbError& e) {
            EXPECT_EQ(e.Number(), c.number) << c.sql << " — " << e.Description();
            // The till shows these texts: each number has a Spanish one of its own.
            EXPECT_EQ(e.Description().find(vb::VbError::StandardText(c.number)), std::string::npos) << c.sql;
        }
    }
}

// Five thousand nested parentheses, minus signs or Not operators must give a VbError rather than
// exhausting the stack.
TEST_F(MalformedTest, DeepNestingIsRefusedNotOverflowed) {
    ExecScript("CREATE TABLE T (A LONG)");
    // Each opener is copied into a std::string so that it can be appended in the loop.
    for (const std::string open : {"(", "-", "Not "}) {
        std::string deep = "SELECT ";
        for (int i = 0; i < 5000; ++i) deep += open;
        deep += "1";
        EXPECT_THROW(Translate(deep + " FROM T"), vb::VbError) << open;
    }
}

}  // namespace
}  // namespace jet::sql::test
