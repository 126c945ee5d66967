// Generating every role database of a new company from nothing, and running the
// driver again over a company already at its schema (the start of every day).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "data/schema/mod_Generar_Bases.h"
#include "platform/os/Paths.h"

namespace {

using namespace mod_Generar_Bases;

// Pairs a role-database kind with the file name it gets inside the company folder.
struct Base {
    std::int32_t tipo;
    const char* archivo;
};
// Eleven databases; BM_TipoNuevo indexes this array by its range argument, so its DenseRange bound
// follows the array size.
constexpr Base kEmpresaNueva[] = {{kEmpresas, "Empresas.mdb"}, {kImpresoras, "ImpSec.mdb"}, {kVentas, "Ventas.mdb"},
                                  {kMesas, "Mesas.mdb"},       {kTPV, "tpv.mdb"},           {kInformes, "Informes.mdb"},
                                  {kClientes, "Clientes.mdb"}, {kAlmacenes, "Almacenes.mdb"}, {kSalones, "Salones.mdb"},
                                  {kInformesTPV, "InformesTPV.mdb"}, {kCashless, "Cashless.mdb"}};

// A fresh per-process folder under the temp directory, emptied first if a run with the same pid
// left files, with the data root pointed at it so generated files land there.
std::filesystem::path Carpeta(const char* nombre) {
    auto p = std::filesystem::temp_directory_path() / (std::string("bench_schema_") + nombre + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(p);
    std::filesystem::create_directories(p);
    os::SetDataRoot(p);
    return p;
}

void GenerarEmpresa(const std::filesystem::path& carpeta) {
    // Each kind is generated into its own file in the folder, in array order, with the same two
    // flags for every kind.
    for (const auto& b : kEmpresaNueva) Generar_Base(b.tipo, (carpeta / b.archivo).string(), true, false);
}

void BM_EmpresaNueva(benchmark::State& state) {
    auto raiz = Carpeta("nueva");
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Each iteration gets its own numbered subfolder, so every timed run starts from an empty
        // folder; creating it is kept out of the timing.
        auto carpeta = raiz / std::to_string(n++);
        std::filesystem::create_directories(carpeta);
        state.ResumeTiming();
        GenerarEmpresa(carpeta);
    }
    std::filesystem::remove_all(raiz);
}
BENCHMARK(BM_EmpresaNueva)->Unit(benchmark::kMillisecond);

// One database of each kind from nothing, to see where the time of a new company goes.
void BM_TipoNuevo(benchmark::State& state) {
    auto raiz = Carpeta("tipo");
    const auto& b = kEmpresaNueva[state.range(0)];
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The counter prefix keeps each file new, e.g. "0Ventas.mdb", then "1Ventas.mdb".
        auto ruta = raiz / (std::to_string(n++) + b.archivo);
        state.ResumeTiming();
        Generar_Base(b.tipo, ruta.string(), true, false);
    }
    state.SetLabel(b.archivo);
    std::filesystem::remove_all(raiz);
}
BENCHMARK(BM_TipoNuevo)->DenseRange(0, static_cast<int>(std::size(kEmpresaNueva)) - 1)->Unit(benchmark::kMillisecond);

void BM_EmpresaAlDia(benchmark::State& state) {
    auto raiz = Carpeta("aldia");
    // The first pass builds the company untimed, so every timed pass runs over databases already
    // at their schema.
    GenerarEmpresa(raiz);
    for (auto _ : state) GenerarEmpresa(raiz);
    std::filesystem::remove_all(raiz);
}
BENCHMARK(BM_EmpresaAlDia)->Unit(benchmark::kMillisecond);

}  // namespace
