// Key lookup and insertion in CollEx stay logarithmic: the time per item should grow
// only slowly from 100 to 10 000 to 1 000 000 items (compare items_per_second).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/vb/Variant.h"
#include "util/CollEx.h"

namespace {

std::vector<vb::Variant> Claves(std::int64_t n) {
    std::vector<vb::Variant> out;
    out.reserve(static_cast<std::size_t>(n));
    // Scrambled order, so the tree sees keys out of sequence as in real lists.
    for (std::int64_t i = 0; i < n; ++i) out.emplace_back("Art" + std::to_string((i * 7919) % n));
    return out;
}

void BM_CollExBuscarClave(benchmark::State& state) {
    const auto n = state.range(0);
    auto claves = Claves(n);
    CollEx c;
    for (const auto& k : claves) c.Add(vb::Variant::Long(1), k);
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(c.Exist(claves[i]));
        if (++i == claves.size()) i = 0;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CollExBuscarClave)->Arg(100)->Arg(10'000)->Arg(1'000'000);

// Appending n keyed items to a new collection: the time per item (growth of the node
// store included) should grow only slowly with n. Removal is not measured: finding an
// item's position is a scan of the index by design.
void BM_CollExAgregar(benchmark::State& state) {
    const auto n = state.range(0);
    auto claves = Claves(n);
    for (auto _ : state) {
        CollEx c;
        for (const auto& k : claves) benchmark::DoNotOptimize(c.Add(vb::Variant::Long(2), k));
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_CollExAgregar)->Arg(100)->Arg(10'000)->Arg(1'000'000)->Unit(benchmark::kMicrosecond);

void BM_CollExPorPosicion(benchmark::State& state) {
    const auto n = state.range(0);
    CollEx c;
    for (const auto& k : Claves(n)) c.Add(vb::Variant::Long(1), k);
    std::int32_t p = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(c.Item(vb::Variant::Long(p)));
        if (++p > n) p = 1;
    }
}
BENCHMARK(BM_CollExPorPosicion)->Arg(100)->Arg(1'000'000);

}  // namespace

