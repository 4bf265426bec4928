// The document side: hashing labels, building the tree, mapping a selection, releasing.
#include "coff/image.h"
#include "coff/label_index.h"
#include "coff_generator.h"
#include "panes/coff_structure.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>

namespace {

void LoadGenerated(uint32_t records) {
    static uint32_t loaded = 0;
    if (g_pImage != nullptr && loaded == records)
        return;
    const auto bytes = GenerateCoffObject(records);
    FreeImage();
    g_pImage = new uint8_t[bytes.size()];
    std::memcpy(g_pImage, bytes.data(), bytes.size());
    g_nImageSize = static_cast<uint32_t>(bytes.size());
    loaded = records;
}

void BM_LabelHash(benchmark::State& state) {
    const std::string label = "[0x1a2b3c]?function_number_1715004@@YAXH@Z";
    for (auto _ : state)
        benchmark::DoNotOptimize(LabelHash(label));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * label.size()));
}
BENCHMARK(BM_LabelHash);

void BM_BuildTree(benchmark::State& state) {
    const auto records = static_cast<uint32_t>(state.range(0));
    LoadGenerated(records);
    size_t nodes = 0;
    size_t memory = 0;
    for (auto _ : state) {
        CTreeCtrl tree;
        CCoffStructure structure(tree);
        structure.BuildTree();
        nodes = tree.GetCount();
        memory = tree.MemoryUsage();
        state.PauseTiming();
        {
            CTreeCtrl discard;
            std::swap(discard, tree); // released outside the timing
        }
        state.ResumeTiming();
    }
    state.counters["nodes"] = static_cast<double>(nodes);
    state.counters["bytes_per_node"] = static_cast<double>(memory) / static_cast<double>(nodes);
}
BENCHMARK(BM_BuildTree)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

void BM_SelectLastSymbol(benchmark::State& state) {
    LoadGenerated(static_cast<uint32_t>(state.range(0)));
    CTreeCtrl tree;
    CCoffStructure structure(tree);
    structure.BuildTree();
    const HTREEITEM coff = tree.GetChildItem(TVI_ROOT, 0);
    const HTREEITEM symbols = tree.GetChildItem(coff, 3);
    const HTREEITEM last = tree.GetChildItem(symbols, tree.GetChildCount(symbols) - 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(structure.RangeForItem(last));
}
BENCHMARK(BM_SelectLastSymbol)->Arg(1'000'000)->Unit(benchmark::kMicrosecond);

void BM_ReleaseTree(benchmark::State& state) {
    LoadGenerated(static_cast<uint32_t>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        CTreeCtrl tree;
        CCoffStructure structure(tree);
        structure.BuildTree();
        state.ResumeTiming();
        structure.Clear();
    }
}
BENCHMARK(BM_ReleaseTree)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
