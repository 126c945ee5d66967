// Cost of the DAO-shaped layer over SQLite, each measured beside the same work written
// against the SQLite C API: walking a dynaset of a few thousand rows, AddNew/Update of
// a row, an INSERT through Execute, a keyed SELECT, and opening a dynaset over a
// 1,000,000-row table to read its first 50 rows.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/jet/DBEngine.h"
#include "platform/jet/Database.h"
#include "platform/jet/Recordset.h"
#include "platform/jet/TableDef.h"
#include "platform/jet/Values.h"
#include "platform/vb/Convert.h"

namespace {

constexpr int kWalkRows = 5000;
constexpr int kLargeRows = 1000000;

// A private folder, removed when the program ends.
struct TempFolder {
    std::filesystem::path path = std::filesystem::temp_directory_path() /
                                 ("jet_recordset_bench_" + std::to_string(getpid()));
    TempFolder() {
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

const std::filesystem::path& Folder() {
    static const TempFolder folder;
    return folder.path;
}

jet::DBEngine& Engine() {
    static jet::DBEngine engine;
    return engine;
}

// A file with table Lineas (Id autonumber, Numero Text(10), ArtNombre Text(40),
// Cantidad Double, Precio Currency, Fecha Date) and rows rows, filled through SQLite.
std::string MakeFile(const std::string& name, int rows) {
    const std::string path = (Folder() / name).string();
    if (std::filesystem::exists(path)) return path;
    {
        auto db = Engine().CreateDatabase(path, ";LANGID=0x040A;CP=1252;COUNTRY=0");
        db->Execute(
            "CREATE TABLE Lineas (Id COUNTER PRIMARY KEY, Numero TEXT(10), ArtNombre TEXT(40), Cantidad DOUBLE, "
            "Precio CURRENCY, Fecha DATETIME)");
        db->Close();
    }
    sqlite3* raw = nullptr;
    sqlite3_open(path.c_str(), &raw);
    sqlite3_exec(raw,
                 ("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + std::to_string(rows) +
                  ") INSERT INTO Lineas (Numero, ArtNombre, Cantidad, Precio, Fecha) "
                  "SELECT CAST(i % 50 AS TEXT), 'Artículo ' || i, 1, (i % 100) / 4.0, 46000 + i / 1000.0 FROM n")
                     .c_str(),
                 nullptr, nullptr, nullptr);
    sqlite3_close(raw);
    return path;
}

// The raw side's connection is set up as the layer sets up its own: one thread, so no
// mutexes inside SQLite.
sqlite3* RawOpen(const std::string& path) {
    sqlite3* raw = nullptr;
    if (sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        std::abort();
    }
    return raw;
}

void BM_DynasetWalk(benchmark::State& state) {
    auto db = Engine().OpenDatabase(MakeFile("walk.mdb", kWalkRows));
    for (auto _ : state) {
        auto rs = db->OpenRecordset("SELECT * FROM Lineas ORDER BY Id", jet::RecordsetType::Dynaset);
        double total = 0;
        for (; !rs->Eof(); rs->MoveNext()) {
            benchmark::DoNotOptimize(rs->Value("ArtNombre"));
            total += vb::CDbl(rs->Value(3));
        }
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * kWalkRows);
}
BENCHMARK(BM_DynasetWalk)->Unit(benchmark::kMillisecond);

void BM_SnapshotWalk(benchmark::State& state) {
    auto db = Engine().OpenDatabase(MakeFile("walk.mdb", kWalkRows));
    for (auto _ : state) {
        auto rs = db->OpenRecordset("SELECT * FROM Lineas ORDER BY Id", jet::RecordsetType::Snapshot);
        double total = 0;
        for (; !rs->Eof(); rs->MoveNext()) {
            benchmark::DoNotOptimize(rs->Value("ArtNombre"));
            total += vb::CDbl(rs->Value(3));
        }
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * kWalkRows);
}
BENCHMARK(BM_SnapshotWalk)->Unit(benchmark::kMillisecond);

void BM_RawWalk(benchmark::State& state) {
    const std::string path = MakeFile("walk.mdb", kWalkRows);
    sqlite3* raw = RawOpen(path);
    for (auto _ : state) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(raw, "SELECT * FROM Lineas ORDER BY Id", -1, &st, nullptr);
        double total = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            benchmark::DoNotOptimize(sqlite3_column_text(st, 2));
            total += sqlite3_column_double(st, 3);
        }
        sqlite3_finalize(st);
        benchmark::DoNotOptimize(total);
    }
    sqlite3_close(raw);
    state.SetItemsProcessed(state.iterations() * kWalkRows);
}
BENCHMARK(BM_RawWalk)->Unit(benchmark::kMillisecond);

// One row added through a dynaset: AddNew, four fields, Update; committed every 1000.
void BM_DynasetAddNewUpdate(benchmark::State& state) {
    auto db = Engine().OpenDatabase(MakeFile("add.mdb", 0));
    auto rs = db->OpenRecordset("Lineas", jet::RecordsetType::Dynaset);
    auto ws = Engine().Workspaces(0);
    ws->BeginTrans();
    std::int64_t n = 0;
    for (auto _ : state) {
        rs->AddNew();
        rs->SetValue("Numero", vb::Variant("12"));
        rs->SetValue("ArtNombre", vb::Variant("Caña"));
        rs->SetValue("Cantidad", vb::Variant(2.0));
        rs->SetValue("Precio", vb::Variant(vb::Currency::FromDouble(1.5)));
        rs->Update();
        if (++n % 1000 == 0) {
            ws->CommitTrans();
            ws->BeginTrans();
        }
    }
    ws->CommitTrans();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DynasetAddNewUpdate);

// The bodies of the insert and keyed-select loops, each also wrapped in a function of
// its own ("...Once") that bench/jet/callgrind.sh counts the instructions of. The first
// call of each body, which translates and prepares, goes to the body itself, outside
// what is counted: the counts are those of a statement run again, on both sides.
const char* const kInsertJet =
    "INSERT INTO Lineas (Numero, ArtNombre, Cantidad, Precio, Fecha) "
    "VALUES ('12', 'Caña', 2, 1.5, '2026/12/17 10:30:00')";
const char* const kInsertRaw =
    "INSERT INTO Lineas (Numero, ArtNombre, Cantidad, Precio, Fecha) "
    "VALUES ('12', 'Caña', 2, 1.5, 46373.4375)";
const char* const kKeyedSelect = "SELECT ArtNombre, Precio FROM Lineas WHERE Id = 2500";

void LayerInsert(jet::Database& db) { db.Execute(kInsertJet); }

// The raw side keeps its statement prepared, as a C program that runs one text many
// times does, and checks the outcome of each call as the layer does.
void RawInsert(sqlite3_stmt* st) {
    if (sqlite3_step(st) != SQLITE_DONE) std::abort();
    sqlite3_reset(st);
    benchmark::DoNotOptimize(sqlite3_changes64(sqlite3_db_handle(st)));
}

void LayerKeyedSelect(jet::Database& db) {
    auto rs = db.OpenRecordset(kKeyedSelect, jet::RecordsetType::Snapshot);
    benchmark::DoNotOptimize(rs->Value(0));
    benchmark::DoNotOptimize(rs->Value(1));
}

// Reads what a snapshot reads: every column of every row (text and amount), to the end.
void RawKeyedSelect(sqlite3_stmt* st) {
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(st, 0);
        benchmark::DoNotOptimize(std::string(reinterpret_cast<const char*>(text),
                                             static_cast<std::size_t>(sqlite3_column_bytes(st, 0))));
        benchmark::DoNotOptimize(sqlite3_column_double(st, 1));
    }
    if (rc != SQLITE_DONE) std::abort();
    sqlite3_reset(st);
}

