// A workspace transaction over two files must commit all or nothing: when the disk
// under one of them fails, when one file fails to commit after another did, and when
// the process dies between two files' commits. The failures are injected by a file layer
// under SQLite that passes everything through until a file is named to fail; the deaths
// happen in a child process that the layer ends right after a chosen commit.
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "platform/vb/Convert.h"
#include "tests/platform/jet/dao/DaoFixture.h"

namespace jet::testing {
namespace {

// SQLite's default file layer with three switches, each naming the end of a file name:
// every write to g_failing reports a full disk; the commit record of a transaction
// written to g_failing_commit reports a full disk; the process ends (as if killed) right
// after a commit record is written to g_dying_commit. Installed as the default for the
// rest of the process; with nothing named it changes nothing.
std::string g_failing;
std::string g_failing_commit;
std::string g_dying_commit;
bool g_dying_now = false;
sqlite3_vfs* g_real = nullptr;
sqlite3_vfs g_vfs;
sqlite3_io_methods g_methods;

struct ShimFile {
    sqlite3_file base;
    sqlite3_file* real;
    char name[512];
};

sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<ShimFile*>(f)->real; }

bool Named(sqlite3_file* f, const std::string& end) {
    const std::string_view name = reinterpret_cast<ShimFile*>(f)->name;
    return !end.empty() && name.ends_with(end);
}

// A write-ahead log frame header (24 bytes past the log's 32-byte header) whose second
// word, the database size after commit, is set: the frame that commits a transaction.
bool CommitFrame(const void* b, int n, sqlite3_int64 offset) {
    if (n != 24 || offset < 32) return false;
    const auto* p = static_cast<const unsigned char*>(b);
    return (p[4] | p[5] | p[6] | p[7]) != 0;
}

int ShimOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* out_flags) {
    auto* shim = reinterpret_cast<ShimFile*>(file);
    shim->real = reinterpret_cast<sqlite3_file*>(shim + 1);
    std::snprintf(shim->name, sizeof shim->name, "%s", name ? name : "");
    shim->base.pMethods = nullptr;
    const int rc = g_real->xOpen(g_real, name, shim->real, flags, out_flags);
    if (shim->real->pMethods) shim->base.pMethods = &g_methods;
    return rc;
}

void InstallShim() {
    if (g_real) return;
    g_real = sqlite3_vfs_find(nullptr);
    g_vfs = *g_real;
    g_vfs.zName = "tlr_failing";
    g_vfs.szOsFile = static_cast<int>(sizeof(ShimFile)) + g_real->szOsFile;
    g_vfs.xOpen = ShimOpen;
    g_methods = sqlite3_io_methods{};
    g_methods.iVersion = 3;
    g_methods.xClose = [](sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); };
    g_methods.xRead = [](sqlite3_file* f, void* b, int n, sqlite3_int64 o) {
        return Real(f)->pMethods->xRead(Real(f), b, n, o);
    };
    g_methods.xWrite = [](sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
        if (Named(f, g_failing)) return SQLITE_FULL;
        if (Named(f, g_failing_commit) && CommitFrame(b, n, o)) return SQLITE_FULL;
        const int rc = Real(f)->pMethods->xWrite(Real(f), b, n, o);
        // The commit frame's page follows its header: once both are in the file the
        // transaction is committed for whoever opens the file next.
        if (g_dying_now && Named(f, g_dying_commit)) _exit(0);
        if (Named(f, g_dying_commit) && CommitFrame(b, n, o)) g_dying_now = true;
        return rc;
    };
    g_methods.xTruncate = [](sqlite3_file* f, sqlite3_int64 n) { return Real(f)->pMethods->xTruncate(Real(f), n); };
    g_methods.xSync = [](sqlite3_file* f, int flags) { return Real(f)->pMethods->xSync(Real(f), flags); };
    g_methods.xFileSize = [](sqlite3_file* f, sqlite3_int64* n) { return Real(f)->pMethods->xFileSize(Real(f), n); };
    g_methods.xLock = [](sqlite3_file* f, int l) { return Real(f)->pMethods->xLock(Real(f), l); };
    g_methods.xUnlock = [](sqlite3_file* f, int l) { return Real(f)->pMethods->xUnlock(Real(f), l); };
    g_methods.xCheckReservedLock = [](sqlite3_file* f, int* r) {
        return Real(f)->pMethods->xCheckReservedLock(Real(f), r);
    };
    g_methods.xFileControl = [](sqlite3_file* f, int op, void* arg) {
        return Real(f)->pMethods->xFileControl(Real(f), op, arg);
    };
    g_methods.xSectorSize = [](sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); };
    g_methods.xDeviceCharacteristics = [](sqlite3_file* f) {
        return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
    };
    g_methods.xShmMap = [](sqlite3_file* f, int page, int size, int extend, void volatile** p) {
        return Real(f)->pMethods->xShmMap(Real(f), page, size, extend, p);
    };
    g_methods.xShmLock = [](sqlite3_file* f, int offset, int n, int flags) {
        return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
    };
    g_methods.xShmBarrier = [](sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); };
    g_methods.xShmUnmap = [](sqlite3_file* f, int del) { return Real(f)->pMethods->xShmUnmap(Real(f), del); };
    // No memory-mapped reads through the shim: they would bypass it.
    g_methods.xFetch = [](sqlite3_file*, sqlite3_int64, int, void** p) {
        *p = nullptr;
        return SQLITE_OK;
    };
    g_methods.xUnfetch = [](sqlite3_file*, sqlite3_int64, void*) { return SQLITE_OK; };
    sqlite3_vfs_register(&g_vfs, 1);
}

