// Joining a separate Y file to the samples of an X file by sample name, with and
// without the two report files.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <string>

#include "base/forme.h"
#include "base/io.h"
#include "bench_sizes.h"
#include "data/loading.h"
#include "data/reader.h"
#include "support/generator.h"

namespace {

struct JoinFiles {
  std::string folder;
  std::string xText;
  std::string yText;
};

const JoinFiles& Files(long samples) {
  static JoinFiles files;
  static long made = -1;
  if (made != samples) {
    files.folder = geo::bench::MakeTempFolder("join");
    geo::bench::DataSetOptions x;
    x.samples = samples;
    x.columns = {"SiO2", "TiO2", "Al2O3", "Fe2O3", "FeO", "MnO", "MgO", "CaO", "Na2O", "K2O"};
    files.xText = geo::bench::MakeDataSetText(x);
    geo::bench::DataSetOptions y;
    y.samples = samples;
    y.seed = 2;
    y.shuffled = true;  // the Y rows in another order than the X samples
    y.columns = {"Ba", "Sr", "Rb", "Zr", "Nb", "Y", "La", "Ce", "SiO2", "MgO"};
    files.yText = geo::bench::MakeDataSetText(y);
    made = samples;
  }
  return files;
}

void Join(benchmark::State& state, bool writeReports) {
  const JoinFiles& files = Files(state.range(0));
  double joinedBytes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    geo::SampleList list;
    geo::LineReader xReader;
    xReader.OpenText(files.xText);
    geo::Forme xForme;
    geo::ReadHeader(xReader, xForme, false);
    geo::PresentFlags flags{};
    geo::FieldValueLists lists{};
    geo::LoadSampleList(false, xReader, xForme, list, flags, lists, true);
    geo::LineReader yReader;
    yReader.OpenText(files.yText);
    state.ResumeTiming();

    geo::Forme yForme;
    geo::ReadHeader(yReader, yForme, false);
    geo::PresentFlags flags2{};
    geo::MergeSecondFile(writeReports, yReader, xForme, yForme, flags2, list, files.folder, true);
    if (!list.head->secondValues) state.SkipWithError("no sample joined");

    state.PauseTiming();
    // The joined list: every node with its second-file values.
    xReader.OpenText({});
    yReader.OpenText({});
    const double withList = static_cast<double>(mallinfo2().uordblks);
    list.Clear();
    joinedBytes = withList - static_cast<double>(mallinfo2().uordblks);
    state.ResumeTiming();
  }
  state.counters["list_MB"] = joinedBytes / 1e6;
  state.counters["rows/s"] = benchmark::Counter(static_cast<double>(state.range(0)),
                                                benchmark::Counter::kIsIterationInvariantRate);
}

void BM_JoinSeparateXY(benchmark::State& state) { Join(state, false); }
void BM_JoinSeparateXYWithReports(benchmark::State& state) { Join(state, true); }

void Sizes(benchmark::internal::Benchmark* b) {
  geo::bench::Sizes(b, {100000, 1000000});
  b->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_JoinSeparateXY)->Apply(Sizes);
BENCHMARK(BM_JoinSeparateXYWithReports)->Apply(Sizes);

}  // namespace

BENCHMARK_MAIN();
