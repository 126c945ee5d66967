#include <benchmark/benchmark.h>

#include "platform/vb/Currency.h"

static void BM_CurrencyMultiplyAdd(benchmark::State& state) {
    vb::Currency total;
    const vb::Currency price = vb::Currency::FromRaw(12345);
    for (auto _ : state) {
        total += price * vb::Currency::FromRaw(15000);
        if (total > vb::Currency(1000000)) total = vb::Currency();
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_CurrencyMultiplyAdd);

static void BM_CurrencyFromDouble(benchmark::State& state) {
    double v = 1.23455;
    for (auto _ : state) {
        benchmark::DoNotOptimize(vb::Currency::FromDouble(v));
        v += 0.0001;
    }
}
BENCHMARK(BM_CurrencyFromDouble);
