// Stored crosstabs and index rules through a real database file: what is stored, what
// opening it gives, and which rows the catalogue's rules let in.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/jet/DBEngine.h"
#include "platform/jet/Database.h"
#include "platform/jet/JetErrors.h"
#include "platform/jet/JetSql.h"
#include "platform/jet/QueryDef.h"
#include "platform/jet/Recordset.h"
#include "platform/jet/TableDef.h"
#include "platform/vb/Convert.h"
#include "platform/vb/OleDate.h"
#include "platform/vb/VbError.h"
#include "tests/platform/vb/ErrorNumber.h"

namespace jet::sql::test {
namespace {

// Gives the error number the callable raises, or 0 when it returns normally; the Insert cases that
// expect 0 rely on that.
constexpr auto& JetErrorOf = vbtest::ErrorOf;

// The fields' names, then each row as "a|b|c" (Null as "Null").
struct Result {
    std::vector<std::string> names;
    std::vector<std::string> rows;
};

// Walks the recordset from where it stands to Eof, so it uses the recordset up. Field names are
// taken first, before any move. Each value goes through vb::CStr, so the expected strings show
// numbers as CStr writes them, with a decimal comma ("10,00", "23,1").
Result ReadAll(const RecordsetRef& rs) {
    Result r;
    for (int i = 0; i < rs->Fields().Count(); ++i) r.names.push_back(rs->Fields(i)->Name());
    for (; !rs->Eof(); rs->MoveNext()) {
        std::string row;
        for (int i = 0; i < rs->Fields().Count(); ++i) {
            const vb::Variant v = rs->Value(i);
            // The separator goes before every field but the first, so a one-column row has no "|"
            // at all.
            row += (i ? "|" : "") + (v.IsNull() ? std::string("Null") : vb::CStr(v));
        }
        r.rows.push_back(row);
    }
    return r;
}

class DatabaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Suite name, test name and process id make each test's folder its own, so runs side by
        // side do not share a file; remove_all first clears anything a killed run left behind.
        m_dir = std::filesystem::path(::testing::TempDir()) / ("jetsqldb_" + std::string(info->test_suite_name()) +
                                                               "_" + info->name() + "_" + std::to_string(getpid()));
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
        // A locked file is waited on for up to 2000 ms before the engine gives up.
        m_engine.BusyTimeoutMs(2000);
        // Every test starts with a fresh, empty file at Path(), made with the language, code page
        // and country of the connect string.
        db = m_engine.CreateDatabase(Path(), ";LANGID=0x040A;CP=1252;COUNTRY=0");
    }
    void TearDown() override {
        // The database is closed before its folder is removed, so no open handle is left on the
        // file being deleted.
        if (db) db->Close();
        db.reset();
        std::error_code ec;
        // The error_code overload keeps a failed removal from throwing out of TearDown.
        std::filesystem::remove_all(m_dir, ec);
    }
    std::string Path() const { return (m_dir / "ventas.mdb").string(); }
    // Source may be a table name, a stored query's name or SQL text; the rows come back as a
    // snapshot.
    Result Open(const std::string& source) { return ReadAll(db->OpenRecordset(source, RecordsetType::Snapshot)); }

    DBEngine m_engine;
    std::filesystem::path m_dir;
    DatabaseRef db;
};

