// The engine, its workspaces and the database object on one process: opening and
// creating files with Jet's refusals, transactions over several files, Execute with and
// without dbFailOnError, table-type recordsets with Seek, and compaction.
#include <fstream>

#include "platform/vb/Convert.h"

#include "tests/platform/jet/dao/DaoFixture.h"

namespace jet::testing {
namespace {

class EngineTest : public DaoTest {
protected:
    std::int64_t Count(const DatabaseRef& db, const std::string& table) {
        auto rs = db->OpenRecordset("SELECT Count(*) AS N FROM " + table, RecordsetType::Snapshot);
        return vb::CLng(rs->Value("N"));
    }
    void AddIndex(const DatabaseRef& db, const char* name, const char* column, bool unique) {
        auto td = db->TableDefs().Item("Articulos");
        auto ix = td->CreateIndex(name);
        ix->Unique(unique);
        ix->Fields().Append(ix->CreateField(column));
        td->Indexes().Append(ix);
    }
    // Compacting and copying refuse alike a source that is not there (3024) and a target
    // that is (3204); a.mdb must exist.
    void ExpectMissingSourceAndExistingTargetRefused(
        const std::function<void(const std::string&, const std::string&)>& copy) {
        struct Case {
            const char* what;
            std::string source, target;
            int number;
        };
        const Case cases[] = {
            {"missing source", PathOf("nada.mdb"), PathOf("b.mdb"), err::kFileNotFound},
            {"target exists", PathOf("a.mdb"), PathOf("a.mdb"), err::kDatabaseExists},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            EXPECT_EQ(JetErrorOf([&] { copy(c.source, c.target); }), c.number);
        }
    }
};

TEST_F(EngineTest, OpeningRefusalsCarryJetNumbers) {
    MakeArticulos("a.mdb", {{"Cafe", 1.2}});
    std::ofstream(PathOf("texto.mdb")) << "esto no es una base de datos, solo un texto bastante largo\n";
    DBEngine other;
    other.BusyTimeoutMs(50);
    auto held = other.OpenDatabase(PathOf("a.mdb"), true);  // exclusive, by another engine
    struct Case {
        const char* what;
        int number;
        std::function<void()> body;
    };
    const Case cases[] = {
        {"missing file", err::kFileNotFound, [&] { m_engine.OpenDatabase(PathOf("nada.mdb")); }},
        {"not a database", err::kDatabaseCorrupt, [&] { m_engine.OpenDatabase(PathOf("texto.mdb")); }},
        {"empty path", err::kNotValidFileName, [&] { m_engine.OpenDatabase(""); }},
        {"create over a file", err::kDatabaseExists, [&] { m_engine.CreateDatabase(PathOf("texto.mdb")); }},
        {"create in a missing folder", err::kNotValidFileName,
         [&] { m_engine.CreateDatabase(PathOf("no/hay/x.mdb")); }},
        {"shared open of a file held exclusively", err::kCouldNotLock,
         [&] { m_engine.OpenDatabase(PathOf("a.mdb")); }},
        {"exclusive open of a file held exclusively", err::kCouldNotLock,
         [&] { m_engine.OpenDatabase(PathOf("a.mdb"), true); }},
        {"read-only open of a file held exclusively", err::kCouldNotLock,
         [&] { m_engine.OpenDatabase(PathOf("a.mdb"), false, true); }},
    };
    m_engine.BusyTimeoutMs(50);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(JetErrorOf(c.body), c.number);
    }
    held->Close();
    // Once the other engine lets go the same open succeeds, and a shared open does not
    // keep a second one out.
    auto first = m_engine.OpenDatabase(PathOf("a.mdb"));
    auto second = other.OpenDatabase(PathOf("a.mdb"));
    EXPECT_EQ(Count(second, "Articulos"), 1);
    // Nor can anyone take the file exclusively while it is shared.
    EXPECT_EQ(JetErrorOf([&] { DBEngine third; third.BusyTimeoutMs(50); third.OpenDatabase(PathOf("a.mdb"), true); }),
              err::kCouldNotLock);
}

TEST_F(EngineTest, ReadOnlyDatabaseRefusesEveryWrite) {
    MakeArticulos("a.mdb", {{"Cafe", 1.2}});
    auto db = m_engine.OpenDatabase(PathOf("a.mdb"), false, true);
    EXPECT_FALSE(db->Updatable());
    auto rs = db->OpenRecordset("Articulos", RecordsetType::Dynaset);
    EXPECT_EQ(rs->Value("Nombre").AsString(), "Cafe");
    EXPECT_EQ(JetErrorOf([&] { db->Execute("DELETE * FROM Articulos"); }), err::kCannotUpdateReadOnly);
    EXPECT_EQ(JetErrorOf([&] { rs->Edit(); }), err::kCannotUpdateReadOnly);
    EXPECT_EQ(Count(db, "Articulos"), 1);
}

TEST_F(EngineTest, TransactionsSpanEveryDatabaseOfTheWorkspace) {
    auto a = MakeArticulos("a.mdb", {});
    auto b = MakeArticulos("b.mdb", {});
    auto ws = m_engine.Workspaces(0);
    EXPECT_EQ(JetErrorOf([&] { ws->CommitTrans(); }), err::kCommitWithoutBegin);
    EXPECT_EQ(JetErrorOf([&] { ws->Rollback(); }), err::kCommitWithoutBegin);

    ws->BeginTrans();
    a->Execute("INSERT INTO Articulos (Nombre) VALUES ('uno')");
    b->Execute("INSERT INTO Articulos (Nombre) VALUES ('uno')");
    ws->Rollback();
    EXPECT_EQ(Count(a, "Articulos"), 0);
    EXPECT_EQ(Count(b, "Articulos"), 0);

    ws->BeginTrans();
    a->Execute("INSERT INTO Articulos (Nombre) VALUES ('dos')");
    ws->BeginTrans();  // a nested level undoes only its own work
    auto rs = b->OpenRecordset("Articulos", RecordsetType::Dynaset);
    rs->AddNew();
    rs->SetValue("Nombre", vb::Variant("interior"));
    rs->Update();
    ws->Rollback();
    b->Execute("INSERT INTO Articulos (Nombre) VALUES ('dos')");
    ws->CommitTrans();
    EXPECT_EQ(ws->TransactionLevel(), 0);

    // What was committed is what another engine reads from the files.
    DBEngine reader;
    EXPECT_EQ(Count(reader.OpenDatabase(PathOf("a.mdb")), "Articulos"), 1);
    auto check = reader.OpenDatabase(PathOf("b.mdb"))->OpenRecordset("SELECT Nombre FROM Articulos",
                                                                      RecordsetType::Snapshot);
    check->MoveLast();
    EXPECT_EQ(check->RecordCount(), 1);
    EXPECT_EQ(check->Value("Nombre").AsString(), "dos");

    // A database opened while a transaction runs joins it; the same file opened twice in
    // one workspace is one session, not two that lock each other out.
    MakeArticulos("c.mdb", {})->Close();
    ws->BeginTrans();
    auto c = m_engine.OpenDatabase(PathOf("a.mdb"));
    c->Execute("DELETE * FROM Articulos");
    EXPECT_EQ(Count(a, "Articulos"), 0);
    auto e = m_engine.OpenDatabase(PathOf("c.mdb"));
    e->Execute("INSERT INTO Articulos (Nombre) VALUES ('tres')");
    ws->Rollback();
    EXPECT_EQ(Count(c, "Articulos"), 1);
    EXPECT_EQ(Count(e, "Articulos"), 0);
}

TEST_F(EngineTest, ExecutePassesOverFailingRowsUnlessFailOnError) {
    auto db = MakeArticulos("a.mdb", {{"Cafe", 1.2}, {"Te", 1.1}});
    AddIndex(db, "IxNombre", "Nombre", true);
    db->Execute("CREATE TABLE Nuevos (Nombre TEXT(20))");
    db->Execute("INSERT INTO Nuevos (Nombre) VALUES ('cafe')");  // the same key in Spanish order
    db->Execute("INSERT INTO Nuevos (Nombre) VALUES ('Zumo')");
    EXPECT_EQ(db->RecordsAffected(), 1);

    EXPECT_EQ(JetErrorOf([&] {
                  db->Execute("INSERT INTO Articulos (Nombre) SELECT Nombre FROM Nuevos", option::kFailOnError);
              }),
              err::kDuplicateKey);
    EXPECT_EQ(Count(db, "Articulos"), 2);  // nothing of the failed statement stays

    db->Execute("INSERT INTO Articulos (Nombre) SELECT Nombre FROM Nuevos");
    EXPECT_EQ(db->RecordsAffected(), 1);
    EXPECT_EQ(Count(db, "Articulos"), 3);

    db->Execute("UPDATE Articulos SET Precio = Precio * 2 WHERE Precio > 1");
    EXPECT_EQ(db->RecordsAffected(), 2);
    db->Execute("DELETE * FROM Articulos WHERE Nombre = 'NADA'");
    EXPECT_EQ(db->RecordsAffected(), 0);

    struct Case {
        const char* sql;
        int number;
    };
    const Case cases[] = {
        {"SELECT * FROM Articulos", err::kCannotExecuteSelect},
        {"DELETE * FROM NoHay", err::kNoSuchTableOrQuery},
        {"UPDATE Articulos SET Nombre = 'x' WHERE", err::kSyntaxErrorInExpression},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        const int number = JetErrorOf([&] { db->Execute(c.sql, option::kFailOnError); });
        if (c.number == err::kSyntaxErrorInExpression) {
            EXPECT_NE(number, 0);  // the translator names the clause
        } else {
            EXPECT_EQ(number, c.number);
        }
    }
}

TEST_F(EngineTest, TableRecordsetSeeksOnItsCurrentIndex) {
    auto db = MakeArticulos("a.mdb", {{"Te", 1.1}, {"Cafe", 1.2}, {"Chocolate", 2}, {"Leche", 0.9}, {"Llave", 3}});
    AddIndex(db, "IxNombre", "Nombre", false);
    auto rs = db->TableDefs().Item("Articulos")->OpenRecordset();
    EXPECT_EQ(rs->Type(), RecordsetType::Table);
    EXPECT_EQ(rs->RecordCount(), 5);
    EXPECT_EQ(JetErrorOf([&] { rs->Seek("=", "Te"); }), err::kNoIndexForSeek);
    EXPECT_EQ(JetErrorOf([&] { rs->Index("NoHay"); }), err::kInvalidSeekComparison);
    rs->Index("IxNombre");
    std::vector<std::string> order;
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) order.push_back(rs->Value("Nombre").AsString());
    // Spanish order: "ch" after "c", "ll" after "l".
    EXPECT_EQ(order, (std::vector<std::string>{"Cafe", "Chocolate", "Leche", "Llave", "Te"}));

