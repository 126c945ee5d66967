// Compiled statements kept per connection and handed out again for the same text: each
// user has its own while it holds it, a statement comes back reset and unbound, schema
// changes (here or by another connection) are seen, and closing a database lets go of
// the file even while someone still holds one of its statements.
#include <sqlite3.h>

#include "platform/jet/Connection.h"
#include "platform/vb/Convert.h"
#include "tests/platform/jet/dao/DaoFixture.h"

namespace jet::testing {
namespace {

class StatementCacheTest : public DaoTest {
protected:
    // A plain file with t(x) holding 1, 2, 3, opened through the engine seam.
    std::shared_ptr<Connection> Numbers(const std::string& file) {
        ConnectionOptions o;
        o.create = true;
        auto conn = OpenSqliteConnection(PathOf(file), o);
        conn->Exec("CREATE TABLE t (x INTEGER); INSERT INTO t VALUES (1), (2), (3)");
        return conn;
    }
    static std::shared_ptr<Connection> Reopen(const std::string& path) {
        return OpenSqliteConnection(path, ConnectionOptions{});
    }
};

struct Marker final : StatementNote {};

TEST_F(StatementCacheTest, UsersOfOneTextStepApartAndGetItBackClean) {
    auto conn = Numbers("n.db");
    const std::string all = "SELECT x FROM t ORDER BY x";
    auto a = conn->Prepare(all);
    ASSERT_TRUE(a->Step());
    EXPECT_EQ(a->Int64(0), 1);
    {
        auto b = conn->Prepare(all);  // a is in use: b must not be the same statement
        ASSERT_TRUE(b->Step());
        EXPECT_EQ(b->Int64(0), 1);
        ASSERT_TRUE(b->Step());
        EXPECT_EQ(b->Int64(0), 2);
    }  // given back in the middle of its rows
    ASSERT_TRUE(a->Step());
    EXPECT_EQ(a->Int64(0), 2);
    a.reset();

    // Nothing given back holds a read open: VACUUM refuses while a statement runs.
    EXPECT_NO_THROW(conn->Exec("VACUUM"));
    auto again = conn->Prepare(all);
    ASSERT_TRUE(again->Step());
    EXPECT_EQ(again->Int64(0), 1);  // from the start
    again.reset();

    // A statement comes back without the values bound by its last user.
    const std::string above = "SELECT count(*) FROM t WHERE x > ?1";
    {
        auto st = conn->Prepare(above);
        st->Bind(1, vb::Variant(1));
        ASSERT_TRUE(st->Step());
        EXPECT_EQ(st->Int64(0), 2);
    }
    auto unbound = conn->Prepare(above);
    ASSERT_TRUE(unbound->Step());
    EXPECT_EQ(unbound->Int64(0), 0);  // x > Null matches nothing
}

TEST_F(StatementCacheTest, SchemaChangesAreSeenByStatementsKeptFromBefore) {
    auto conn = Numbers("n.db");
    const std::string star = "SELECT * FROM t";
    {
        auto st = conn->Prepare(star);
        EXPECT_EQ(st->ColumnCount(), 1);
        st->Note(std::make_shared<Marker>());
    }
    EXPECT_TRUE(conn->Prepare(star)->Note()) << "the same compiled statement comes back with its note";

    // Changed on this connection: described afresh at once, the note gone.
    conn->Exec("ALTER TABLE t ADD COLUMN y TEXT");
    {
        auto st = conn->Prepare(star);
        EXPECT_EQ(st->ColumnCount(), 2);
        EXPECT_FALSE(st->Note());
        st->Note(std::make_shared<Marker>());
    }

    // Changed by another connection: seen once the statement has read the file.
    {
        auto other = Reopen(PathOf("n.db"));
        other->Exec("ALTER TABLE t ADD COLUMN z REAL");
    }
    {
        auto st = conn->Prepare(star);
        ASSERT_TRUE(st->Step());
        ASSERT_EQ(st->ColumnCount(), 3);
        EXPECT_EQ(st->Column(2).name, "z");
        EXPECT_EQ(st->Column(2).origin_table, "t");
        EXPECT_FALSE(st->Note()) << "a note made for two columns must not describe three";
    }

    // A rollback that undoes a schema change (the second time from the same prepared
    // text): the statements kept from before are compiled again.
    for (const char* column : {"w1", "w2"}) {
        conn->Exec("SAVEPOINT s");
        conn->Exec(std::string("ALTER TABLE t ADD COLUMN ") + column);
        EXPECT_EQ(conn->Prepare(star)->ColumnCount(), 4);
        conn->Prepare("ROLLBACK TO s")->Step();
        conn->Exec("RELEASE s");
        EXPECT_EQ(conn->Prepare(star)->ColumnCount(), 3) << column;
    }

    // A table dropped here fails when the statement is asked for, as the first time.
    conn->Exec("DROP TABLE t");
    try {
        conn->Prepare(star);
        ADD_FAILURE() << "a statement over a dropped table was handed out";
    } catch (const vb::VbError& e) {
        EXPECT_EQ(e.Number(), err::kNoSuchTableOrQuery);
    }
}

// Through the object model: a text opened again after the table changed shows the new
// field and the field's new rules, whichever connection changed them.
TEST_F(StatementCacheTest, ARecordsetOpenedAgainDescribesTheTableAsItIsNow) {
    auto db = MakeArticulos("a.mdb", {{"Caña", 1.5}});
    const std::string text = "SELECT * FROM Articulos";
    {
        auto rs = db->OpenRecordset(text, RecordsetType::Snapshot);
        EXPECT_EQ(rs->Fields().Count(), 5);
        EXPECT_FALSE(rs->Fields("Nombre")->Required());
        rs->Close();
    }
    db->TableDefs().Item("Articulos")->Fields().Item("Nombre")->Required(true);
    {
        auto rs = db->OpenRecordset(text, RecordsetType::Snapshot);
        EXPECT_TRUE(rs->Fields("Nombre")->Required());
        rs->Close();
    }

    DBEngine other_engine;
    auto other = other_engine.OpenDatabase(PathOf("a.mdb"));
    other->Execute("ALTER TABLE Articulos ADD COLUMN Stock LONG");
    other->Close();
    for (auto type : {RecordsetType::Snapshot, RecordsetType::Dynaset}) {
        auto rs = db->OpenRecordset(text, type);
        ASSERT_EQ(rs->Fields().Count(), 6);
        EXPECT_EQ(rs->Fields(5)->Name(), "Stock");
        EXPECT_EQ(rs->Fields(5)->Type(), JetType::Long);
        EXPECT_EQ(vb::CStr(rs->Value("Nombre")), "Caña");
        rs->Close();
    }
}

TEST_F(StatementCacheTest, ClosingLetsGoOfTheFileWhileAStatementIsStillHeld) {
    auto db = MakeArticulos("a.mdb", {{"Caña", 1.5}});
    for (int i = 0; i < 3; ++i) db->OpenRecordset("SELECT * FROM Articulos", RecordsetType::Snapshot)->Close();
    auto held = db->Conn().Prepare("SELECT Nombre FROM Articulos");
    ASSERT_TRUE(held->Step());
    held->Reset();
    db->Close();
    // The file is no longer open here: another engine may hold it exclusively.
    DBEngine other_engine;
    DatabaseRef exclusive;
    EXPECT_NO_THROW(exclusive = other_engine.OpenDatabase(PathOf("a.mdb"), true));
    if (exclusive) exclusive->Close();
    held.reset();  // outlives its connection: finalized, nothing touched after the close
}

}  // namespace
}  // namespace jet::testing