// The tax breakdown by invoice: a crosstab of subtotals per family, read beside the
// invoice totals by another stored query.
TEST_F(DatabaseTest, CrosstabStoredQueryIsASourceOfOtherQueries) {
    // Invoice 12 has two families and invoice 13 has one; the crosstab below turns these into one
    // row per invoice.
    db->Execute("CREATE TABLE VentaDia (Factura TEXT(10), Familia TEXT(20), PrecioTotal CURRENCY, IVA DOUBLE)");
    for (const char* values : {"'12', 'BEBIDAS', 12.1, 21", "'12', 'COMIDA', 11, 10", "'13', 'BEBIDAS', 24.2, 21"})
        db->Execute(std::string("INSERT INTO VentaDia VALUES (") + values + ")");
    // Subtotal removes the tax: 12.1/(1+21/100) = 10, 11/1.1 = 10, 24.2/1.21 = 20.
    db->CreateQueryDef("IVA_Subtotales",
                       "SELECT Format(VentaDia.Factura,'000000') AS Factura, VentaDia.Familia AS Familia, "
                       "VentaDia.PrecioTotal/(1+VentaDia.IVA/100) AS Subtotal FROM VentaDia WHERE VentaDia.Factura Is "
                       "Not Null ORDER BY VentaDia.Factura DESC");
    // Totals per invoice: 12 gives 12.1 + 11 = 23.1, and 13 gives 24.2.
    db->CreateQueryDef("Totales",
                       "SELECT Format(VentaDia.Factura,'000000') AS Factura, Sum(VentaDia.PrecioTotal) "
                       "AS Total FROM VentaDia GROUP BY VentaDia.Factura");
    // Stored before the crosstab it reads, as the schema stores them.
    db->CreateQueryDef("Desglose",
                       "PARAMETERS Valor Currency; SELECT Cruce.*, Format(Totales.Total,'0.00') AS Total "
                       "FROM Cruce, Totales WHERE Val(Totales.Factura) > [Valor] ORDER BY "
                       "Val(Totales.Factura)");
    // The pivot's headings come from the Familia values present when the query is opened, not when
    // it is stored.
    db->CreateQueryDef("Cruce",
                       "TRANSFORM Format(Sum(IVA_Subtotales.Subtotal),'0.00') AS [El Valor] SELECT "
                       "IVA_Subtotales.Factura AS Factura FROM IVA_Subtotales GROUP BY "
                       "IVA_Subtotales.Factura PIVOT IVA_Subtotales.Familia");

    auto q = db->QueryDefs().Item("Desglose");
    // Valor filters Totales only. With 12, just invoice 13's total (24.2) passes, and both Cruce
    // rows pair with it; so both expected rows end in "24,20".
    q->Parameters().Find("Valor")->Value(vb::Variant(12));
    Result r = ReadAll(q->OpenRecordset(RecordsetType::Snapshot));
    // Both rows pair with the same Totales row, so ORDER BY Val(Totales.Factura) ties them;
    // sorting fixes their order.
    std::sort(r.rows.begin(), r.rows.end());
    // Cruce.* gives Factura plus one column per family, then Desglose adds Total.
    EXPECT_EQ(r.names, (std::vector<std::string>{"Factura", "BEBIDAS", "COMIDA", "Total"}));
    EXPECT_EQ(r.rows, (std::vector<std::string>{"000012|10,00|10,00|24,20", "000013|20,00|Null|24,20"}));

    struct Case {
        const char* sql;
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        {"SELECT Cruce.Factura, Cruce.COMIDA, Totales.Total FROM Cruce INNER JOIN Totales ON Cruce.Factura = "
         "Totales.Factura ORDER BY Cruce.Factura",
         {"000012|10,00|23,1", "000013|Null|24,2"}},
        {"SELECT Count(*) FROM Cruce WHERE BEBIDAS Is Not Null", {"2"}},
        {"SELECT c.Factura FROM Cruce AS c WHERE c.COMIDA Is Null", {"000013"}},
    };
    // The join pairs each invoice with its own total: 23.1 for 12. Invoice 13 sold no COMIDA, so
    // its cell is Null. Both invoices have BEBIDAS, so the count is 2.
    for (const auto& c : cases) EXPECT_EQ(Open(c.sql).rows, c.rows) << c.sql;

    // A family sold later is a column at the next opening.
    db->Execute("INSERT INTO VentaDia VALUES ('14', 'POSTRES', 5.5, 10)");
    // Each opening rebuilds the headings, so the new family shows without the stored text
    // changing.
    EXPECT_EQ(Open("SELECT * FROM Cruce").names, (std::vector<std::string>{"Factura", "BEBIDAS", "COMIDA", "POSTRES"}));
    // POSTRES subtotal: 5.5/(1+10/100) = 5, formatted "5,00".
    EXPECT_EQ(Open("SELECT Factura, POSTRES FROM Cruce WHERE POSTRES Is Not Null").rows,
              (std::vector<std::string>{"000014|5,00"}));
}