class TransactionTest : public DaoTest {
protected:
    void SetUp() override {
        DaoTest::SetUp();
        InstallShim();
    }
    void TearDown() override {
        g_failing.clear();
        g_failing_commit.clear();
        DaoTest::TearDown();
    }
    // Articulos of a file, ordered by ID, as "Nombre Precio" lines.
    static std::string Rows(const DatabaseRef& db) {
        auto rs = db->OpenRecordset("SELECT Nombre, Precio FROM Articulos ORDER BY ID", RecordsetType::Snapshot);
        std::string out;
        for (; !rs->Eof(); rs->MoveNext()) {
            out += vb::CStr(rs->Value("Nombre")) + " " + vb::CStr(rs->Value("Precio")) + "\n";
        }
        return out;
    }
    // Undo rows left in a file; a file never part of such a commit has none.
    static std::int64_t UndoRows(const DatabaseRef& db) {
        try {
            auto rs = db->OpenRecordset("SELECT Count(*) AS N FROM MSysTlrUndo", RecordsetType::Snapshot);
            return vb::CLng(rs->Value("N"));
        } catch (const vb::VbError& e) {
            if (e.Number() == err::kNoSuchTableOrQuery) return 0;
            throw;
        }
    }
    // The sale of the cases below: in a, one row added, one changed and one deleted; in b,
    // one row added.
    static void Sell(const DatabaseRef& a, const DatabaseRef& b) {
        a->Execute("INSERT INTO Articulos (Nombre, Precio) VALUES ('Venta', 3)");
        a->Execute("UPDATE Articulos SET Precio = 2 WHERE Nombre = 'Caña'");
        a->Execute("DELETE FROM Articulos WHERE Nombre = 'Agua'");
        b->Execute("INSERT INTO Articulos (Nombre, Precio) VALUES ('Venta', 3)");
    }
    void MakePair(const std::string& sub) {
        std::filesystem::create_directories(m_dir / sub);
        MakeArticulos(sub + "/a.mdb", {{"Caña", 1.5}, {"Agua", 1}})->Close();
        MakeArticulos(sub + "/b.mdb", {})->Close();
    }
    static constexpr const char* kBeforeA = "Caña 1,5\nAgua 1\n";
    static constexpr const char* kAfterA = "Caña 2\nVenta 3\n";
    static constexpr const char* kAfterB = "Venta 3\n";
    static std::int64_t Count(const DatabaseRef& db, const std::string& name) {
        auto rs = db->OpenRecordset("SELECT Count(*) AS N FROM Articulos WHERE Nombre = '" + name + "'",
                                    RecordsetType::Snapshot);
        return vb::CLng(rs->Value("N"));
    }
};

