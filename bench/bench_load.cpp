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
#include "support/process.h"

namespace {


// One file per size, written once and kept for the whole run.
const std::string& DataFile(long samples) { return geo::bench::DataSetFile("load", samples, 40); }

// The heap in use, the blocks the allocator maps on their own (the list's arenas) included.
std::size_t HeapInUse() {
  const struct mallinfo2 m = mallinfo2();
  return m.uordblks + m.hblkhd;
}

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
double BareParse(const std::string& path) {
  geo::LineReader reader;
  if (!reader.Open(path)) return -1;
  std::string line;
  double sum = 0;
  reader.ReadLine(line);  // title
  reader.ReadLine(line);  // header
  while (reader.ReadLine(line)) {
    if (line.empty() || static_cast<unsigned char>(line[0]) == 0xA7) break;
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
  return sum;
}

void BM_BareParse(benchmark::State& state) {
  const std::string& path = DataFile(state.range(0));
  for (auto _ : state) {
    const double sum = BareParse(path);
    if (sum < 0) state.SkipWithError("cannot open the data file");
    benchmark::DoNotOptimize(sum);
  }
  state.counters["samples/s"] =
      benchmark::Counter(static_cast<double>(state.range(0)), benchmark::Counter::kIsIterationInvariantRate);
}

// The opening as the program does it, for a child process: true when every row came.
bool Load(const std::string& path, long samples) {
  geo::LineReader reader;
  if (!reader.Open(path)) return false;
  geo::Forme forme;
  geo::ReadHeader(reader, forme, false);
  geo::PresentFlags flags{};
  geo::FieldValueLists lists{};
  geo::SampleList list;
  geo::LoadSampleList(false, reader, forme, list, flags, lists, true);
  return list.count == static_cast<std::size_t>(samples);
}

// The same two as whole processes: this program run again as a child that parses or
// loads the file and exits (wall time with start-up and freeing, peak memory).
void ProcessRun(benchmark::State& state, const char* what) {
  const std::string& path = DataFile(state.range(0));
  double peak = 0;
  for (auto _ : state) {
    const geo::bench::ChildRun run = geo::bench::RunSelf({"--child", what, path, std::to_string(state.range(0))});
    if (run.status != 0) state.SkipWithError("the child failed");
    state.SetIterationTime(run.seconds);
    peak = std::max(peak, run.peakMB);
  }
  state.counters["peak_MB"] = peak;
}

void BM_ProcessBareParse(benchmark::State& state) { ProcessRun(state, "bare"); }
void BM_ProcessLoad(benchmark::State& state) { ProcessRun(state, "load"); }

void Sizes(benchmark::internal::Benchmark* b) {
  geo::bench::Sizes(b, {100000, 200000, 1000000});
  b->Unit(benchmark::kMillisecond);
}

void ProcessSizes(benchmark::internal::Benchmark* b) {
  geo::bench::Sizes(b, {100000, 1000000});
  b->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
}

BENCHMARK(BM_BareParse)->Apply(Sizes);
BENCHMARK(BM_LoadSampleList)->Apply(Sizes);
BENCHMARK(BM_ProcessBareParse)->Apply(ProcessSizes);
BENCHMARK(BM_ProcessLoad)->Apply(ProcessSizes);

}  // namespace

int main(int argc, char** argv) {
  if (argc == 5 && std::string(argv[1]) == "--child") {
    const std::string what = argv[2];
    const bool done = what == "bare" ? BareParse(argv[3]) >= 0 : what == "load" && Load(argv[3], std::stol(argv[4]));
    geo::bench::TellPeakToParent();
    return done ? 0 : 1;
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