TEST_F(DatabaseTest, CrosstabOverAMissingSourceIsStoredAndFailsWhenOpened) {
    // Ventas does not exist yet, yet the query is still stored.
    db->CreateQueryDef("Cruce_Ventas",
                       "TRANSFORM Sum(Ventas.Importe) SELECT Ventas.Familia FROM Ventas GROUP BY "
                       "Ventas.Familia PIVOT Ventas.IVA");
    db->CreateQueryDef("Mis_Ivas",
                       "PARAMETERS Desde DateTime; SELECT Ventas.Familia, Ventas.Importe, Ventas.IVA FROM "
                       "Ventas WHERE Ventas.Fecha >= [Desde]");
    db->CreateQueryDef("Mis_Ivas_TRC",
                       "TRANSFORM Sum(Mis_Ivas.Importe) SELECT Mis_Ivas.Familia FROM Mis_Ivas GROUP "
                       "BY Mis_Ivas.Familia PIVOT Mis_Ivas.IVA");
    // All three texts were stored although none of their sources exists.
    EXPECT_EQ(db->QueryDefs().Count(), 3);
    // The missing source is reported only when the crosstab is opened.
    EXPECT_EQ(JetErrorOf([&] { Open("Cruce_Ventas"); }), err::kNoSuchTableOrQuery);
    // A text that is not a crosstab at all is still refused before it is stored.
    EXPECT_EQ(JetErrorOf([&] {
                  // TRANSFORM without PIVOT fails at storing, and the unchanged count below shows
                  // it was not kept.
                  db->CreateQueryDef("Mala", "TRANSFORM Sum(Ventas.Importe) SELECT Ventas.Familia FROM Ventas");
              }),
              err::kSyntaxErrorInExpression);
    EXPECT_EQ(db->QueryDefs().Count(), 3);

    db->Execute("CREATE TABLE Ventas (Familia TEXT(20), Importe CURRENCY, IVA DOUBLE, Fecha DATETIME)");
    db->Execute("INSERT INTO Ventas VALUES ('BEBIDAS', 2, 21, #12/01/2026#)");
    db->Execute("INSERT INTO Ventas VALUES ('COMIDA', 3, 10, #12/02/2026#)");
    db->Execute("INSERT INTO Ventas VALUES ('BEBIDAS', 4, 10, #12/02/2026#)");
    // The IVA values become headings, sorted "10" before "21". BEBIDAS sums 4 at 10 and 2 at 21;
    // COMIDA has no sale at 21, so its cell is Null.
    const Result r = Open("Cruce_Ventas");
    EXPECT_EQ(r.names, (std::vector<std::string>{"Familia", "10", "21"}));
    EXPECT_EQ(r.rows, (std::vector<std::string>{"BEBIDAS|4|2", "COMIDA|3|Null"}));

    // Over a query with parameters, the headings are those of the rows the values choose.
    struct Case {
        int day;
        std::vector<std::string> names, rows;
    };
    const Case cases[] = {
        {1, {"Familia", "10", "21"}, {"BEBIDAS|4|2", "COMIDA|3|Null"}},
        {2, {"Familia", "10"}, {"BEBIDAS|4", "COMIDA|3"}},
        {3, {"Familia"}, {}},
    };
    auto q = db->QueryDefs().Item("Mis_Ivas_TRC");
    for (const auto& c : cases) {
        // From day 1 all three rows count. From day 2 the only sale at 21 is left out, so the "21"
        // heading goes. From day 3 no row is left, and only Familia remains.
        q->Parameters().Find("Desde")->Value(vb::Variant(vb::DateSerial(2026, 12, c.day)));
        const Result by_date = ReadAll(q->OpenRecordset(RecordsetType::Snapshot));
        EXPECT_EQ(by_date.names, c.names) << c.day;
        EXPECT_EQ(by_date.rows, c.rows) << c.day;
    }
}

// Clientes gets one index of each kind of rule. IxCodigo is Required, IxNif is Unique and
// IgnoreNulls, and IxNota is Unique with Nulls kept. IxZona is the primary key over (Zona, Id),
// and IxZonaNota is Unique, leaving out Nulls.
class IndexRulesTest : public DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        db->Execute("CREATE TABLE Clientes (Id COUNTER, Codigo TEXT(10), Nif TEXT(12), Zona LONG, Nota TEXT(20))");
        auto td = db->TableDefs().Item("Clientes");
        auto codigo = td->CreateIndex("IxCodigo");
        codigo->Fields().Append(codigo->CreateField("Codigo"));
        codigo->Required(true);
        td->Indexes().Append(codigo);
        auto nif = td->CreateIndex("IxNif");
        nif->Fields().Append(nif->CreateField("Nif"));
        nif->Unique(true);
        nif->IgnoreNulls(true);
        td->Indexes().Append(nif);
        auto nota = td->CreateIndex("IxNota");
        nota->Fields().Append(nota->CreateField("Nota"));
        nota->Unique(true);
        td->Indexes().Append(nota);
        db->Execute("CREATE INDEX IxZona ON Clientes (Zona, Id) WITH PRIMARY");
        db->Execute("CREATE UNIQUE INDEX IxZonaNota ON Clientes (Zona, Nota) WITH IGNORE NULL");
    }
    // Returns the error number, 0 on success. By default the statement runs with kFailOnError, so
    // a refused row raises instead of being passed over.
    int Insert(const std::string& values, int options = option::kFailOnError) {
        return JetErrorOf(
            [&] { db->Execute("INSERT INTO Clientes (Codigo, Nif, Zona, Nota) VALUES (" + values + ")", options); });
    }
};