namespace jet::testing {
namespace {

// Texts whose translation depends on the data (crosstab headings, directly or through a
// stored crosstab) are translated afresh on every run, even though other texts are kept.
TEST_F(StatementCacheTest, CrosstabHeadingsFollowTheDataOnEveryRun) {
    auto db = MakeArticulos("a.mdb", {{"Caña", 1.5}, {"Vino", 2}});
    const std::string cross = "TRANSFORM Count(ID) SELECT Activo FROM Articulos GROUP BY Activo PIVOT Nombre";
    db->CreateQueryDef("Cruce", cross);
    const std::string texts[] = {cross, "SELECT * FROM Cruce"};
    for (const auto& text : texts) {
        SCOPED_TRACE(text);
        EXPECT_EQ(db->OpenRecordset(text, RecordsetType::Snapshot)->Fields().Count(), 3);
    }
    db->Execute("INSERT INTO Articulos (Nombre) VALUES ('Agua')");
    for (const auto& text : texts) {
        SCOPED_TRACE(text);
        auto rs = db->OpenRecordset(text, RecordsetType::Snapshot);
        ASSERT_EQ(rs->Fields().Count(), 4);
        EXPECT_EQ(rs->Fields(1)->Name(), "Agua");
    }
}

}  // namespace
}  // namespace jet::testing

namespace jet::testing {
namespace {

// Two recordsets over one source, moved in turn: each keeps its own place, whatever
// statements of the same text the other one runs meanwhile.
TEST_F(StatementCacheTest, RecordsetsOverOneSourceKeepTheirOwnPlace) {
    auto db = MakeArticulos("a.mdb", {{"A", 1}, {"B", 2}, {"C", 3}});
    for (auto type : {RecordsetType::Table, RecordsetType::Dynaset, RecordsetType::Snapshot}) {
        SCOPED_TRACE(static_cast<int>(type));
        auto first = db->OpenRecordset("Articulos", type);
        auto second = db->OpenRecordset("Articulos", type);  // a table walks in the order rows were added
        first->MoveNext();
        EXPECT_EQ(vb::CStr(first->Value("Nombre")), "B");
        EXPECT_EQ(vb::CStr(second->Value("Nombre")), "A");
        second->MoveLast();
        first->MoveNext();
        EXPECT_EQ(vb::CStr(first->Value("Nombre")), "C");
        second->MovePrevious();
        EXPECT_EQ(vb::CStr(second->Value("Nombre")), "B");
        first->MovePrevious();
        EXPECT_EQ(vb::CStr(first->Value("Nombre")), "B");
    }
}

}  // namespace
}  // namespace jet::testing