    struct Case {
        const char* comparison;
        const char* key;
        const char* found;  // nullptr: NoMatch
    };
    const Case cases[] = {
        {"=", "LECHE", "Leche"}, {">=", "D", "Leche"}, {">", "Leche", "Llave"},
        {"<", "Leche", "Chocolate"}, {"<=", "Cz", "Cafe"} /* "ch" sorts after every other c */, {"=", "Agua", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.comparison) + c.key);
        rs->Seek(c.comparison, c.key);
        EXPECT_EQ(rs->NoMatch(), c.found == nullptr);
        if (c.found) {
            EXPECT_EQ(rs->Value("Nombre").AsString(), c.found);
        } else {
            EXPECT_EQ(JetErrorOf([&] { rs->Value("Nombre"); }), err::kNoCurrentRecord);
        }
    }

    // AddNew and Edit on a table-type recordset; LastModified finds the new row.
    rs->AddNew();
    rs->SetValue("Nombre", vb::Variant("Agua"));
    rs->Update();
    rs->Bookmark(rs->LastModified());
    EXPECT_EQ(rs->Value("Nombre").AsString(), "Agua");
    rs->Edit();
    rs->SetValue("Precio", vb::Variant(0.5));
    rs->Update();
    rs->Seek("=", "agua");
    EXPECT_EQ(std::get<vb::Currency>(rs->Value("Precio").Raw()), vb::Currency::FromDouble(0.5));
    rs->Delete();
    rs->MoveNext();  // on from the deleted row's place in the index
    EXPECT_EQ(rs->Value("Nombre").AsString(), "Cafe");
    EXPECT_EQ(rs->RecordCount(), 5);
}

