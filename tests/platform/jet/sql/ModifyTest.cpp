// INSERT, UPDATE and DELETE as Jet runs them, joins included, checked by the rows
// they leave behind.
#include <gmock/gmock.h>

#include "SqlFixture.h"
#include "platform/vb/VbError.h"

namespace jet::sql::test {
namespace {

using ::testing::ElementsAre;

class ModifyTest : public SqlFixture {
protected:
    void SetUp() override {
        SqlFixture::SetUp();
        // IDD is COUNTER, so the Mesas rows get IDD 1, 2 and 3 in insert order: 1 is table '5',
        // article 1, quantity 2 at 1.5; 2 is table '5', article 2, quantity 1 at 3, linked to IDD
        // 1; 3 is table '7', article 2, quantity 0 at 3. AditivosPorMesa row 9 matches no Mesas
        // row.
        ExecScript(R"(CREATE TABLE Mesas (IDD COUNTER PRIMARY KEY, Numero TEXT(10), Id_Articulo LONG, Cantidad DOUBLE, PrecioUnitario CURRENCY, PrecioTotal CURRENCY, IDD_Enlace LONG, Tipo_Marcado YESNO, Fecha DATETIME)
;
CREATE TABLE Articulos (Id_Articulo LONG PRIMARY KEY, Nombre TEXT(30), Tipo LONG)
;
CREATE TABLE AditivosPorMesa (IDD LONG, Nombre TEXT(30))
;
INSERT INTO Articulos VALUES (1, 'Caña', 0)
;
INSERT INTO Articulos VALUES (2, 'Vino', 3)
;
INSERT INTO Mesas (Numero, Id_Articulo, Cantidad, PrecioUnitario, IDD_Enlace, Tipo_Marcado) VALUES ('5', 1, 2, 1.5, 0, False)
;
INSERT INTO Mesas (Numero, Id_Articulo, Cantidad, PrecioUnitario, IDD_Enlace, Tipo_Marcado) VALUES ('5', 2, 1, 3, 1, False)
;
INSERT INTO Mesas (Numero, Id_Articulo, Cantidad, PrecioUnitario, IDD_Enlace, Tipo_Marcado) VALUES ('7', 2, 0, 3, 0, False)
;
INSERT INTO AditivosPorMesa VALUES (1, 'Limón')
;
INSERT INTO AditivosPorMesa VALUES (9, 'Hielo'))");
    }
};

TEST_F(ModifyTest, UpdateSingleTableAndWithJoins) {
    // Exec returns the number of rows changed, and column names match whatever their case: the two
    // rows of table '5' get 2 × 1.5 = 3 and 1 × 3 = 3, and row 3 keeps its Null total.
    EXPECT_EQ(Exec("UPDATE Mesas set Preciototal=PrecioUnitario * cantidad WHERE (numero ='5')"), 2);
    EXPECT_THAT(Query("SELECT IDD, PrecioTotal FROM Mesas ORDER BY IDD"),
                ElementsAre(Row{"1", "3"}, Row{"2", "3"}, Row{"3", "Null"}));

    // The target is the table named in SET, here the second one of the join.
    EXPECT_EQ(Exec("UPDATE Articulos INNER JOIN Mesas ON Articulos.Id_Articulo = Mesas.Id_Articulo SET "
                   "Mesas.Cantidad = Mesas.Cantidad + 10 WHERE Articulos.Nombre = 'VINO'"),
              2);
    // 'VINO' matches 'Vino' whatever the case, selecting article 2 and rows 2 and 3: quantity 1
    // becomes 11 and 0 becomes 10, while row 1 keeps 2.
    EXPECT_THAT(Query("SELECT Cantidad FROM Mesas ORDER BY IDD"), ElementsAre(Row{"2"}, Row{"11"}, Row{"10"}));

    // A table joined to itself through an alias.
    EXPECT_EQ(Exec("UPDATE Mesas INNER JOIN Mesas AS Mesas_1 ON Mesas.IDD_Enlace = Mesas_1.IDD SET "
                   "Mesas.Tipo_Marcado=-1"),
              1);
    // Only row 2 has an IDD_Enlace (1) that equals another row's IDD; the zeros match no row, so
    // one row is marked, and -1 reads back as True.
    EXPECT_THAT(Query("SELECT IDD FROM Mesas WHERE Tipo_Marcado = True"), ElementsAre(Row{"2"}));

    // LEFT JOIN with a condition on the right table, the target unqualified in SET.
    EXPECT_EQ(Exec("UPDATE Mesas Left JOIN Articulos ON Mesas.Id_Articulo = Articulos.Id_Articulo SET "
                   "PrecioUnitario=0 where Articulos.Tipo=3"),
              2);
    // Article 2 is the one with Tipo 3, so rows 2 and 3 get price 0; row 1 joins article 1 and is
    // left alone.
    EXPECT_THAT(Query("SELECT IDD FROM Mesas WHERE PrecioUnitario = 0 ORDER BY IDD"), ElementsAre(Row{"2"}, Row{"3"}));

    // A date written as text in SET goes in as a date.
    Exec("UPDATE Mesas SET Fecha = '31/12/2024' WHERE IDD = 1");
    // '31/12/2024' is read day first, as 31 December.
    EXPECT_THAT(Query("SELECT Format(Fecha, 'yyyy-mm-dd') FROM Mesas WHERE IDD = 1"), ElementsAre(Row{"2024-12-31"}));
}

TEST_F(ModifyTest, DeleteForms) {
    // Row 9 has no Mesas IDD, so only it goes; the oddly cased table name still finds
    // AditivosPorMesa.
    EXPECT_EQ(Exec("DELETE * From aDITIVOSPORMESA WHERE aDITIVOSPORMESA.IDD NOT IN (SELECT IDD FROM MESAS)"), 1);
    EXPECT_THAT(Query("SELECT Nombre FROM AditivosPorMesa"), ElementsAre(Row{"Limón"}));

    // Only row 3 is both wine and quantity 0; Mesas.* names the table the rows are deleted from.
    EXPECT_EQ(Exec("DELETE Mesas.* FROM Mesas INNER JOIN Articulos ON Mesas.Id_Articulo = Articulos.Id_Articulo "
                   "WHERE Articulos.Nombre = 'vino' AND Mesas.Cantidad = 0"),
              1);
    EXPECT_THAT(Query("SELECT IDD FROM Mesas ORDER BY IDD"), ElementsAre(Row{"1"}, Row{"2"}));

    // 'caña' matches article 1's 'Caña' whatever the case, so only row 1 gets quantity 5, and the
    // next DELETE removes it by that value.
    EXPECT_EQ(Exec("UPDATE DISTINCTROW Mesas INNER JOIN Articulos ON Mesas.Id_Articulo = Articulos.Id_Articulo "
                   "SET Mesas.Cantidad = 5 WHERE Articulos.Nombre = 'caña'"),
              1);
    EXPECT_EQ(Exec("DELETE DISTINCTROW Mesas.* FROM Mesas INNER JOIN Articulos ON Mesas.Id_Articulo = "
                   "Articulos.Id_Articulo WHERE Mesas.Cantidad = 5"),
              1);
    EXPECT_THAT(Query("SELECT IDD FROM Mesas ORDER BY IDD"), ElementsAre(Row{"2"}));
    // Gives IDD 1 explicitly in the COUNTER column, reusing the value of the row just deleted.
    Exec("INSERT INTO Mesas (IDD, Numero, Id_Articulo, Cantidad) VALUES (1, '5', 1, 2)");
    EXPECT_EQ(Exec("DELETE * from Mesas WHERE cantidad=2 and (numero ='5')"), 1);
    // Only row 2 was left, so a DELETE with no condition reports 1.
    EXPECT_EQ(Exec("DELETE FROM Mesas"), 1);
    EXPECT_TRUE(Query("SELECT * FROM Mesas").empty());
}

TEST_F(ModifyTest, InsertSelectAndSelectInto) {
    // Rows 1 and 2 are table '5', so two rows are copied, each named 'Extra 5'.
    EXPECT_EQ(Exec("INSERT INTO AditivosPorMesa (IDD, Nombre) SELECT IDD, 'Extra ' & Numero FROM Mesas WHERE "
                   "Numero = '5'"),
              2);
    EXPECT_THAT(Query("SELECT Nombre FROM AditivosPorMesa WHERE Nombre Like 'extra*' ORDER BY IDD"),
                ElementsAre(Row{"Extra 5"}, Row{"Extra 5"}));

    // The translation recognises SELECT ... INTO and gives the new table's name.
    Translation t = Translate("SELECT Numero, Sum(Cantidad) AS Total INTO Resumen FROM Mesas GROUP BY Numero");
    EXPECT_EQ(t.kind, StatementKind::SelectInto);
    EXPECT_EQ(t.target_table, "Resumen");
    Exec("SELECT Numero, Sum(Cantidad) AS Total INTO Resumen FROM Mesas GROUP BY Numero");
    // Table '5' sums 2 + 1 = 3, and table '7' sums 0.
    EXPECT_THAT(Raw("SELECT Numero, Total FROM Resumen ORDER BY Numero"), ElementsAre(Row{"5", "3"}, Row{"7", "0"}));

    // Values land in the columns named, dates and Yes/No as the layer stores them.
    Exec("INSERT INTO Mesas (Numero, Fecha, Tipo_Marcado) VALUES ('9', '01/02/2024', True)");
    // '01/02/2024' is read day first, 1 February, serial 45323; True goes in as -1.
    EXPECT_THAT(Raw("SELECT Fecha, Tipo_Marcado FROM Mesas WHERE Numero = '9'"), ElementsAre(Row{"45323", "-1"}));
    // Without a column list the values take the table's columns in order, dates included.
    Exec("INSERT INTO Mesas VALUES (20, '11', 1, 1, 1, 1, 0, 0, '2024/03/04 10:30:00')");
    // The ninth value lands in Fecha: 4 March 2024 is 45355, and 10:30 adds 0.4375.
    EXPECT_THAT(Raw("SELECT Fecha, Tipo_Marcado FROM Mesas WHERE IDD = 20"), ElementsAre(Row{"45355.4375", "0"}));
    // Exec's second argument fills the parameters [n] and [c] in order, so Numero gets '10' and
    // Cantidad 4.
    EXPECT_EQ(Exec("INSERT INTO Mesas (Numero, Cantidad) VALUES ([n], [c])", {"10", "4"}), 1);
    EXPECT_THAT(Query("SELECT Cantidad FROM Mesas WHERE Numero = '10'"), ElementsAre(Row{"4"}));
}

TEST_F(ModifyTest, InsertSelectWithoutColumnListMatchesFieldNames) {
    // Copia lists Nombre, Extra, IDD, while AditivosPorMesa and Origen put IDD first, so copying
    // by position would put values in the wrong columns.
    ExecScript(R"(CREATE TABLE Copia (Nombre TEXT(30), Extra TEXT(5), IDD LONG)
;
CREATE TABLE Origen (IDD LONG, Nombre TEXT(30))
;
INSERT INTO Origen VALUES (3, 'Sal'))");
    struct Case {
        const char* sql;
        // Rows as Raw returns them, ordered by IDD; Extra stays Null unless the statement fills
        // it.
        Rows rows;  // Copia after the statement
    };
    // In the UNION case the first branch's AS Idd names the column, so 3 × 10 = 30 goes to IDD,
    // and ORDER BY IDD lists 3 before 30.
    const Case cases[] = {
        // The two tables list their fields in other orders: * still lands by name.
        {"INSERT INTO Copia SELECT * FROM AditivosPorMesa WHERE IDD = 1", {Row{"Limón", "Null", "1"}}},
        {"INSERT INTO Copia SELECT Origen.* FROM Origen", {Row{"Sal", "Null", "3"}}},
        // So does a list of columns, named as written or as AS names them.
        {"INSERT INTO Copia SELECT Nombre, IDD FROM Origen", {Row{"Sal", "Null", "3"}}},
        {"INSERT INTO Copia SELECT a.IDD, a.Nombre, 'x' AS extra FROM Origen AS a", {Row{"Sal", "x", "3"}}},
        {"INSERT INTO Copia SELECT IDD * 10 AS Idd, Nombre FROM Origen UNION ALL SELECT IDD, Nombre FROM Origen",
         {Row{"Sal", "Null", "3"}, Row{"Sal", "Null", "30"}}},
        // A column list on the target still goes by position.
        {"INSERT INTO Copia (Nombre, IDD) SELECT Nombre, IDD FROM Origen", {Row{"Sal", "Null", "3"}}},
        // A stored query's * lands by name too.
        {"INSERT INTO Copia SELECT * FROM Invertido", {Row{"Sal", "Null", "3"}}},
        {"INSERT INTO Copia SELECT i.* FROM Invertido AS i", {Row{"Sal", "Null", "3"}}},
    };
    // Stored under a lower-case key while the SQL writes Invertido; m_generation is bumped after
    // the change, as in the next test.
    m_queries["invertido"] = "SELECT Origen.IDD, Origen.Nombre FROM Origen";
    ++m_generation;
    for (const auto& c : cases) {
        // Copia is emptied first so each case's rows stand alone, and Exec must report exactly as
        // many rows as the case expects.
        Exec("DELETE * FROM Copia");
        EXPECT_EQ(Exec(c.sql), static_cast<int>(c.rows.size())) << c.sql;
        EXPECT_EQ(Raw("SELECT Nombre, Extra, IDD FROM Copia ORDER BY IDD"), c.rows) << c.sql;
    }
}

TEST_F(ModifyTest, SelectIntoNamesTheNewTablesJetTypes) {
    // The stored query Sumas lets SELECT * FROM Sumas report typed columns.
    m_queries["sumas"] = "SELECT Numero, Sum(Cantidad) AS Total FROM Mesas GROUP BY Numero";
    ++m_generation;
    struct Case {
        const char* sql;
        std::vector<std::pair<std::string, JetType>> columns;  // empty: not all known
    };
    // The sum of the DOUBLE column Cantidad is Double, and Max of a DATETIME is Date. The derived
    // table q and the repeated name Numero give no column list at all.
    const Case cases[] = {
        {"SELECT Numero, Sum(Cantidad) AS Total, Max(Fecha) AS Ultima INTO Resumen FROM Mesas GROUP BY Numero",
         {{"Numero", JetType::Text}, {"Total", JetType::Double}, {"Ultima", JetType::Date}}},
        {"SELECT Articulos.*, Mesas.PrecioUnitario INTO Copia FROM Articulos INNER JOIN Mesas ON "
         "Articulos.Id_Articulo = Mesas.Id_Articulo",
         {{"Id_Articulo", JetType::Long},
          {"Nombre", JetType::Text},
          {"Tipo", JetType::Long},
          {"PrecioUnitario", JetType::Currency}}},
        {"SELECT * INTO Copia FROM AditivosPorMesa", {{"IDD", JetType::Long}, {"Nombre", JetType::Text}}},
        {"SELECT q.* INTO Copia FROM (SELECT IDD FROM Mesas) AS q", {}},
        {"SELECT * INTO Copia FROM Sumas", {{"Numero", JetType::Text}, {"Total", JetType::Double}}},
        {"SELECT Numero, Numero INTO Copia FROM Mesas", {}},
    };
    for (const auto& c : cases) {
        Translation t = Translate(c.sql);
        EXPECT_EQ(t.kind, StatementKind::SelectInto);
        std::vector<std::pair<std::string, JetType>> got;
        // With no t.ddl, got stays empty, which is what the cases with unknown types expect.
        if (t.ddl)
            for (const auto& col : t.ddl->add_columns) got.emplace_back(col.name, col.type);
        EXPECT_EQ(got, c.columns) << c.sql;
    }

    // What the layer does with them: a table made as Jet would, then filled.
    Translation t = Translate("SELECT Mesas.* INTO Copia FROM Mesas WHERE Numero = '5'");
    ASSERT_TRUE(t.ddl);
    // Builds the CREATE TABLE from SqliteColumnDecl for each translated column, then fills it with
    // t.source_sql, both through Raw and not through Exec.
    std::string create = "CREATE TABLE Copia (";
    for (std::size_t i = 0; i < t.ddl->add_columns.size(); ++i)
        create += (i ? ", " : "") + SqliteColumnDecl(t.ddl->add_columns[i]);
    Raw(create + ")");
    Raw("INSERT INTO Copia " + t.source_sql);
    // Copia was made through Raw, outside the layer, so Mesas' entry in m_columns is copied under
    // copia before Query reads the new table.
    m_columns["copia"] = m_columns["mesas"];
    EXPECT_THAT(Query("SELECT Count(*) FROM Copia WHERE Numero = '5'"), ElementsAre(Row{"2"}));
    // Like '5' has no wildcard, so it matches only '5' itself; Fecha was Null in both copied rows.
    EXPECT_THAT(Query("SELECT Count(*) FROM Copia WHERE Numero Like '5' AND Fecha Is Null"), ElementsAre(Row{"2"}));
}

}  // namespace
}  // namespace jet::sql::test
