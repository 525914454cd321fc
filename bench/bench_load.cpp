// Loading a data file into the sample list, next to the least any loader must do: split
// the text into lines and cells and convert every value cell with std::from_chars.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>

#include "base/forme.h"
#include "base/io.h"
#include "bench_sizes.h"
#include "data/loading.h"
#include "data/reader.h"
#include "support/generator.h"

namespace {


// One file per size, written once and kept for the whole run.
const std::string& DataFile(long samples) { return geo::bench::DataSetFile("load", samples, 40); }

std::size_t HeapInUse() { return mallinfo2().uordblks; }

void BM_LoadSampleList(benchmark::State& state) {
  const std::string& path = DataFile(state.range(0));
  std::size_t listBytes = 0;
  geo::SampleList list;
  for (auto _ : state) {
    const std::size_t before = HeapInUse();
    geo::LineReader reader;
    if (!reader.Open(path)) state.SkipWithError("cannot open the data file");
    geo::Forme forme;
    geo::ReadHeader(reader, forme, false);
    geo::PresentFlags flags{};
    geo::FieldValueLists lists{};
    geo::LoadSampleList(false, reader, forme, list, flags, lists, true);
    reader.OpenText({});  // the file text goes; the list stays
    listBytes = HeapInUse() - before;
    if (list.count != static_cast<std::size_t>(state.range(0)))
      state.SkipWithError("rows lost");
    benchmark::DoNotOptimize(list.head);
    state.PauseTiming();
    list.Clear();  // freeing the list is not part of loading it
    state.ResumeTiming();
  }
  state.counters["samples/s"] =
      benchmark::Counter(static_cast<double>(state.range(0)), benchmark::Counter::kIsIterationInvariantRate);
  state.counters["list_MB"] = static_cast<double>(listBytes) / 1e6;
  state.counters["bytes/sample"] = static_cast<double>(listBytes) / static_cast<double>(state.range(0));
}

// The bare loop: the same file read whole, split at line ends and TABs, every cell after
// the 3 FIELDS converted with std::from_chars (a failed cell counts as missing).
void BM_BareParse(benchmark::State& state) {
  const std::string& path = DataFile(state.range(0));
  for (auto _ : state) {
    geo::LineReader reader;
    if (!reader.Open(path)) state.SkipWithError("cannot open the data file");
    std::string line;
    double sum = 0;
    long rows = 0;
    reader.ReadLine(line);  // title
    reader.ReadLine(line);  // header
    while (reader.ReadLine(line)) {
      if (line.empty() || static_cast<unsigned char>(line[0]) == 0xA7) break;
      ++rows;
      std::string_view rest(line);
      int cell = 0;
      while (!rest.empty()) {
        const std::size_t tab = rest.find('\t');
        const std::string_view c = rest.substr(0, tab);
        if (++cell > 3) {
          float v = -1;
          if (std::from_chars(c.data(), c.data() + c.size(), v).ec != std::errc()) v = -1;
          sum += v;
        }
        if (tab == std::string_view::npos) break;
        rest.remove_prefix(tab + 1);
      }
    }
    benchmark::DoNotOptimize(sum);
    benchmark::DoNotOptimize(rows);
  }
  state.counters["samples/s"] =
      benchmark::Counter(static_cast<double>(state.range(0)), benchmark::Counter::kIsIterationInvariantRate);
}

void Sizes(benchmark::internal::Benchmark* b) {
  geo::bench::Sizes(b, {100000, 200000, 1000000});
  b->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_BareParse)->Apply(Sizes);
BENCHMARK(BM_LoadSampleList)->Apply(Sizes);

}  // namespace

BENCHMARK_MAIN();
