// The debug log with its area switched off must cost next to nothing per call: the
// call sites stay in the hot paths of the sales screen.
#include <benchmark/benchmark.h>

#include <string>

#include "util/ModDebug.h"

namespace {

void BM_LogDebugApagado(benchmark::State& state) {
    ModDebug::Reiniciar();
    std::string texto = "Pintando celda";
    for (auto _ : state) {
        ModDebug::Log_Debug(texto, "fila 3", ModDebug::Debug_PintaCeldas);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_LogDebugApagado);

}  // namespace
