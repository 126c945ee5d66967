// Opening the whole data context, with empty databases and with 100 000 articles;
// counters taken by one process and by two at once (increments per second across
// both); the INSERT builder.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "app/config/RutasEmpresa.h"
#include "data/clsPizza.h"
#include "platform/os/Paths.h"
#include "util/Servicios.h"

namespace {

// Each call makes a fresh folder named after the benchmark and the process id, removing anything
// left from an earlier run. It points the data root, XDG_CONFIG_HOME and the company folder into
// that folder, so contexts opened afterwards find their files there.
std::filesystem::path Carpeta(const std::string& nombre) {
    auto p = std::filesystem::temp_directory_path() / ("tillora_bench_" + nombre + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(p);
    std::filesystem::create_directories(p);
    os::SetDataRoot(p);
    ::setenv("XDG_CONFIG_HOME", (p / "config").c_str(), 1);
    Mod_Global_Ferolt::Establecer_Carpeta_Empresa(p / "FEROLT");
    return p;
}

void AbrirContexto(benchmark::State& state) {
    const auto articulos = state.range(0);
    auto raiz = Carpeta("pizza" + std::to_string(articulos));
    {
        // The seeding context lives only in this block, so its databases are closed before any
        // timed opening starts.
        clsPizza primera;
        // A fresh copy of the same load mask is passed by address to the seed and to every timed
        // opening.
        std::int32_t carga = 0x4063 | 0x800 | 0x10000;
        primera.Inicializar({}, false, &carga);
        auto& tpv = *primera.DBTPV();
        tpv.Generar("Articulos", "Id", 4, vb::Variant(0));
        tpv.Generar("Articulos", "Nombre", 10, vb::Variant(""), 0, false, 40);
        tpv.Generar("Articulos", "Precio", 5, vb::Variant(0));
        auto ws = jet::DBEngine::Default().Workspaces(0);
        // All inserts share one transaction on the engine's first workspace and are committed
        // together after the loop.
        ws->BeginTrans();
        for (std::int64_t i = 1; i <= articulos; ++i)
            tpv.ExecuteSQL("Insert Into Articulos (Id, Nombre, Precio) Values (" + std::to_string(i) + ", 'Articulo " +
                           std::to_string(i) + "', 1.5)");
        ws->CommitTrans();
        tpv.CampoAutonumerico("Articulos", "Id");
    }
    // Each iteration builds and opens a whole new context over the files seeded above;
    // DoNotOptimize keeps the opened database from being discarded.
    for (auto _ : state) {
        clsPizza pizza;
        std::int32_t carga = 0x4063 | 0x800 | 0x10000;
        pizza.Inicializar({}, false, &carga);
        benchmark::DoNotOptimize(pizza.DBTPV()->DBActual());
    }
    std::filesystem::remove_all(raiz);
}
BENCHMARK(AbrirContexto)->Arg(0)->Arg(100000)->Unit(benchmark::kMillisecond);

// Counter increments with one process, and with two processes taking numbers from the
// same counter at once. Only the increments are timed: each process opens the file
// first and starts when the parent lets them all go together. items_per_second is the
// total across the processes.
void ContadorProcesos(benchmark::State& state) {
    const int procesos = static_cast<int>(state.range(0));
    auto raiz = Carpeta("contador" + std::to_string(procesos));
    const std::string ruta = (raiz / "c.mdb").string();
    {
        // The table is created and its connection closed at the end of this block, before any
        // child opens the file.
        cls_Db_Control db;
        db.OpenDatabase(ruta);
        db.Generar("Tickets", "Id", 4, vb::Variant(0));
        db.CampoAutonumerico("Tickets", "Id");
    }
    // This is how many numbers each process takes per iteration; with two processes that makes
    // 1,000 increments per iteration, which SetItemsProcessed counts.
    constexpr int kCada = 500;
    for (auto _ : state) {
        // Each child writes one byte to listo once its database is open. salida is the start gate:
        // children block reading it until every write end is closed, and then their read returns
        // end of file.
        int listo[2], salida[2];
        if (::pipe(listo) != 0 || ::pipe(salida) != 0) {
            state.SkipWithError("pipe");
            break;
        }
        std::vector<pid_t> hijos;
        for (int p = 0; p < procesos; ++p) {
            pid_t pid = ::fork();
            if (pid == 0) {
                ::close(salida[1]);
                auto db = std::make_shared<cls_Db_Control>();
                db->OpenDatabase(ruta, 0, nullptr, true, false, false, false, true);
                char c = 1;
                if (::write(listo[1], &c, 1) != 1) ::_exit(2);
                (void)::read(salida[0], &c, 1);  // end of file: go
                for (int i = 0; i < kCada; ++i) db->DameSiguienteValorAutoCount("Tickets", "Id");
                ::_exit(0);
            }
            hijos.push_back(pid);
        }
        // One byte per child must arrive before the clock starts, which keeps opening the file out
        // of the measured time.
        char c = 0;
        for (int p = 0; p < procesos; ++p)
            if (::read(listo[0], &c, 1) != 1) state.SkipWithError("hijo");
        const auto inicio = std::chrono::steady_clock::now();
        ::close(salida[1]);
        // The measured time ends when the last child has exited.
        for (pid_t h : hijos) ::waitpid(h, nullptr, 0);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count());
        for (int fd : {listo[0], listo[1], salida[0]}) ::close(fd);
    }
    state.SetItemsProcessed(state.iterations() * procesos * kCada);
    std::filesystem::remove_all(raiz);
}
BENCHMARK(ContadorProcesos)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseManualTime();

void ConstruirInsert(benchmark::State& state) {
    auto raiz = Carpeta("insert");
    auto db = std::make_shared<cls_Db_Control>();
    db->OpenDatabase((raiz / "s.mdb").string());
    db->Generar("Ventas", "Id", 4, vb::Variant(0));
    db->Generar("Ventas", "Nombre", 10, vb::Variant(""));
    db->Generar("Ventas", "Precio", 5, vb::Variant(0));
    db->Generar("Ventas", "Fecha", 8, vb::Variant(0));
    using V = vb::Variant;
    // Field names and values alternate in the list. The text value holds an apostrophe and
    // non-ASCII letters, so their handling is part of what is timed.
    const std::vector<V> lista = {V("Id"), V(12), V("Nombre"), V("Caña de l'Horta"), V("Precio"),
                                  V(vb::Currency::FromDouble(2.5)), V("Fecha"), V(vb::DateSerial(2024, 1, 5))};
    for (auto _ : state) benchmark::DoNotOptimize(db->SQLInsertar("Ventas", lista));
    // The connection is released before its folder is removed.
    db.reset();
    std::filesystem::remove_all(raiz);
}
BENCHMARK(ConstruirInsert);

}  // namespace
