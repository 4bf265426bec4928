// The document side: opening the structure of a big object, formatting the rows a view shows,
// mapping a selection, dumping, closing.
#include "coff_generator.h"
#include "structure/coff_structure.h"
#include "structure/node_source.h"
#include "structure/structure_dump.h"
#include "structure/tree_find.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

using namespace coff;
using namespace structure;

namespace {

// Each object is generated once per size and format and kept until the process ends. The returned
// view points into the stored vector; map entries do not move, so earlier views stay valid as more
// objects are added.
ImageView Generated(uint32_t records, CoffFormat format = CoffFormat::Ordinary) {
    static std::map<std::pair<uint32_t, CoffFormat>, std::vector<uint8_t>> objects;
    auto [it, made] = objects.try_emplace({records, format});
    if (made)
        it->second = GenerateCoffObject(records, format);
    return {it->second.data(), static_cast<uint32_t>(it->second.size())};
}

// Needs an open structure: it goes from the root to its first child, then to the row numbered
// kSymbols.
NodeId SymbolsNode(const CoffStructure& structure) {
    return structure.Child(structure.Child(kRootNode, 0), CoffStructure::kSymbols);
}

// The structure is not closed between rounds, so every Open after the first starts from one that
// is already open, and the cost of replacing it is part of the figure.
void BM_Open(benchmark::State& state) {
    const ImageView image = Generated(static_cast<uint32_t>(state.range(0)));
    CoffStructure structure;
    for (auto _ : state) {
        structure.Open(image);
        benchmark::DoNotOptimize(structure.ChildCount(SymbolsNode(structure)));
    }
}
BENCHMARK(BM_Open)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

// A screenful of rows at the end of an expanded "Symbols": what painting the tree asks for.
void BM_FormatScreenOfSymbolRows(benchmark::State& state) {
    CoffStructure structure;
    structure.Open(Generated(static_cast<uint32_t>(state.range(0))));
    const NodeId symbols = SymbolsNode(structure);
    // There must be at least 60 rows: with fewer, the unsigned rows - 60 wraps and the loop
    // formats nothing.
    const uint32_t rows = structure.ChildCount(symbols);
    LabelBuffer label;
    for (auto _ : state) {
        for (uint32_t row = rows - 60; row < rows; ++row)
            benchmark::DoNotOptimize(structure.FormatLabel(structure.Child(symbols, row), label));
    }
}
BENCHMARK(BM_FormatScreenOfSymbolRows)->Arg(1'000'000)->Unit(benchmark::kMicrosecond);

// The node is looked up before the timing starts, so only the mapping from node to byte range is
// measured.
void BM_SelectLastSymbol(benchmark::State& state) {
    CoffStructure structure;
    structure.Open(Generated(static_cast<uint32_t>(state.range(0))));
    const NodeId symbols = SymbolsNode(structure);
    const NodeId last = structure.Child(symbols, structure.ChildCount(symbols) - 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(structure.RangeForItem(last));
}
BENCHMARK(BM_SelectLastSymbol)->Arg(1'000'000)->Unit(benchmark::kMicrosecond);

// Which node holds a byte of the last symbol record: "Show in structure" on it.
void BM_NodeAtLastSymbolRecord(benchmark::State& state) {
    CoffStructure structure;
    structure.Open(Generated(static_cast<uint32_t>(state.range(0))));
    const TablePositions& p = structure.Positions();
    // Aims at byte 9 inside the record rather than its start. With 18-byte records and a count of
    // 4,000,000 that is 71,999,991 bytes into the table. The generator's last record is a symbol,
    // not an auxiliary record.
    const uint32_t offset = p.m_symbolTableOffset + p.m_symbolSize * (p.m_symbolCount - 1) + 9;
    for (auto _ : state)
        benchmark::DoNotOptimize(structure.NodeAt(offset));
}
BENCHMARK(BM_NodeAtLastSymbolRecord)->Arg(4'000'000)->Unit(benchmark::kMicrosecond);

// Shared by both formats. The dump goes to /dev/null through one stream opened before the loop, so
// the figure covers producing the text but no disk writes.
void DumpWithRanges(benchmark::State& state, CoffFormat format) {
    CoffStructure structure;
    structure.Open(Generated(static_cast<uint32_t>(state.range(0)), format));
    std::FILE* sink = std::fopen("/dev/null", "wb");
    for (auto _ : state)
        benchmark::DoNotOptimize(WriteStructureDump(structure, {.ranges = true}, sink));
    std::fclose(sink);
}
void BM_DumpWithRanges(benchmark::State& state) {
    DumpWithRanges(state, CoffFormat::Ordinary);
}
BENCHMARK(BM_DumpWithRanges)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
// Every node of a big object: its own header fields, 20-byte records, 32-bit section numbers.
void BM_DumpBigObjectWithRanges(benchmark::State& state) {
    DumpWithRanges(state, CoffFormat::BigObject);
}
BENCHMARK(BM_DumpBigObjectWithRanges)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

// A find through the object as the window's tree holds it: every node, none found.
void BM_FindNothing(benchmark::State& state) {
    CoffStructure structure;
    structure.Open(Generated(static_cast<uint32_t>(state.range(0))));
    const NodeSource& source = structure;
    for (auto _ : state) {
        // A new find each round keeps one search from starting with the state of the last.
        TreeFind find(source);
        find.Start("no such label", kNoItem, FindDirection::kForward, true);
        // Continue works in slices and is called until it stops running, so one round times the
        // whole search however many slices it takes.
        while (find.Continue(1 << 20) == TreeFind::State::kRunning) {
        }
    }
}
BENCHMARK(BM_FindNothing)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

// Closing needs an open structure each round, so the reopening is done with the timer paused.
void BM_Close(benchmark::State& state) {
    const ImageView image = Generated(static_cast<uint32_t>(state.range(0)));
    CoffStructure structure;
    for (auto _ : state) {
        state.PauseTiming();
        structure.Open(image);
        state.ResumeTiming();
        structure.Close();
    }
}
// The count is fixed because the library otherwise picks it from the timed part alone, and a quick
// Close would bring on a great many untimed reopenings.
BENCHMARK(BM_Close)->Arg(1'000'000)->Unit(benchmark::kMicrosecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