[[gnu::noinline]] void LayerInsertOnce(jet::Database& db) { LayerInsert(db); }
[[gnu::noinline]] void RawInsertOnce(sqlite3_stmt* st) { RawInsert(st); }
[[gnu::noinline]] void LayerKeyedSelectOnce(jet::Database& db) { LayerKeyedSelect(db); }
[[gnu::noinline]] void RawKeyedSelectOnce(sqlite3_stmt* st) { RawKeyedSelect(st); }

sqlite3_stmt* RawPrepare(sqlite3* raw, const char* sql) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(raw, sql, -1, &st, nullptr) != SQLITE_OK) std::abort();
    return st;
}

// The same statement text each time through Execute: translated once, then cached.
void BM_ExecuteInsert(benchmark::State& state) {
    auto db = Engine().OpenDatabase(MakeFile("exec.mdb", 0));
    auto ws = Engine().Workspaces(0);
    ws->BeginTrans();
    LayerInsert(*db);
    std::int64_t n = 0;
    for (auto _ : state) {
        LayerInsertOnce(*db);
        if (++n % 1000 == 0) {
            ws->CommitTrans();
            ws->BeginTrans();
        }
    }
    ws->CommitTrans();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ExecuteInsert);

void BM_RawInsert(benchmark::State& state) {
    const std::string path = MakeFile("raw.mdb", 0);
    sqlite3* raw = RawOpen(path);
    sqlite3_exec(raw, "PRAGMA journal_mode=WAL; BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = RawPrepare(raw, kInsertRaw);
    RawInsert(st);
    std::int64_t n = 0;
    for (auto _ : state) {
        RawInsertOnce(st);
        if (++n % 1000 == 0) sqlite3_exec(raw, "COMMIT; BEGIN", nullptr, nullptr, nullptr);
    }
    sqlite3_finalize(st);
    sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(raw);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RawInsert);

void BM_KeyedSelect(benchmark::State& state) {
    auto db = Engine().OpenDatabase(MakeFile("walk.mdb", kWalkRows));
    LayerKeyedSelect(*db);
    for (auto _ : state) LayerKeyedSelectOnce(*db);
}
BENCHMARK(BM_KeyedSelect);

void BM_RawKeyedSelect(benchmark::State& state) {
    const std::string path = MakeFile("walk.mdb", kWalkRows);
    sqlite3* raw = RawOpen(path);
    sqlite3_stmt* st = RawPrepare(raw, kKeyedSelect);
    RawKeyedSelect(st);
    for (auto _ : state) RawKeyedSelectOnce(st);
    sqlite3_finalize(st);
    sqlite3_close(raw);
}
BENCHMARK(BM_RawKeyedSelect);

// What taking a prepared statement out of the connection's cache and giving it back
// costs (the text is the keyed select's).
void BM_StatementCacheHit(benchmark::State& state) {
    auto db = Engine().OpenDatabase(MakeFile("walk.mdb", kWalkRows));
    for (auto _ : state) {
        auto st = db->Conn().Prepare(kKeyedSelect);
        benchmark::DoNotOptimize(st.get());
    }
}
BENCHMARK(BM_StatementCacheHit);

// A dynaset opens with a first page of keys and reads the rest as moves need them.
void BM_LargeDynasetFirst50(benchmark::State& state) {
    auto db = Engine().OpenDatabase(MakeFile("large.mdb", kLargeRows));
    for (auto _ : state) {
        auto rs = db->OpenRecordset("SELECT * FROM Lineas", jet::RecordsetType::Dynaset);
        for (int i = 0; i < 50 && !rs->Eof(); ++i, rs->MoveNext()) benchmark::DoNotOptimize(rs->Value(2));
    }
}
BENCHMARK(BM_LargeDynasetFirst50)->Unit(benchmark::kMillisecond);

}  // namespace