TEST_F(IndexRulesTest, DisallowNullWrittenInSqlRefusesANullKey) {
    // DISALLOW NULL written in SQL acts as Required does: the second insert's Null Nif is refused.
    db->Execute("CREATE INDEX IxNifObligado ON Clientes (Nif) WITH DISALLOW NULL");
    EXPECT_EQ(Insert("'B1', '555', 1, 'a'"), 0);
    EXPECT_EQ(Insert("'B2', Null, 2, 'b'"), err::kNullInIndex);
}

// A table-type recordset in the order of an IgnoreNulls index walks and seeks only the
// rows the index holds; in another index's order every row is there.
TEST_F(IndexRulesTest, TableRecordsetOnAnIgnoreNullsIndexLeavesOutNullKeys) {
    ASSERT_EQ(Insert("'A1', '222', 1, 'x'"), 0);
    ASSERT_EQ(Insert("'A2', Null, 2, 'y'"), 0);
    ASSERT_EQ(Insert("'A3', '111', 3, 'z'"), 0);
    auto rs = db->OpenRecordset("Clientes", jet::RecordsetType::Table);
    auto walk = [&] {
        std::vector<std::string> codigos;
        for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) codigos.push_back(vb::CStr(rs->Fields("Codigo")->Value()));
        return codigos;
    };
    // In IxNif order, '111' (A3) comes before '222' (A1), and A2's Null Nif leaves it out of the
    // walk.
    rs->Index("IxNif");
    EXPECT_EQ(walk(), (std::vector<std::string>{"A3", "A1"}));
    // "0" sorts before every stored key, so the seek lands on the first row the index holds, A3.
    rs->Seek(">=", {vb::Variant(std::string("0"))});
    ASSERT_FALSE(rs->NoMatch());
    EXPECT_EQ(vb::CStr(rs->Fields("Codigo")->Value()), "A3");
    rs->Index("IxCodigo");
    // IxCodigo holds every row, A2 included.
    EXPECT_EQ(walk(), (std::vector<std::string>{"A1", "A2", "A3"}));
}

TEST_F(IndexRulesTest, NullsAreRefusedOrLetInAsEachIndexSays) {
    struct Case {
        const char* values;  // Codigo, Nif, Zona, Nota
        int error;
    };
    const Case cases[] = {
        {"'A1', '111', 1, 'x'", 0},
        {"Null, '222', 2, 'y'", err::kNullInIndex},     // Required index
        {"'A2', '333', Null, 'z'", err::kNullInIndex},  // a field of the primary key
        {"'A3', Null, 3, Null", 0},                     // Nulls do not repeat a unique key...
        {"'A4', Null, 4, Null", 0},                     // ...whether or not they are left out of it
        {"'A5', '111', 5, 'w'", err::kDuplicateKey},
        {"'A6', '666', 6, 'x'", err::kDuplicateKey},
    };
    // A1 takes Nif '111' and Nota 'x', so A5 repeats IxNif and A6 repeats IxNota. A3 and A4 both
    // have Null Nota, and IxNota keeps Nulls, yet they do not clash.
    for (const auto& c : cases) EXPECT_EQ(Insert(c.values), c.error) << c.values;
    EXPECT_EQ(ReadAll(db->OpenRecordset("SELECT Codigo FROM Clientes ORDER BY Codigo", RecordsetType::Snapshot)).rows,
              (std::vector<std::string>{"A1", "A3", "A4"}));

    // Without dbFailOnError the failing rows are passed over, as key violations are.
    db->Execute("INSERT INTO Clientes (Codigo, Zona) SELECT IIf(Zona = 3, Null, Codigo & 'b'), Zona FROM Clientes");
    EXPECT_EQ(db->RecordsAffected(), 2);
    // With kFailOnError, the same Required rule raises instead of skipping the row.
    EXPECT_EQ(
        JetErrorOf([&] { db->Execute("UPDATE Clientes SET Codigo = Null WHERE Zona = 1", option::kFailOnError); }),
        err::kNullInIndex);

    auto rs = db->OpenRecordset("Clientes", RecordsetType::Dynaset);
    rs->AddNew();
    // Only Zona is set, so Codigo stays Null and the Required index refuses the row at Update.
    rs->SetValue("Zona", vb::Variant(9));
    const int error = JetErrorOf([&] { rs->Update(); });
    EXPECT_EQ(error, err::kNullInIndex);
    // The refused new row is still pending; CancelUpdate drops it before the recordset closes.
    rs->CancelUpdate();
    rs->Close();

    // Without its index, the column takes Nulls again.
    db->TableDefs().Item("Clientes")->Indexes().Delete("IxCodigo");
    // Nif '999', Zona 9 and Nota 'v' repeat no remaining unique key, so only the deleted Required
    // rule could have refused this row.
    EXPECT_EQ(Insert("Null, '999', 9, 'v'"), 0);
}