TEST_F(EngineTest, CompactWritesAWholeCopy) {
    {
        auto db = MakeArticulos("a.mdb", {{"Cafe", 1.2}, {"Te", 1.1}});
        AddIndex(db, "IxNombre", "Nombre", true);
        db->Execute("DELETE * FROM Articulos WHERE Nombre = 'Te'");
    }
    ExpectMissingSourceAndExistingTargetRefused(
        [&](const std::string& source, const std::string& target) { m_engine.CompactDatabase(source, target); });
    {
        DBEngine other;
        auto held = other.OpenDatabase(PathOf("a.mdb"), true);
        m_engine.BusyTimeoutMs(50);
        EXPECT_EQ(JetErrorOf([&] { m_engine.CompactDatabase(PathOf("a.mdb"), PathOf("b.mdb")); }), err::kCouldNotLock);
        EXPECT_FALSE(std::filesystem::exists(PathOf("b.mdb")));
    }
    m_engine.CompactDatabase(PathOf("a.mdb"), PathOf("b.mdb"), ";LANGID=0x040A;CP=1252;COUNTRY=0");
    auto db = m_engine.OpenDatabase(PathOf("b.mdb"));
    auto td = db->TableDefs().Item("Articulos");
    EXPECT_TRUE(td->Indexes().Item("IxNombre")->Unique());
    EXPECT_EQ(td->Fields().Item("Precio")->Type(), JetType::Currency);
    EXPECT_EQ(Count(db, "Articulos"), 1);
    // The autonumber goes on from the copied rows.
    db->Execute("INSERT INTO Articulos (Nombre) VALUES ('Zumo')");
    auto rs = db->OpenRecordset("SELECT ID FROM Articulos WHERE Nombre = 'Zumo'", RecordsetType::Snapshot);
    EXPECT_EQ(std::get<std::int32_t>(rs->Value("ID").Raw()), 3);
}

