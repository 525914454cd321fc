#pragma once
// A data file loaded as the program loads one (LineReader::Open, ReadHeader and
// LoadSampleList, as bench_load measures them), for the benchmarks that set a piece of
// work against the load that comes before it.
#include <benchmark/benchmark.h>

#include <string>

#include "base/forme.h"
#include "data/loading.h"

namespace geo::bench {

// Reads the data file at path into forme and list; false when it cannot be opened.
bool LoadDataFile(const std::string& path, Forme& forme, SampleList& list);
// The same from the text of a data file.
void LoadDataText(const std::string& text, Forme& forme, SampleList& list);

// The reference: the load of the data file at path, as often as the benchmark runs; the
// list is freed outside the time.
void TimeLoading(benchmark::State& state, const std::string& path);

// The counter samples/s: state.range(0) samples a run.
void SamplesPerSecond(benchmark::State& state);

}  // namespace geo::bench
