// The CIPW norm of a whole loaded data set, next to what loading those samples costs:
// the norm should never take longer than the load that came before it.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <ostream>
#include <streambuf>
#include <string>

#include "base/forme.h"
#include "bench_sizes.h"
#include "data/loading.h"
#include "norms/cipw_file.h"
#include "support/generator.h"
#include "support/loaded_set.h"

namespace {

// One file per size with the 40 columns of bench_load (majors with FeO and Fe2O3, LOI,
// H2O-, CO2 and trace elements), written once.
const std::string& DataFile(long samples) { return geo::bench::DataSetFile("norms", samples, 40); }

// The loaded data set of the current size, kept between the benchmarks of that size.
struct Loaded {
  long samples = -1;
  geo::Forme forme;
  geo::SampleList list;
};
Loaded& LoadedSet(long samples) {
  static Loaded loaded;
  if (loaded.samples != samples) {
    loaded.list.Clear();
    geo::bench::LoadDataFile(DataFile(samples), loaded.forme, loaded.list);
    loaded.samples = samples;
  }
  return loaded;
}

using geo::bench::SamplesPerSecond;

// The reference: the load of the data set, as in bench_load.
void BM_LoadSampleList(benchmark::State& state) { geo::bench::TimeLoading(state, DataFile(state.range(0))); }

// RunCipw over the loaded list: columns found, majors read, iron adjusted, recalculated,
// the norm of every sample kept in memory.
void RunNorm(benchmark::State& state, const geo::CipwOptions& options) {
  Loaded& data = LoadedSet(state.range(0));
  for (auto _ : state) {
    geo::CipwRun run = geo::RunCipw(data.forme, data.list, options);
    if (run.norms.size() != data.list.count) state.SkipWithError("samples lost");
    benchmark::DoNotOptimize(run.norms.data());
  }
  SamplesPerSecond(state);
}

void BM_CipwNorm(benchmark::State& state) { RunNorm(state, geo::CipwOptions{}); }

void BM_CipwNormMiddlemost(benchmark::State& state) {
  geo::CipwOptions o;
  o.ironAdjustment = geo::IronAdjustment::MiddlemostTas;
  RunNorm(state, o);
}

// A stream that counts what it is given and keeps nothing.
class CountingBuffer : public std::streambuf {
 public:
  std::size_t count = 0;

 protected:
  std::streamsize xsputn(const char*, std::streamsize n) override {
    count += static_cast<std::size_t>(n);
    return n;
  }
  int_type overflow(int_type c) override {
    ++count;
    return c;
  }
};

// WriteCipwFile of a computed run into a stream that keeps nothing: the cost of the
// 43 numbers a sample, without the disk.
void BM_WriteCipwFile(benchmark::State& state) {
  Loaded& data = LoadedSet(state.range(0));
  const geo::CipwRun run = geo::RunCipw(data.forme, data.list, geo::CipwOptions{});
  std::size_t bytes = 0;
  for (auto _ : state) {
    CountingBuffer buffer;
    std::ostream out(&buffer);
    geo::WriteCipwFile(out, data.forme, data.list, run);
    bytes = buffer.count;
  }
  SamplesPerSecond(state);
  state.counters["file_MB"] = static_cast<double>(bytes) / 1e6;
}

void Sizes(benchmark::internal::Benchmark* b) {
  geo::bench::Sizes(b, {100000, 1000000});
  b->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_LoadSampleList)->Apply(Sizes);
BENCHMARK(BM_CipwNorm)->Apply(Sizes);
BENCHMARK(BM_CipwNormMiddlemost)->Apply(Sizes);
BENCHMARK(BM_WriteCipwFile)->Apply(Sizes);

}  // namespace

BENCHMARK_MAIN();
