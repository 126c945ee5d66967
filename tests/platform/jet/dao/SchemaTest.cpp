// Table definitions, fields, indexes and stored queries: what is declared is what a later
// open of the file finds, and the errors callers branch on carry Jet's numbers.
#include <fstream>
#include <sstream>

#include "platform/jet/Workbook.h"
#include "platform/vb/Convert.h"
#include "platform/vb/OleDate.h"
#include "tests/platform/jet/dao/DaoFixture.h"

namespace jet::testing {
namespace {

// Adds nothing to DaoTest, so m_engine and the members the tests call belong to that fixture.
class SchemaTest : public DaoTest {};

// The inner block ends the first handle before the file is opened again at the outer level, so
// every check below reads what was stored, not what the creating objects still remember.
TEST_F(SchemaTest, DeclaredFieldsSurviveReopen) {
    {
        auto db = m_engine.CreateDatabase(PathOf("s.mdb"));
        auto td = db->CreateTableDef("Clientes");
        auto id = td->CreateField("Id", JetType::Long);
        id->Attributes(attr::kAutoIncrField);
        td->Fields().Append(id);
        auto nombre = td->CreateField("Nombre", JetType::Text, 40);
        nombre->AllowZeroLength(true);
        nombre->Required(true);
        // A default is expression text, so a zero-length string default is written with its two
        // quote characters, and the same quoted text is expected back below.
        nombre->DefaultValue("\"\"");
        td->Fields().Append(nombre);
        auto saldo = td->CreateField("Saldo", JetType::Currency);
        saldo->DefaultValue("0");
        td->Fields().Append(saldo);
        auto guid = td->CreateField("Guid", JetType::Guid);
        // A function call as default is kept as its text; the check below compares it verbatim,
        // not an evaluated value.
        guid->DefaultValue("GenGUID()");
        td->Fields().Append(guid);
        db->TableDefs().Append(td);
        // The attribute is set through the collection after Append, so the reopen shows that a
        // change to an already appended table is stored, not only what was declared before it.
        db->TableDefs().Item("Clientes")->Attributes(table_attr::kSystemObject);
    }
    auto db = m_engine.OpenDatabase(PathOf("s.mdb"));
    auto td = db->TableDefs().Item("CLIENTES");  // names compare without case
    // Compared with equality, so any other attribute bit on the reopened table fails the test.
    EXPECT_EQ(td->Attributes(), table_attr::kSystemObject);
    ASSERT_EQ(td->Fields().Count(), 4);
    // One row per appended field: size is in bytes for fixed types (Long 4, Currency 8, Guid 16)
    // and the declared length for Text (40), and ordinal follows the order of the Append calls, 0
    // to 3.
    struct Expected {
        const char* name;
        JetType type;
        int size;
        bool autonumber;
        const char* default_text;
        int ordinal;
    };
    const Expected expected[] = {
        {"Id", JetType::Long, 4, true, "", 0},
        {"Nombre", JetType::Text, 40, false, "\"\"", 1},
        {"Saldo", JetType::Currency, 8, false, "0", 2},
        {"Guid", JetType::Guid, 16, false, "GenGUID()", 3},
    };
    for (const auto& e : expected) {
        SCOPED_TRACE(e.name);
        auto f = td->Fields().Item(e.name);
        EXPECT_EQ(f->Type(), e.type);
        EXPECT_EQ(f->Size(), e.size);
        // Only the autoincrement bit is masked out, so other attribute bits on a field do not
        // affect this check.
        EXPECT_EQ((f->Attributes() & attr::kAutoIncrField) != 0, e.autonumber);
        EXPECT_EQ(f->DefaultValue(), e.default_text);
        EXPECT_EQ(f->OrdinalPosition(), e.ordinal);
    }
    // Only Nombre had Required and AllowZeroLength set, so they are checked once here rather than
    // per row.
    EXPECT_TRUE(td->Fields().Item("Nombre")->Required());
    EXPECT_TRUE(td->Fields().Item("Nombre")->AllowZeroLength());
}

TEST_F(SchemaTest, CatalogueTablesStayHidden) {
    // An empty row list still yields the table, so the listing below has exactly one user table to
    // find.
    auto db = MakeArticulos("a.mdb", {});
    std::vector<std::string> names;
    for (const auto& td : db->TableDefs()) names.push_back(td->Name());
    // Whole-vector equality: any further name from the engine's own catalogue, or a different
    // order, fails.
    EXPECT_EQ(names, std::vector<std::string>{"Articulos"});
}

TEST_F(SchemaTest, ErrorsCarryJetNumbers) {
    auto db = MakeArticulos("a.mdb", {{"Cafe", 1.2}});
    struct Case {
        const char* what;
        int number;
        std::function<void()> body;
    };
    // All cases share one database; each body is expected to fail and change nothing, because a
    // case that succeeded could alter the schema the later ones see. The names differ from stored
    // ones only in case ("articulos", "NOMBRE") to show the clash is found without case, and the
    // last case changes the type of a field that is already saved.
    const Case cases[] = {
        {"table exists", err::kTableExists,
         [&] {
             auto td = db->CreateTableDef("articulos");
             td->Fields().Append(td->CreateField("X", JetType::Long));
             db->TableDefs().Append(td);
         }},
        {"field exists", err::kFieldExists,
         [&] { db->TableDefs().Item("Articulos")->Fields().Append(std::make_shared<Field>("NOMBRE", JetType::Long)); }},
        {"table not in collection", err::kItemNotFound, [&] { db->TableDefs().Item("Nada"); }},
        {"field not in collection", err::kItemNotFound, [&] { db->TableDefs().Item("Articulos")->Fields().Item("Nada"); }},
        {"table without fields", err::kNoFieldsInTable, [&] { db->TableDefs().Append(db->CreateTableDef("Vacia")); }},
        {"no such table to open", err::kNoSuchTableOrQuery, [&] { db->OpenRecordset("Nada"); }},
        {"type of a saved field", err::kInvalidOperation,
         [&] { db->TableDefs().Item("Articulos")->Fields().Item("Precio")->Type(JetType::Long); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // JetErrorOf runs the body and yields the Jet number of what it raised; SCOPED_TRACE tags
        // any mismatch with the case's label.
        EXPECT_EQ(JetErrorOf(c.body), c.number);
    }
}

TEST_F(SchemaTest, NewColumnOnTableWithRowsTakesItsDefault) {
    auto db = MakeArticulos("a.mdb", {{"Cafe", 1.2}, {"Te", 1.1}});
    auto td = db->TableDefs().Item("Articulos");
    auto stock = td->CreateField("Stock", JetType::Long);
    // A constant default: both existing rows are expected to read 5 afterwards.
    stock->DefaultValue("5");
    td->Fields().Append(stock);
    auto alta = td->CreateField("Creado", JetType::Date);
    // The clock is fixed before the Append, so Date() evaluated while existing rows are filled
    // gives a known day; the check at the end shows the fill happened during Append, not when the
    // rows are read.
    vb::SetClockForTests(vb::DateSerial(2024, 3, 1));
    alta->DefaultValue("Date()");  // not a constant: the table is rebuilt and rows filled
    td->Fields().Append(alta);
    // Set to a default-constructed OleDate only after the Append, once the rows have been filled
    // under the fixed day.
    vb::SetClockForTests(vb::OleDate());
    // ORDER BY ID returns the rows in the order they were added: Cafe, then Te.
    auto rs = db->OpenRecordset("SELECT Nombre, Stock, Creado FROM Articulos ORDER BY ID", RecordsetType::Snapshot);
    for (const char* name : {"Cafe", "Te"}) {
        SCOPED_TRACE(name);
        ASSERT_FALSE(rs->Eof());
        EXPECT_EQ(rs->Value("Nombre").AsString(), name);
        // std::get demands the stored alternative be int32; any other alternative throws
        // std::bad_variant_access and the test fails.
        EXPECT_EQ(std::get<std::int32_t>(rs->Value("Stock").Raw()), 5);
        EXPECT_EQ(std::get<vb::OleDate>(rs->Value("Creado").Raw()), vb::DateSerial(2024, 3, 1));
        rs->MoveNext();
    }
}

TEST_F(SchemaTest, ChangingRulesOfASavedFieldKeepsRows) {
    auto db = MakeArticulos("a.mdb", {{"Cafe", 1.2}});
    auto field = db->TableDefs().Item("Articulos")->Fields().Item("Nombre");
    // Tightening the rule is accepted although a row exists, because that row's value is not
    // empty; the read below shows the row kept its value.
    field->AllowZeroLength(false);
    field->DefaultValue("\"sin nombre\"");
    auto rs = db->OpenRecordset("Articulos", RecordsetType::Dynaset);
    EXPECT_EQ(rs->Value("Nombre").AsString(), "Cafe");
    rs->AddNew();
    // The new default applies to the pending record as soon as AddNew runs, before any Update.
    EXPECT_EQ(rs->Value("Nombre").AsString(), "sin nombre");  // defaults show in the new record
    rs->SetValue("Nombre", vb::Variant(""));
    // The empty string is accepted by SetValue and refused only when Update writes the record.
    EXPECT_EQ(JetErrorOf([&] { rs->Update(); }), err::kZeroLengthNotAllowed);
    // Discards the refused pending record so nothing is left half-added before the next step.
    rs->CancelUpdate();
    // A Required rule over a Null that is already stored is refused and changes nothing.
    db->Execute("UPDATE Articulos SET Alta = Null");
    auto alta = db->TableDefs().Item("Articulos")->Fields().Item("Alta");
    EXPECT_EQ(JetErrorOf([&] { alta->Required(true); }), err::kFieldCannotBeNull);
    // A second handle on the same file shows the refused Required change was never written.
    auto again = m_engine.OpenDatabase(PathOf("a.mdb"));
    EXPECT_FALSE(again->TableDefs().Item("Articulos")->Fields().Item("Alta")->Required());
}

TEST_F(SchemaTest, RenamesKeepDataAndIndexes) {
    auto db = MakeArticulos("a.mdb", {{"Cafe", 1.2}});
    auto td = db->TableDefs().Item("Articulos");
    auto ix = td->CreateIndex("IxNombre");
    ix->Fields().Append(ix->CreateField("Nombre"));
    td->Indexes().Append(ix);
    // The field is renamed after the index over it exists, then the table itself, so the index
    // must follow both renames.
    td->Fields().Item("Nombre")->Name("Descripcion");
    td->Name("Productos");
    // Refresh makes the collection reread its items, so the lookups below see the stored names.
    db->TableDefs().Refresh();
    auto renamed = db->TableDefs().Item("Productos");
    EXPECT_EQ(renamed->Indexes().Item("IxNombre")->Fields().Item(0)->Name(), "Descripcion");
    auto rs = renamed->OpenRecordset();
    rs->Index("IxNombre");
    // "CAFE" finds the stored "Cafe": the index key compares without case.
    rs->Seek("=", "CAFE");
    EXPECT_FALSE(rs->NoMatch());
    EXPECT_EQ(JetErrorOf([&] { db->TableDefs().Item("Articulos"); }), err::kItemNotFound);
}

TEST_F(SchemaTest, UniqueIndexRefusesDuplicatesAndIndexOverThemFails) {
    // Two rows whose names differ only in case, so a unique index over Nombre already has a clash.
    auto db = MakeArticulos("a.mdb", {{"Cafe", 1.2}, {"cafe", 1.3}});
    auto td = db->TableDefs().Item("Articulos");
    auto ix = td->CreateIndex("IxNombre");
    ix->Unique(true);
    ix->Fields().Append(ix->CreateField("Nombre"));
    // "Cafe" and "cafe" are the same key in Spanish order, as in Jet.
    EXPECT_EQ(JetErrorOf([&] { td->Indexes().Append(ix); }), err::kDuplicateKey);
    // A refused Append leaves no index behind.
    EXPECT_EQ(td->Indexes().Count(), 0);
    // Removes the "cafe" row (1.3), leaving only "Cafe", so the same index object can now be
    // appended without a clash.
    db->Execute("DELETE FROM Articulos WHERE Precio > 1.25");
    td->Indexes().Append(ix);
    // Same name on another field: the clash is on the index name, not on its fields.
    auto again = td->CreateIndex("IxNombre");
    again->Fields().Append(again->CreateField("Precio"));
    EXPECT_EQ(JetErrorOf([&] { td->Indexes().Append(again); }), err::kIndexExists);
    auto rs = db->OpenRecordset("Articulos", RecordsetType::Dynaset);
    rs->AddNew();
    // "CAFE" equals the stored "Cafe" under the case-blind key, so the unique index refuses it on
    // Update.
    rs->SetValue("Nombre", vb::Variant("CAFE"));
    EXPECT_EQ(JetErrorOf([&] { rs->Update(); }), err::kDuplicateKey);
}

TEST_F(SchemaTest, DeletingAFieldThatAnIndexUsesIsRefused) {
    auto db = MakeArticulos("a.mdb", {{"Cafe", 1.2}});
    auto td = db->TableDefs().Item("Articulos");
    auto ix = td->CreateIndex("IxPrecio");
    ix->Fields().Append(ix->CreateField("Precio"));
    td->Indexes().Append(ix);
    // Refused while IxPrecio uses the field; dropping the index first at the next line is what
    // makes the delete allowed.
    EXPECT_EQ(JetErrorOf([&] { td->Fields().Delete("Precio"); }), err::kFieldInIndex);
    td->Indexes().Delete("IxPrecio");
    td->Fields().Delete("Precio");
    td->Fields().Delete("ID");  // the autonumber row id too
    auto rs = db->OpenRecordset("SELECT * FROM Articulos", RecordsetType::Snapshot);
    // Of the five columns the fixture table has, Precio and ID are gone, leaving three.
    EXPECT_EQ(rs->Fields().Count(), 3);
    EXPECT_EQ(rs->Value("Nombre").AsString(), "Cafe");
}

TEST_F(SchemaTest, StoredQueriesKeepTheirTextAndTakeParameters) {
    {
        auto db = MakeArticulos("a.mdb", {{"Cafe", 1.2}, {"Te", 1.1}, {"Zumo", 2.5}});
        // Given a name, the query is stored at once without a separate Append; the reopen below
        // finds it.
        db->CreateQueryDef("Caros", "PARAMETERS Minimo Currency; SELECT Nombre FROM Articulos WHERE Precio >= Minimo");
        // Query names compare without case too, so "caros" clashes with "Caros".
        EXPECT_EQ(JetErrorOf([&] { db->CreateQueryDef("caros", "SELECT 1"); }), err::kObjectExists);
    }
    auto db = m_engine.OpenDatabase(PathOf("a.mdb"));
    ASSERT_EQ(db->QueryDefs().Count(), 1);
    auto qd = db->QueryDefs().Item("CAROS");
    // The text is kept verbatim, PARAMETERS clause included.
    EXPECT_EQ(qd->SQL(), "PARAMETERS Minimo Currency; SELECT Nombre FROM Articulos WHERE Precio >= Minimo");
    // Opening without a value for Minimo is refused rather than run with an empty value.
    EXPECT_EQ(JetErrorOf([&] { qd->OpenRecordset(); }), err::kTooFewParameters);
    // With Minimo 1.15, Cafe (1.2) and Zumo (2.5) qualify and Te (1.1) does not, so two rows are
    // expected.
    qd->Parameters().Item("Minimo")->Value(vb::Variant(vb::Currency::FromDouble(1.15)));
    auto rs = qd->OpenRecordset(RecordsetType::Snapshot);
    // RecordCount is read after MoveLast so it counts every row of the snapshot.
    rs->MoveLast();
    EXPECT_EQ(rs->RecordCount(), 2);
    db->QueryDefs().Delete("Caros");
    EXPECT_EQ(db->QueryDefs().Count(), 0);
}

TEST_F(SchemaTest, LinkedTableReadsTheOtherFile) {
    MakeArticulos("origen.mdb", {{"Cafe", 1.2}, {"Te", 1.1}});
    auto db = m_engine.CreateDatabase(PathOf("local.mdb"));
    auto link = db->CreateTableDef("ArtExt");
    link->Connect(";DATABASE=" + PathOf("origen.mdb"));
    link->SourceTableName("Articulos");
    // A link is appended without declaring fields, unlike a local table, which is refused without
    // them.
    db->TableDefs().Append(link);
    // Released and reopened so the link is read back from the file, not from the object that made
    // it.
    db.reset();
    db = m_engine.OpenDatabase(PathOf("local.mdb"));
    auto td = db->TableDefs().Item("ArtExt");
    EXPECT_FALSE(td->Updatable());
    // The field's type comes from the source table in the other file.
    EXPECT_EQ(td->Fields().Item("Precio")->Type(), JetType::Currency);
    auto rs = db->OpenRecordset("SELECT Nombre, Precio FROM ArtExt ORDER BY Nombre", RecordsetType::Snapshot);
    EXPECT_EQ(rs->Value("Nombre").AsString(), "Cafe");
    EXPECT_EQ(std::get<vb::Currency>(rs->Value("Precio").Raw()), vb::Currency::FromDouble(1.2));
    db->TableDefs().Delete("ArtExt");
    // Deleting the link leaves the local file with no table definitions.
    EXPECT_EQ(db->TableDefs().Count(), 0);
}

}  // namespace
}  // namespace jet::testing

namespace jet::testing {
namespace {

TEST_F(SchemaTest, QueryFieldsAndDeclaredParameterTypes) {
    auto db = MakeArticulos("a.mdb", {{"Cafe", 1.2}, {"Te", 1.1}});
    // Only Te gets an Alta date, one day after the parameter value given below.
    db->Execute("UPDATE Articulos SET Alta = #2024/01/06# WHERE Nombre = 'Te'");
    auto qd = db->CreateQueryDef("Desde", "PARAMETERS Dia DateTime; SELECT Nombre, Precio * 2 AS Doble FROM Articulos "
                                          "WHERE Alta >= Dia");
    // The query's output fields are described without running it.
    ASSERT_EQ(qd->Fields().Count(), 2);
    EXPECT_EQ(qd->Fields().Item("Nombre")->Type(), JetType::Text);
    // Size 20 is the width of the Nombre column the query selects.
    EXPECT_EQ(qd->Fields().Item("Nombre")->Size(), 20);
    EXPECT_EQ(qd->Fields().Item(1)->Name(), "Doble");
    // An action query has no output fields.
    EXPECT_EQ(db->CreateQueryDef("", "DELETE * FROM Articulos")->Fields().Count(), 0);
    // A date given as text is a date for a DateTime parameter, as in Jet.
    qd->Parameters().Item("Dia")->Value(vb::Variant("2024/01/05"));
    // "2024/01/05" is read as a date, so Te (2024/01/06) passes the test and is the only row.
    auto rs = qd->OpenRecordset(RecordsetType::Snapshot);
    ASSERT_FALSE(rs->Eof());
    EXPECT_EQ(rs->Value("Nombre").AsString(), "Te");
    rs->MoveNext();
    EXPECT_TRUE(rs->Eof());
}

TEST_F(SchemaTest, StatementsOnALinkedTableChangeItsOwnFile) {
    // The source handle is closed before the local file links to it.
    MakeArticulos("origen.mdb", {{"Cafe", 1.2}})->Close();
    auto db = m_engine.CreateDatabase(PathOf("local.mdb"));
    // Attributes 0, source table and connect string given in one call, in place of the setters
    // used in the earlier link test.
    auto link = db->CreateTableDef("ArtExt", 0, "Articulos", ";DATABASE=" + PathOf("origen.mdb"));
    db->TableDefs().Append(link);
    db->Execute("UPDATE ArtExt SET Precio = 2 WHERE Nombre = 'Cafe'");
    EXPECT_EQ(db->RecordsAffected(), 1);
    db->Execute("INSERT INTO ArtExt (Nombre, Precio) VALUES ('Te', 1.1)");
    // Rereads the link's definition from the source after the statements above changed its rows.
    db->TableDefs().Item("ArtExt")->RefreshLink();
    // A dynaset on the link edits and adds rows of the source table too.
    auto dyn = db->OpenRecordset("SELECT Nombre, Precio FROM ArtExt WHERE Nombre = 'Te'", RecordsetType::Dynaset);
    ASSERT_TRUE(dyn->Updatable());
    dyn->Edit();
    dyn->SetValue("Precio", vb::Variant(1.3));
    dyn->Update();
    dyn->AddNew();
    dyn->SetValue("Nombre", vb::Variant("Zumo"));
    dyn->Update();
    // LastModified points at the row just added, so moving there shows Zumo, although it does not
    // meet the dynaset's WHERE.
    dyn->Bookmark(dyn->LastModified());
    EXPECT_EQ(dyn->Value("Nombre").AsString(), "Zumo");
    // A separate engine reads the source file directly, showing the changes landed there.
    DBEngine other;
    auto origen = other.OpenDatabase(PathOf("origen.mdb"));
    // By ID: Cafe (price 2 from the UPDATE), Te (1.3 from the Edit), then Zumo from AddNew.
    auto rs = origen->OpenRecordset("SELECT Nombre, Precio FROM Articulos ORDER BY ID", RecordsetType::Snapshot);
    EXPECT_EQ(std::get<vb::Currency>(rs->Value("Precio").Raw()), vb::Currency(2));
    rs->MoveNext();
    EXPECT_EQ(rs->Value("Nombre").AsString(), "Te");
    EXPECT_EQ(std::get<vb::Currency>(rs->Value("Precio").Raw()), vb::Currency::FromDouble(1.3));
    rs->MoveNext();
    EXPECT_EQ(rs->Value("Nombre").AsString(), "Zumo");
    // The local file still holds only the link.
    ASSERT_EQ(db->TableDefs().Count(), 1);
    EXPECT_EQ(db->TableDefs().Item(0)->Connect(), ";DATABASE=" + PathOf("origen.mdb"));
}

TEST_F(SchemaTest, ExportsWriteWorkbooksAndDbaseTables) {
    // The second name carries non-ASCII letters and markup characters, to check they reach the
    // workbook and the dBase file unchanged.
    auto db = MakeArticulos("a.mdb", {{"Cafe", 1.25}, {"Caña & <té>", 2}});
    // Only ID 1 gets Alta and Activo, so ID 2's rows show an empty date cell.
    db->Execute("UPDATE Articulos SET Alta = #2024/01/05 10:30:00#, Activo = True WHERE ID = 1");
    db->CreateQueryDef("FDPTmpXLS", "SELECT Nombre, Precio, Alta, Activo FROM Articulos ORDER BY ID");
    const std::string book = PathOf("libro.xls");
    const std::string into = "select *  INTO Hoja1 In \"" + book + "\" \"Excel 8.0;\" from FDPTmpXLS";
    const std::string append = "INSERT INTO Hoja1 In \"" + book + "\" \"Excel 8.0;\"  select *  from FDPTmpXLS";
    // SELECT INTO creates sheet Hoja1 with a header row and the two rows; the append at 307 adds
    // the same two again, giving 1 + 4 rows.
    db->Execute(into);
    EXPECT_EQ(db->RecordsAffected(), 2);
    EXPECT_EQ(JetErrorOf([&] { db->Execute(into); }), err::kTableExists);  // the sheet is there: append instead
    db->Execute(append);
    // A second sheet in the same workbook, holding only Precio.
    db->Execute("SELECT Precio INTO Hoja2 IN '" + book + "' 'Excel 5.0;' FROM Articulos");
    struct Case {
        const char* what;
        std::string sql;
        int number;
    };
    // Refused in turn: a sheet that does not exist, a column Hoja2 lacks (it holds only Precio),
    // and a file kind with no writer.
    const Case refused[] = {
        {"no such sheet", "INSERT INTO Nada IN '" + book + "' 'Excel 8.0;' SELECT Nombre FROM Articulos",
         err::kNoSuchTableOrQuery},
        {"no such column", "INSERT INTO Hoja2 IN '" + book + "' 'Excel 8.0;' SELECT Nombre FROM Articulos",
         err::kUnknownFieldInInsert},
        {"a kind without writer", "SELECT * INTO t IN '" + PathOf("") + "' 'Paradox 3.X;' FROM Articulos",
         err::kIsamNotFound},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(JetErrorOf([&] { db->Execute(c.sql); }), c.number);
    }
    // Read back: two sheets, headers and rows, each value of the type it was written as.
    const auto sheets = workbook::Read(book);
    // Sheets come back in the order they were created.
    ASSERT_EQ(sheets.size(), 2u);
    EXPECT_EQ(sheets[0].name, "Hoja1");
    EXPECT_EQ(sheets[1].name, "Hoja2");
    ASSERT_EQ(sheets[0].rows.size(), 1u + 4u);
    ASSERT_EQ(sheets[1].rows.size(), 1u + 2u);
    EXPECT_EQ(sheets[0].rows[0][0].AsString(), "Nombre");
    EXPECT_EQ(sheets[0].rows[0][3].AsString(), "Activo");
    // Rows 2 and 4 come from ID 2 (once from the INTO, once from the append): its whole price 2 is
    // still written as Double, and its missing date as an empty cell.
    for (std::size_t r : {2u, 4u}) {
        const auto& row = sheets[0].rows[r];
        EXPECT_EQ(row[0].AsString(), "Caña & <té>");
        EXPECT_EQ(row[1].Type(), vb::VarType::Double);
        EXPECT_TRUE(row[2].IsEmpty());
    }
    // Rows 1 and 3 come from ID 1: price 1.25, the date with its time of day, and a Boolean True.
    for (std::size_t r : {1u, 3u}) {
        const auto& row = sheets[0].rows[r];
        EXPECT_EQ(vb::CDbl(row[1]), 1.25);
        ASSERT_EQ(row[2].Type(), vb::VarType::Date);
        EXPECT_EQ(vb::CDate(row[2]), vb::FromParts({2024, 1, 5, 10, 30, 0}));
        EXPECT_EQ(row[3].Type(), vb::VarType::Boolean);
        EXPECT_TRUE(vb::CBool(row[3]));
    }
    EXPECT_EQ(vb::CDbl(sheets[1].rows[1][0]), 1.25);

    // dBase: the folder is the database and the table its .dbf file.
    const std::string folder = PathOf("");
    // Creates art.dbf with two rows; the INSERT below adds ID 1's name again, making three
    // records.
    db->Execute("SELECT Nombre, Precio, Alta INTO art IN '" + folder + "' 'dBase III;' FROM Articulos ORDER BY ID");
    db->Execute("INSERT INTO art IN '" + folder + "' 'dBase III;' SELECT Nombre FROM Articulos WHERE ID = 1");
    std::ifstream dbf(PathOf("art.dbf"), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(dbf)), std::istreambuf_iterator<char>());
    // The 32-byte header, three 32-byte field descriptors and a terminator byte come to 129 bytes,
    // so the file must be longer.
    ASSERT_GT(bytes.size(), 32u + 3 * 32 + 1);
    // 0x03 is the dBase III file without memo.
    EXPECT_EQ(bytes[0], 0x03);
    // Byte 4 is the low byte of the record count.
    EXPECT_EQ(static_cast<unsigned char>(bytes[4]), 3);  // records
    EXPECT_EQ(std::string(bytes.data() + 32, 6), "Nombre");
    // Each descriptor keeps its type letter at offset 11: Precio, the second field, is numeric
    // ('N') and Alta, the third, a date ('D').
    EXPECT_EQ(bytes[32 + 32 + 11], 'N');
    EXPECT_EQ(bytes[32 + 64 + 11], 'D');
    EXPECT_NE(bytes.find("Ca\xF1" "a & <t\xE9>"), std::string::npos);  // code page 1252
    // dBase dates are stored as eight digits, year, month, day.
    EXPECT_NE(bytes.find("20240105"), std::string::npos);
    // The price is stored right-aligned in spaces with four decimals: 1.25 becomes "1.2500".
    EXPECT_NE(bytes.find("              1.2500"), std::string::npos);
    // The file ends with the 0x1A end-of-file byte.
    EXPECT_EQ(bytes.back(), 0x1A);
}

}  // namespace
}  // namespace jet::testing

namespace jet::testing {
namespace {

TEST_F(SchemaTest, AutonumberKeyIsTheRowIdAndStillAnIndex) {
    auto db = m_engine.CreateDatabase(PathOf("k.mdb"));
    // COUNTER PRIMARY KEY makes the counter the row id and a primary index named PrimaryKey.
    db->Execute("CREATE TABLE K (Id COUNTER PRIMARY KEY, N TEXT(5))");
    db->Execute("INSERT INTO K (N) VALUES ('a')");
    db->Execute("INSERT INTO K (N) VALUES ('b')");
    // With kFailOnError, the clash on Id 1 with the first row is raised instead of passing
    // silently.
    EXPECT_EQ(JetErrorOf([&] { db->Execute("INSERT INTO K (Id, N) VALUES (1, 'c')", option::kFailOnError); }),
              err::kDuplicateKey);
    db.reset();
    db = m_engine.OpenDatabase(PathOf("k.mdb"));
    auto ix = db->TableDefs().Item("K")->Indexes().Item("PrimaryKey");
    EXPECT_TRUE(ix->Primary());
    EXPECT_TRUE(ix->Unique());
    auto rs = db->OpenRecordset("K");
    rs->Index("PrimaryKey");
    // Ids were given 1 and 2 in insert order, so key 2 is the row 'b'.
    rs->Seek("=", 2);
    ASSERT_FALSE(rs->NoMatch());
    EXPECT_EQ(rs->Value("N").AsString(), "b");
    // "<" lands on the greatest key below 2, which is 1, the row 'a'.
    rs->Seek("<", 2);
    EXPECT_EQ(rs->Value("N").AsString(), "a");
}

}  // namespace
}  // namespace jet::testing

namespace jet::testing {
namespace {

TEST_F(SchemaTest, SelectIntoMakesATableWithTheJetTypesItCopies) {
    auto db = MakeArticulos("a.mdb", {{"Caña", 1.5}, {"chocolate", 2}});
    db->Execute("UPDATE Articulos SET Alta = #2024/01/05#, Activo = True WHERE ID = 1");
    // b.mdb is created empty and closed so the IN clause below has an existing file to write into.
    m_engine.CreateDatabase(PathOf("b.mdb"))->Close();
    db->Execute("SELECT * INTO Copia FROM Articulos");
    EXPECT_EQ(db->RecordsAffected(), 2);
    db->Execute("SELECT Nombre, Precio AS Pvp, Alta INTO Fuera IN '" + PathOf("b.mdb") + "' FROM Articulos");
    EXPECT_EQ(db->RecordsAffected(), 2);
    // A second INTO over an existing table is refused.
    EXPECT_EQ(JetErrorOf([&] { db->Execute("SELECT * INTO Copia FROM Articulos"); }), err::kTableExists);

    struct Expected {
        const char* field;
        JetType type;
    };
    auto copia = db->TableDefs().Item("Copia");
    for (const auto& e : {Expected{"ID", JetType::Long}, Expected{"Nombre", JetType::Text},
                          Expected{"Precio", JetType::Currency}, Expected{"Alta", JetType::Date},
                          Expected{"Activo", JetType::Boolean}}) {
        SCOPED_TRACE(e.field);
        EXPECT_EQ(copia->Fields().Item(e.field)->Type(), e.type);
    }
    // ID is copied as a plain Long; the copy does not count.
    EXPECT_EQ(copia->Fields().Item("ID")->Attributes() & attr::kAutoIncrField, 0);  // a copy is no counter
    // 'CAÑA' finds 'Caña', the row of ID 1, whose date and flag are checked next.
    auto rs = db->OpenRecordset("SELECT * FROM Copia WHERE Nombre = 'CAÑA'", RecordsetType::Snapshot);
    ASSERT_FALSE(rs->Eof());  // Spanish text compares without case in the copy too
    EXPECT_EQ(std::get<vb::OleDate>(rs->Value("Alta").Raw()), vb::DateSerial(2024, 1, 5));
    EXPECT_EQ(rs->Value("Activo").Type(), vb::VarType::Boolean);

    auto fuera = m_engine.OpenDatabase(PathOf("b.mdb"));
    auto td = fuera->TableDefs().Item("Fuera");
    // The alias Pvp keeps Precio's Currency type in the other file.
    EXPECT_EQ(td->Fields().Item("Pvp")->Type(), JetType::Currency);
    EXPECT_EQ(td->Fields().Item("Alta")->Type(), JetType::Date);
}

TEST_F(SchemaTest, CounterKeyInDdlAndRenamingTheOnlyField) {
    auto db = m_engine.CreateDatabase(PathOf("s.mdb"));
    db->Execute("CREATE TABLE Vales (Id COUNTER PRIMARY KEY, Texto TEXT(10))");
    db->Execute("INSERT INTO Vales (Texto) VALUES ('a')");
    db->Execute("INSERT INTO Vales (Texto) VALUES ('b')");
    auto vales = db->TableDefs().Item("Vales");
    EXPECT_NE(vales->Fields().Item("Id")->Attributes() & attr::kAutoIncrField, 0);
    int primaries = 0;
    // Exactly one index is primary.
    for (const auto& ix : vales->Indexes()) primaries += ix->Primary() ? 1 : 0;
    EXPECT_EQ(primaries, 1);
    EXPECT_EQ(JetErrorOf([&] { db->Execute("INSERT INTO Vales (Id, Texto) VALUES (1, 'c')", option::kFailOnError); }),
              err::kDuplicateKey);

    // A table of one field keeps it, and its rows, under the new name.
    const char* const kinds[] = {"TEXT(10)", "TEXT(10) NOT NULL", "COUNTER PRIMARY KEY", "LONG PRIMARY KEY",
                                 "LONG CONSTRAINT U UNIQUE", "DATETIME DEFAULT Now()"};
    // Each kind gets its own table UnoN with one column; the value 7 suits every kind, and the
    // only field is renamed while its row is there.
    for (int i = 0; i < static_cast<int>(std::size(kinds)); ++i) {
        SCOPED_TRACE(kinds[i]);
        const std::string table = "Uno" + std::to_string(i);
        db->Execute("CREATE TABLE " + table + " (Solo " + kinds[i] + ")", option::kFailOnError);
        db->Execute("INSERT INTO " + table + " (Solo) VALUES (7)", option::kFailOnError);
        db->TableDefs().Item(table)->Fields().Item("Solo")->Name("Unico");
    }
    db.reset();
    // Reopened so the renames are checked as stored in the file.
    db = m_engine.OpenDatabase(PathOf("s.mdb"));
    for (int i = 0; i < static_cast<int>(std::size(kinds)); ++i) {
        SCOPED_TRACE(kinds[i]);
        const std::string table = "Uno" + std::to_string(i);
        auto uno = db->TableDefs().Item(table);
        ASSERT_EQ(uno->Fields().Count(), 1);
        EXPECT_EQ(uno->Fields().Item(0)->Name(), "Unico");
        // One non-null row shows the value survived the rename in every kind.
        auto rs = db->OpenRecordset("SELECT Count(*) AS N FROM " + table + " WHERE Unico IS NOT NULL",
                                    RecordsetType::Snapshot);
        EXPECT_EQ(vb::CLng(rs->Value("N")), 1);
    }
}

TEST_F(SchemaTest, RenamingTheOnlyFieldOfATableAnotherProgramMade) {
    {
        ConnectionOptions o;
        o.create = true;
        auto raw = OpenSqliteConnection(PathOf("ajena.db"), o);
        // The block ends the raw connection before the engine opens the same file.
        raw->Exec("CREATE TABLE Ajena (Solo TEXT); INSERT INTO Ajena VALUES ('x')");
    }
    auto db = m_engine.OpenDatabase(PathOf("ajena.db"));
    db->TableDefs().Item("Ajena")->Fields().Item("Solo")->Name("Unico");
    auto rs = db->OpenRecordset("SELECT Unico FROM Ajena", RecordsetType::Snapshot);
    EXPECT_EQ(rs->Value("Unico").AsString(), "x");
    // Renaming adds or drops no field.
    EXPECT_EQ(db->TableDefs().Item("Ajena")->Fields().Count(), 1);
}

TEST_F(SchemaTest, SelectIntoTypesArithmeticColumnsAsJetDoes) {
    auto db = MakeArticulos("a.mdb", {{"Cafe", 1.25}});
    db->Execute("UPDATE Articulos SET Alta = #2024/01/05#");
    db->Execute("SELECT Precio * 2 AS Doble, ID + 1 AS Siguiente, Precio * 1.5 AS Real, Alta + 1 AS Manana, "
                "Nombre & '!' AS Grito INTO Calculos FROM Articulos");
    auto td = db->TableDefs().Item("Calculos");
    struct Expected {
        const char* field;
        JetType type;
    };
    // Currency times a whole number stays Currency, Long plus one stays Long, a fractional factor
    // gives Double, a date plus one stays Date, and & gives Text.
    for (const auto& e : {Expected{"Doble", JetType::Currency}, Expected{"Siguiente", JetType::Long},
                          Expected{"Real", JetType::Double}, Expected{"Manana", JetType::Date},
                          Expected{"Grito", JetType::Text}}) {
        SCOPED_TRACE(e.field);
        EXPECT_EQ(td->Fields().Item(e.field)->Type(), e.type);
    }
    auto rs = db->OpenRecordset("Calculos", RecordsetType::Snapshot);
    EXPECT_EQ(std::get<vb::Currency>(rs->Value("Doble").Raw()), vb::Currency::FromDouble(2.5));
    // 2024/01/05 plus one is the 6th.
    EXPECT_EQ(std::get<vb::OleDate>(rs->Value("Manana").Raw()), vb::DateSerial(2024, 1, 6));
}

}  // namespace
}  // namespace jet::testing
