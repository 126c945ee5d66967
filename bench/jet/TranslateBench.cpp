// Cost of turning the till's Jet statements into SQLite text: a sale line's SELECT
// and INSERT read afresh, the same texts answered from the cache, and the translated
// keyed SELECT run on SQLite beside the same query written by hand.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <optional>
#include <string>

#include "platform/jet/JetSql.h"

namespace {

// This is the sale-line query in Jet form: table-qualified columns, IIf and a bracketed WHERE. The
// hand-written query further down spells these as CASE with bare names.
const std::string kSelect =
    "SELECT Mesas.IDD, Mesas.Numero, Mesas.ArtNombre, Mesas.Cantidad, Mesas.PrecioUnitario, Mesas.PrecioTotal, "
    "IIf(Mesas.Tipo_Marcado = -1, 'Sí', 'No') AS Sel FROM Mesas WHERE (Mesas.Numero = '12') AND "
    "(Mesas.SubTipo = 0) ORDER BY Mesas.IDD";
// The insert mixes text, money, date and boolean columns, each typed by MesasColumn below.
const std::string kInsert =
    "INSERT INTO Mesas (Numero, SubTipo, Id_Articulo, ArtNombre, Cantidad, PrecioUnitario, PrecioTotal, Fecha, "
    "Tipo_Marcado) VALUES ('12', 0, 101, 'Caña', 2, 1.5, 3, '2026/12/17 10:30:00', 0)";

// Column types for the translator. The table name is ignored, and any column not listed, such as
// IDD, SubTipo or Id_Articulo, is reported as Long.
std::optional<jet::JetType> MesasColumn(std::string_view, std::string_view column) {
    if (column == "Numero" || column == "ArtNombre") return jet::JetType::Text;
    if (column == "PrecioUnitario" || column == "PrecioTotal") return jet::JetType::Currency;
    if (column == "Fecha") return jet::JetType::Date;
    if (column == "Tipo_Marcado") return jet::JetType::Boolean;
    if (column == "Cantidad") return jet::JetType::Double;
    return jet::JetType::Long;
}

// A context with callbacks and no identity is never cached: every call reads the text.
jet::sql::TranslateContext Uncached() {
    jet::sql::TranslateContext ctx;
    ctx.column_type = MesasColumn;
    return ctx;
}

jet::sql::TranslateContext Cached() {
    // Its address is the identity. Because it is static, every Cached() context has the same
    // identity, so a context built later hits entries an earlier one filled.
    static int owner;
    jet::sql::TranslateContext ctx = Uncached();
    ctx.identity = &owner;
    return ctx;
}

void BM_TranslateSaleLineSelect(benchmark::State& state) {
    const auto ctx = Uncached();
    for (auto _ : state) benchmark::DoNotOptimize(jet::sql::Translate(kSelect, ctx));
}
BENCHMARK(BM_TranslateSaleLineSelect);

void BM_TranslateSaleLineInsert(benchmark::State& state) {
    const auto ctx = Uncached();
    for (auto _ : state) benchmark::DoNotOptimize(jet::sql::Translate(kInsert, ctx));
}
BENCHMARK(BM_TranslateSaleLineInsert);

void BM_TranslateSaleLineSelectCacheHit(benchmark::State& state) {
    const auto ctx = Cached();
    // One call outside the loop fills the cache, so the loop times only hits.
    jet::sql::Translate(kSelect, ctx);
    for (auto _ : state) benchmark::DoNotOptimize(jet::sql::Translate(kSelect, ctx));
}
BENCHMARK(BM_TranslateSaleLineSelectCacheHit);

void BM_TranslateSaleLineInsertCacheHit(benchmark::State& state) {
    const auto ctx = Cached();
    jet::sql::Translate(kInsert, ctx);
    for (auto _ : state) benchmark::DoNotOptimize(jet::sql::Translate(kInsert, ctx));
}
BENCHMARK(BM_TranslateSaleLineInsertCacheHit);

// The same 2,000-line table for both runs below.
sqlite3* OpenSaleLines(const char* collation) {
    sqlite3* db = nullptr;
    sqlite3_open(":memory:", &db);
    // Both runs register the Jet functions, so the two connections differ only in the collation
    // the caller names.
    jet::RegisterJetFunctions(db);
    // The index on Numero serves the WHERE on Numero, on both sides.
    const std::string create = std::string("CREATE TABLE Mesas (IDD INTEGER PRIMARY KEY AUTOINCREMENT, Numero TEXT "
                                           "COLLATE ") + collation +
                               ", SubTipo INTEGER, Id_Articulo INTEGER, ArtNombre TEXT COLLATE " + collation +
                               ", Cantidad REAL, PrecioUnitario REAL, PrecioTotal REAL, Fecha REAL, Tipo_Marcado "
                               "INTEGER); CREATE INDEX Mesas_Numero ON Mesas (Numero)";
    sqlite3_exec(db, create.c_str(), nullptr, nullptr, nullptr);
    // The 2,000 inserts run in one transaction.
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    // i % 100 makes Numero run from '0' to '99' with 20 rows each. So Numero = '12' (i = 12, 112,
    // …, 1912) with SubTipo 0 matches 20 rows.
    for (int i = 0; i < 2000; ++i) {
        const std::string row = "INSERT INTO Mesas (Numero, SubTipo, Id_Articulo, ArtNombre, Cantidad, PrecioUnitario, "
                                "PrecioTotal, Fecha, Tipo_Marcado) VALUES ('" +
                                std::to_string(i % 100) + "', 0, " + std::to_string(i) +
                                ", 'Caña', 2, 1.5, 3, 46373.4375, 0)";
        sqlite3_exec(db, row.c_str(), nullptr, nullptr, nullptr);
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    return db;
}

// Prepares once, and on a failed prepare marks the benchmark skipped with SQLite's message. Each
// iteration steps every row, reads column 6 (the Sel text) and resets the statement for the next
// iteration.
void RunRows(benchmark::State& state, sqlite3* db, const std::string& sql) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
        state.SkipWithError(sqlite3_errmsg(db));
        return;
    }
    for (auto _ : state) {
        int rows = 0;
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            benchmark::DoNotOptimize(sqlite3_column_text(stmt, 6));
            ++rows;
        }
        sqlite3_reset(stmt);
        benchmark::DoNotOptimize(rows);
    }
    sqlite3_finalize(stmt);
}

void BM_SaleLineSelectTranslatedOnSqlite(benchmark::State& state) {
    sqlite3* db = OpenSaleLines("JETES");
    // Translation and preparing happen before the loop, so only the running of the translated text
    // is timed.
    RunRows(state, db, jet::sql::Translate(kSelect, Cached()).sql);
    sqlite3_close(db);
}
BENCHMARK(BM_SaleLineSelectTranslatedOnSqlite);

void BM_SaleLineSelectByHandOnSqlite(benchmark::State& state) {
    // The hand-written side uses SQLite's built-in NOCASE collation, where the translated side
    // uses JETES.
    sqlite3* db = OpenSaleLines("NOCASE");
    RunRows(state, db,
            "SELECT IDD, Numero, ArtNombre, Cantidad, PrecioUnitario, PrecioTotal, CASE WHEN Tipo_Marcado = -1 THEN "
            "'Sí' ELSE 'No' END AS Sel FROM Mesas WHERE Numero = '12' AND SubTipo = 0 ORDER BY IDD");
    sqlite3_close(db);
}
BENCHMARK(BM_SaleLineSelectByHandOnSqlite);

}  // namespace
