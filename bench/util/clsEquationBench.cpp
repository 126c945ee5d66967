// The expression evaluator on a typical expression with two variables: reading (the
// variables change, so the text is read again) and evaluation together.
#include <benchmark/benchmark.h>

#include "util/clsEquation.h"

namespace {

void BM_EcuacionDosVariables(benchmark::State& state) {
    clsEquation e;
    e.Equation("precio * (1 + iva / 100) - descuento");
    double precio = 10;
    for (auto _ : state) {
        e.Varotros("precio", vb::Variant(precio));
        e.Varotros("iva", vb::Variant(21.0));
        e.Varotros("descuento", vb::Variant(0.5));
        benchmark::DoNotOptimize(e.Solution());
        precio += 0.01;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EcuacionDosVariables);

void BM_EcuacionLogica(benchmark::State& state) {
    clsEquation e;
    e.Equation("(total >= 100) and (clientes > 2)");
    int i = 0;
    for (auto _ : state) {
        e.Varotros("total", vb::Variant(90 + (i % 20)));
        e.Varotros("clientes", vb::Variant(i % 5));
        benchmark::DoNotOptimize(e.Solution());
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EcuacionLogica);

}  // namespace