TEST_F(IndexRulesTest, RulesReadBackAndARequiredIndexOverNullsIsRefused) {
    db->Close();
    // Reopening makes the rules below come from what the file stored, not from the objects made in
    // SetUp.
    db = m_engine.OpenDatabase(Path());
    auto td = db->TableDefs().Item("Clientes");
    struct Case {
        const char* index;
        bool required, ignore_nulls, primary;
    };
    const Case cases[] = {
        {"IxCodigo", true, false, false},
        {"IxNif", false, true, false},
        {"IxNota", false, false, false},
        {"IxZona", true, false, true},
        {"IxZonaNota", false, true, false},
    };
    for (const auto& c : cases) {
        auto ix = td->Indexes().Item(c.index);
        EXPECT_EQ(ix->Required(), c.required) << c.index;
        EXPECT_EQ(ix->IgnoreNulls(), c.ignore_nulls) << c.index;
        EXPECT_EQ(ix->Primary(), c.primary) << c.index;
    }

    // This row leaves a Null in Nota, which the Required index below cannot hold.
    EXPECT_EQ(Insert("'A1', Null, 1, Null"), 0);
    auto required = td->CreateIndex("IxNota2");
    required->Fields().Append(required->CreateField("Nota"));
    required->Required(true);
    // Appending checks the rows already present: the Null Nota stored above refuses it.
    EXPECT_EQ(JetErrorOf([&] { td->Indexes().Append(required); }), err::kNullInIndex);
    db->TableDefs().Refresh();
    // After Refresh the catalogue as stored is reread, and the refused index is not in it.
    EXPECT_FALSE(db->TableDefs().Item("Clientes")->Indexes().Find("IxNota2"));
    // The refused index left the table's rows as they were.
    EXPECT_EQ(ReadAll(db->OpenRecordset("SELECT Codigo FROM Clientes", RecordsetType::Snapshot)).rows,
              (std::vector<std::string>{"A1"}));
}

// A file made before indexes kept Required gains the column when it is opened for writing.
TEST_F(IndexRulesTest, OlderCatalogueGainsRequired) {
    db->Close();
    db.reset();
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(Path().c_str(), &raw), SQLITE_OK);
    RegisterJetFunctions(raw);  // the file's declarations name the Spanish collation
    // Dropping the column gives the catalogue the shape the test's comment calls older.
    const int rc = sqlite3_exec(raw, "ALTER TABLE MSysTlrIndexes DROP COLUMN Required", nullptr, nullptr, nullptr);
    // The handle is closed before rc is checked, so a failed ALTER still leaves the file free for
    // the engine.
    sqlite3_close(raw);
    ASSERT_EQ(rc, SQLITE_OK);

    // Opened as read_only, the catalogue without the column reads IxCodigo as not Required, though
    // SetUp made it so.
    auto read_only = m_engine.OpenDatabase(Path(), 0, true);
    EXPECT_FALSE(read_only->TableDefs().Item("Clientes")->Indexes().Item("IxCodigo")->Required());
    read_only->Close();

    db = m_engine.OpenDatabase(Path());
    auto td = db->TableDefs().Item("Clientes");
    auto ix = td->CreateIndex("IxNota2");
    ix->Fields().Append(ix->CreateField("Nota"));
    ix->Required(true);
    // Storing Required works only if this writable open gave the catalogue its column back.
    td->Indexes().Append(ix);
    db->Close();
    db = m_engine.OpenDatabase(Path());
    // A fresh open reads Required back from the file.
    EXPECT_TRUE(db->TableDefs().Item("Clientes")->Indexes().Item("IxNota2")->Required());
}

}  // namespace
}  // namespace jet::sql::test