TEST_F(TransactionTest, ADiskFailingAtCommitLeavesEveryWrittenFileAsItWas) {
    struct Case {
        const char* failing;  // the file whose writes fail once the rows are in; "" for none
        int error;
        std::int64_t rows;    // the row each file should hold afterwards
    };
    const Case cases[] = {
        {"", 0, 1},
        {"b.mdb-wal", err::kDiskFull, 0},  // the file that commits last
        {"a.mdb-wal", err::kDiskFull, 0},  // the file that commits first
    };
    int run = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failing);
        const std::string sub = "run" + std::to_string(run++);
        std::filesystem::create_directories(m_dir / sub);
        MakeArticulos(sub + "/a.mdb", {})->Close();
        MakeArticulos(sub + "/b.mdb", {})->Close();
        MakeArticulos(sub + "/c.mdb", {})->Close();
        auto ws = m_engine.CreateWorkspace("caja");
        auto a = ws->OpenDatabase(PathOf(sub + "/a.mdb"));
        auto b = ws->OpenDatabase(PathOf(sub + "/b.mdb"));
        auto untouched = ws->OpenDatabase(PathOf(sub + "/c.mdb"));  // joins, writes nothing
        ws->BeginTrans();
        a->Execute("INSERT INTO Articulos (Nombre) VALUES ('Venta')");
        b->Execute("INSERT INTO Articulos (Nombre) VALUES ('Venta')");
        g_failing = c.failing;
        EXPECT_EQ(JetErrorOf([&] { ws->CommitTrans(); }), c.error);
        g_failing.clear();
        EXPECT_EQ(ws->TransactionLevel(), 0);
        ws->Close();

        DBEngine reader;
        EXPECT_EQ(Count(reader.OpenDatabase(PathOf(sub + "/a.mdb")), "Venta"), c.rows);
        EXPECT_EQ(Count(reader.OpenDatabase(PathOf(sub + "/b.mdb")), "Venta"), c.rows);
    }
}

// The files commit one after another; when a later one cannot, the ones already
// committed are put back, changed, added and deleted rows alike. The commit record
// failing, after every file committed, counts as such a failure too.
TEST_F(TransactionTest, AFileFailingToCommitAfterAnotherDidPutsTheOtherBack) {
    struct Case {
        const char* failing;  // the file whose commit fails; "" for none
        int error;
        const char* a;
        const char* b;
    };
    const Case cases[] = {
        {"", 0, kAfterA, kAfterB},
        {"b.mdb-wal", err::kDiskFull, kBeforeA, ""},
        {"tlr_transacciones.db-wal", err::kDiskFull, kBeforeA, ""},
    };
    int run = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failing);
        const std::string sub = "commit" + std::to_string(run++);
        MakePair(sub);
        OpenCommitRecord(m_dir / sub, 1000).reset();  // made by an earlier commit
        auto ws = m_engine.CreateWorkspace("caja");
        auto a = ws->OpenDatabase(PathOf(sub + "/a.mdb"));
        auto b = ws->OpenDatabase(PathOf(sub + "/b.mdb"));
        ws->BeginTrans();
        Sell(a, b);
        g_failing_commit = c.failing;
        EXPECT_EQ(JetErrorOf([&] { ws->CommitTrans(); }), c.error);
        g_failing_commit.clear();
        EXPECT_EQ(Rows(a), c.a);
        EXPECT_EQ(Rows(b), c.b);
        EXPECT_EQ(UndoRows(a), 0);
        EXPECT_EQ(UndoRows(b), 0);
        ws->Close();
    }
}

