// Stored crosstabs opened by name on a few thousand rows: the invoice tax breakdown by
// family (sales database) and the stock minimums by warehouse (stock database).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "data/cls_Db_Control.h"
#include "data/schema/ConsultasAlmacen.h"
#include "data/schema/ConsultasVentas.h"
#include "data/schema/Generar_Tabla_Ventas.h"
#include "platform/jet/DBEngine.h"
#include "platform/jet/Database.h"
#include "platform/jet/Recordset.h"
#include "platform/os/Paths.h"

namespace {

// A private folder for the run's files, removed when the program ends.
struct Carpeta {
    // The pid in the name keeps concurrent runs of the program apart.
    std::filesystem::path ruta =
        std::filesystem::temp_directory_path() / ("tillora_bench_cruces_" + std::to_string(::getpid()));
    // Errors go to ec so the destructor does not throw at program exit.
    ~Carpeta() {
        std::error_code ec;
        std::filesystem::remove_all(ruta, ec);
    }
};

// Opens a new database of the given name in the shared run folder; a file of that name left by an
// earlier benchmark is removed first, so each benchmark builds from scratch.
std::shared_ptr<cls_Db_Control> Base(const std::string& nombre) {
    // Function-local static: created on the first call and destroyed, with its folder, when the
    // program ends.
    static Carpeta carpeta;
    const auto& raiz = carpeta.ruta;
    std::filesystem::create_directories(raiz);
    os::SetDataRoot(raiz);
    std::filesystem::remove(raiz / nombre);
    auto db = std::make_shared<cls_Db_Control>();
    db->OpenDatabase((raiz / nombre).string());
    return db;
}

void Recorrer(cls_Db_Control& db, const char* consulta, benchmark::State& state) {
    std::int64_t filas = 0;
    for (auto _ : state) {
        // Each iteration opens the stored query by name as a snapshot and walks it to the end, so
        // both running the query and fetching its rows are timed.
        auto rs = db.DBActual()->OpenRecordset(consulta, jet::RecordsetType::Snapshot);
        for (; !rs->Eof(); rs->MoveNext()) ++filas;
    }
    // kAvgIterations divides the running total by the iteration count, so "filas" reports the rows
    // of one pass.
    state.counters["filas"] = benchmark::Counter(static_cast<double>(filas), benchmark::Counter::kAvgIterations);
}

void IvaPorFamilia(benchmark::State& state) {
    auto db = Base("ventas_cruce.mdb");
    // VentaDia comes from the schema generator; the Ventas table is created by hand and stays
    // empty.
    Mod_Generar_Bases_Tablas::Generar_Tabla_Ventas(*db, "VentaDia", true);
    db->ExecuteSQL("CREATE TABLE Ventas (Familia TEXT(50), PrecioTotal CURRENCY, IVA CURRENCY, Fecha DATETIME, "
                   "Tipo_Venta BIT)");
    Mod_Generar_Bases_Tablas_QRY::Crear_QRY_IVA_Subtotales(*db);
    auto ws = jet::DBEngine::Default().Workspaces(0);
    // The setup inserts run inside one transaction of the default workspace and are committed
    // together.
    ws->BeginTrans();
    // With the argument 5000: i/5 gives 1000 invoices of 5 lines each, i%12 spreads them over 12
    // families, prices cycle from 1 to 40 and IVA is always 21.
    for (std::int64_t i = 0; i < state.range(0); ++i)
        db->ExecuteSQL("INSERT INTO VentaDia (Factura, Familia, PrecioTotal, IVA) VALUES ('" + std::to_string(i / 5) +
                       "', 'FAMILIA " + std::to_string(i % 12) + "', " + std::to_string(1 + i % 40) + ", 21)");
    ws->CommitTrans();
    Recorrer(*db, "iva_subtotales_trc_1", state);
}
BENCHMARK(IvaPorFamilia)->Arg(5000)->Unit(benchmark::kMillisecond);

void MinimosPorAlmacen(benchmark::State& state) {
    auto db = Base("almacen_cruce.mdb");
    for (const char* sql : {"CREATE TABLE T_Almacenes (Id_Almacen LONG, Nombre TEXT(50))",
                            "CREATE TABLE Almacenes (Id_Almacen LONG, Id_Articulo LONG, Cantidad_Actual DOUBLE, "
                            "Cantidad_Minima DOUBLE)",
                            "CREATE TABLE Articulos (Id_Articulo LONG, Nombre TEXT(50))"})
        db->ExecuteSQL(sql);
    Mod_Generar_Bases_Tablas_QRY::Crear_QRY_Almacen_Estado_Minimo(*db);
    Mod_Generar_Bases_Tablas_QRY::Crear_QRY_Almacen_Estado_Minimo_TRC(*db);
    auto ws = jet::DBEngine::Default().Workspaces(0);
    ws->BeginTrans();
    for (int a = 1; a <= 8; ++a)
        db->ExecuteSQL("INSERT INTO T_Almacenes VALUES (" + std::to_string(a) + ", 'ALMACEN " + std::to_string(a) + "')");
    // 4000 rows over 8 warehouses gives 500 articles, each with one stock row per warehouse; the
    // total equals the argument only when it is a multiple of 8.
    const std::int64_t articulos = state.range(0) / 8;
    for (std::int64_t i = 1; i <= articulos; ++i) {
        db->ExecuteSQL("INSERT INTO Articulos VALUES (" + std::to_string(i) + ", 'ARTICULO " + std::to_string(i) + "')");
        for (int a = 1; a <= 8; ++a)
            db->ExecuteSQL("INSERT INTO Almacenes VALUES (" + std::to_string(a) + ", " + std::to_string(i) + ", " +
                           std::to_string((i + a) % 7) + ", 5)");
    }
    ws->CommitTrans();
    Recorrer(*db, "ALMACEN_ESTADO_MINIMO_TRC", state);
}
BENCHMARK(MinimosPorAlmacen)->Arg(4000)->Unit(benchmark::kMillisecond);

}  // namespace
