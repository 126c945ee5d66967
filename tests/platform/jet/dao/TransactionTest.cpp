// A workspace transaction over two files, committed while the disk under one of them
// fails: neither file may keep its part. The failure is injected by a file layer under
// SQLite that passes everything through until a file is named to fail.
#include <sqlite3.h>

#include <cstring>
#include <string>

#include "platform/vb/Convert.h"
#include "tests/platform/jet/dao/DaoFixture.h"

namespace jet::testing {
namespace {

// SQLite's default file layer with one switch: writes to files whose name ends with
// g_failing report a full disk. Installed as the default for the rest of the process;
// with nothing named it changes nothing.
std::string g_failing;
sqlite3_vfs* g_real = nullptr;
sqlite3_vfs g_vfs;
sqlite3_io_methods g_methods;

struct ShimFile {
    sqlite3_file base;
    sqlite3_file* real;
    char name[512];
};

sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<ShimFile*>(f)->real; }

bool Failing(sqlite3_file* f) {
    const std::string_view name = reinterpret_cast<ShimFile*>(f)->name;
    return !g_failing.empty() && name.ends_with(g_failing);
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
        if (Failing(f)) return SQLITE_FULL;
        return Real(f)->pMethods->xWrite(Real(f), b, n, o);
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
        DaoTest::TearDown();
    }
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

}  // namespace
}  // namespace jet::testing