// A file whose schema the transaction changed is not put back: its rows could go back
// without its tables, leaving the catalogue describing what is not there. It commits
// first and keeps its part, table description included, when a later file fails.
TEST_F(TransactionTest, AFileWhoseSchemaChangedKeepsItsPartWhenAnotherFailsToCommit) {
    MakePair("schema");
    OpenCommitRecord(m_dir / "schema", 1000).reset();
    auto ws = m_engine.CreateWorkspace("caja");
    auto a = ws->OpenDatabase(PathOf("schema/a.mdb"));
    auto b = ws->OpenDatabase(PathOf("schema/b.mdb"));
    ws->BeginTrans();
    auto td = a->CreateTableDef("Cajas");
    td->Fields().Append(td->CreateField("Importe", JetType::Currency));
    a->TableDefs().Append(td);
    a->Execute("INSERT INTO Cajas (Importe) VALUES (12.5)");
    Sell(a, b);
    g_failing_commit = "b.mdb-wal";
    EXPECT_EQ(JetErrorOf([&] { ws->CommitTrans(); }), err::kDiskFull);
    g_failing_commit.clear();
    ws->Close();

    DBEngine reader;
    auto again = reader.OpenDatabase(PathOf("schema/a.mdb"));
    EXPECT_EQ(Rows(again), kAfterA);
    EXPECT_EQ(again->TableDefs().Item("Cajas")->Fields().Item("Importe")->Type(), JetType::Currency);
    EXPECT_EQ(Rows(reader.OpenDatabase(PathOf("schema/b.mdb"))), "");
}

// The process dies right after one commit of a transaction over two files. Until the
// commit record holds the transaction, the next open of each file puts it back; after,
// the files keep it and their undo rows go. A row another terminal changed after the
// death (before anyone opened the file through the layer) keeps that change.
TEST_F(TransactionTest, AProcessDyingBetweenCommitsLeavesAllOrNothingForTheNextOpen) {
    struct Case {
        const char* dying;        // the file whose commit is the last thing the process does
        bool changed_after;       // another terminal changes the new row in a before the next open
        const char* a;
        const char* b;
    };
    const Case cases[] = {
        {"a.mdb-wal", false, kBeforeA, ""},
        {"b.mdb-wal", false, kBeforeA, ""},
        {"b.mdb-wal", true, "Caña 1,5\nAgua 1\nVenta 7\n", ""},
        {"tlr_transacciones.db-wal", false, kAfterA, kAfterB},
    };
    int run = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dying);
        const std::string sub = "death" + std::to_string(run++);
        MakePair(sub);
        // The record of the folder already exists, as after the first such commit: its
        // making, a commit of its own, is not the commit the cases name.
        OpenCommitRecord(m_dir / sub, 1000).reset();
        const pid_t child = fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            DBEngine engine;
            auto ws = engine.CreateWorkspace("caja");
            auto a = ws->OpenDatabase(PathOf(sub + "/a.mdb"));
            auto b = ws->OpenDatabase(PathOf(sub + "/b.mdb"));
            ws->BeginTrans();
            Sell(a, b);
            g_dying_commit = c.dying;
            ws->CommitTrans();
            _exit(3);  // still alive: the commit never wrote to the file named
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        ASSERT_EQ(WEXITSTATUS(status), 0);

        if (c.changed_after) {
            sqlite3* raw = nullptr;
            ASSERT_EQ(sqlite3_open(PathOf(sub + "/a.mdb").c_str(), &raw), SQLITE_OK);
            EXPECT_EQ(sqlite3_exec(raw, "UPDATE Articulos SET Precio = 7 WHERE ID = 3", nullptr, nullptr, nullptr),
                      SQLITE_OK)
                << sqlite3_errmsg(raw);
            sqlite3_close(raw);
        }
        DBEngine reader;
        auto a = reader.OpenDatabase(PathOf(sub + "/a.mdb"));
        auto b = reader.OpenDatabase(PathOf(sub + "/b.mdb"));
        EXPECT_EQ(Rows(a), c.a);
        EXPECT_EQ(Rows(b), c.b);
        EXPECT_EQ(UndoRows(a), 0);
        EXPECT_EQ(UndoRows(b), 0);
    }
}

}  // namespace
}  // namespace jet::testing