TEST_F(EngineTest, CopyReadsAFileOtherTerminalsAreWriting) {
    MakeArticulos("a.mdb", {{"Cafe", 1.2}, {"Te", 1.1}})->Close();
    DBEngine other;
    auto writer = other.OpenDatabase(PathOf("a.mdb"));
    auto ws = other.Workspaces(0);
    ws->BeginTrans();
    writer->Execute("INSERT INTO Articulos (Nombre) VALUES ('pendiente')", option::kFailOnError);

    ExpectMissingSourceAndExistingTargetRefused(
        [&](const std::string& source, const std::string& target) { m_engine.CopyDatabase(source, target); });
    // The other terminal holds the write lock: a compaction may not run, a copy may.
    m_engine.BusyTimeoutMs(50);
    EXPECT_EQ(JetErrorOf([&] { m_engine.CompactDatabase(PathOf("a.mdb"), PathOf("b.mdb")); }), err::kCouldNotLock);
    m_engine.CopyDatabase(PathOf("a.mdb"), PathOf("b.mdb"));
    // The other terminal goes on with its work on the original.
    writer->Execute("INSERT INTO Articulos (Nombre) VALUES ('otro')", option::kFailOnError);
    ws->CommitTrans();
    EXPECT_EQ(Count(writer, "Articulos"), 4);

    // The copy holds what was committed when it was read, with its declarations.
    auto copy = m_engine.OpenDatabase(PathOf("b.mdb"));
    EXPECT_EQ(Count(copy, "Articulos"), 2);
    EXPECT_EQ(copy->TableDefs().Item("Articulos")->Fields().Item("Precio")->Type(), JetType::Currency);
    EXPECT_FALSE(std::filesystem::exists(PathOf("b.mdb.tlrcompact")));
}

TEST_F(EngineTest, AWorkspaceHandsBackTheDatabasesOpenInIt) {
    MakeArticulos("a.mdb", {});
    auto ws = m_engine.CreateWorkspace("Importar");
    auto db = ws->OpenDatabase(PathOf("a.mdb"));
    ASSERT_EQ(ws->Databases().size(), 1u);
    EXPECT_EQ(ws->Databases()[0]->Name(), PathOf("a.mdb"));
    db->Close();
    EXPECT_TRUE(ws->Databases().empty());
    EXPECT_EQ(JetErrorOf([&] { db->OpenRecordset("Articulos"); }), err::kObjectInvalidOrNotSet);
}

}  // namespace
}  // namespace jet::testing

namespace jet::testing {
namespace {

// An index over two fields, the second descending, with Nulls: the walk follows the
// index's order (Nulls first in an ascending field, last in a descending one) and Seek
// compares on the leading fields given.
TEST_F(EngineTest, SeekAndWalkOnACompositeDescendingIndex) {
    auto db = m_engine.CreateDatabase(PathOf("c.mdb"));
    db->Execute("CREATE TABLE L (Mesa TEXT(5), Linea LONG, Art TEXT(10))");
    db->Execute("CREATE INDEX IxMesaLinea ON L (Mesa, Linea DESC)");
    const char* rows[] = {"('1', 1, 'a')", "('1', 3, 'c')", "('1', 2, 'b')", "('2', 1, 'd')",
                          "('1', Null, 'n')", "(Null, 5, 'z')"};
    for (const char* r : rows) db->Execute(std::string("INSERT INTO L (Mesa, Linea, Art) VALUES ") + r);
    auto rs = db->OpenRecordset("L", RecordsetType::Table);
    rs->Index("IxMesaLinea");
    std::string walk;
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) walk += rs->Value("Art").AsString();
    EXPECT_EQ(walk, "zcban" "d");
    std::string back;
    for (rs->MoveLast(); !rs->Bof(); rs->MovePrevious()) back += rs->Value("Art").AsString();
    EXPECT_EQ(back, "dnabcz");

    struct Case {
        const char* comparison;
        std::vector<vb::Variant> keys;
        const char* found;  // nullptr: NoMatch
    };
    const Case cases[] = {
        {"=", {vb::Variant("1"), vb::Variant(2)}, "b"},
        {"=", {vb::Variant("1")}, "c"},             // the first row of the group in index order
        {">=", {vb::Variant("1"), vb::Variant(4)}, "c"},  // 4 and below, going down
        {">", {vb::Variant("1"), vb::Variant(2)}, "a"},
        {"<", {vb::Variant("1"), vb::Variant(2)}, "c"},
        {">", {vb::Variant("1")}, "d"},
        {"=", {vb::Variant("3")}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.comparison) + " " + std::to_string(c.keys.size()));
        rs->Seek(c.comparison, c.keys);
        EXPECT_EQ(rs->NoMatch(), c.found == nullptr);
        if (c.found && !rs->NoMatch()) {
            EXPECT_EQ(rs->Value("Art").AsString(), c.found);
        }
    }
}

}  // namespace
}  // namespace jet::testing
