// Joining a separate Y file to the samples of an X file by sample name, with and
// without the two report files, and with names that all meet on their first 7
// characters (SAMPLE-000001 ...), where every row of Y finds every sample of X.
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

const JoinFiles& Files(long samples, bool colliding) {
  static JoinFiles files[2];
  static long made[2] = {-1, -1};
  JoinFiles& f = files[colliding ? 1 : 0];
  if (made[colliding ? 1 : 0] != samples) {
    f.folder = geo::bench::MakeTempFolder("join");
    geo::bench::DataSetOptions x;
    x.samples = samples;
    x.columns = {"SiO2", "TiO2", "Al2O3", "Fe2O3", "FeO", "MnO", "MgO", "CaO", "Na2O", "K2O"};
    if (colliding) x.namePrefix = "SAMPLE-";
    f.xText = geo::bench::MakeDataSetText(x);
    geo::bench::DataSetOptions y;
    y.samples = samples;
    y.seed = 2;
    y.shuffled = true;  // the Y rows in another order than the X samples
    y.columns = {"Ba", "Sr", "Rb", "Zr", "Nb", "Y", "La", "Ce", "SiO2", "MgO"};
    y.namePrefix = x.namePrefix;
    f.yText = geo::bench::MakeDataSetText(y);
    made[colliding ? 1 : 0] = samples;
  }
  return f;
}

// The join as the program opens separate files: the X file loaded with the names its
// rows spell, then (timed) the Y header and MergeSecondFile.
void Join(benchmark::State& state, bool writeReports, bool colliding = false) {
  const JoinFiles& files = Files(state.range(0), colliding);
  double joinedBytes = 0;
  std::size_t collidingNames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    geo::SampleList list;
    geo::LineReader xReader;
    xReader.OpenText(files.xText);
    geo::Forme xForme;
    geo::ReadHeader(xReader, xForme, false);
    geo::PresentFlags flags{};
    geo::FieldValueLists lists{};
    geo::SampleNames names;
    geo::LoadSampleList(false, xReader, xForme, list, flags, lists, true, &names);
    geo::LineReader yReader;
    yReader.OpenText(files.yText);
    state.ResumeTiming();

    geo::Forme yForme;
    geo::ReadHeader(yReader, yForme, false);
    geo::PresentFlags flags2{};
    const geo::JoinOutcome joined =
        geo::MergeSecondFile(writeReports, yReader, xForme, yForme, flags2, list, files.folder, true, &names);
    if (!list.head->secondValues) state.SkipWithError("no sample joined");
    if (!joined.reportError.empty()) state.SkipWithError(joined.reportError.c_str());
    collidingNames = joined.collidingNames;

    state.PauseTiming();
    // The joined list: every node with its second-file values.
    xReader.OpenText({});
    yReader.OpenText({});
    names = {};
    const double withList = static_cast<double>(mallinfo2().uordblks);
    list.Clear();
    joinedBytes = withList - static_cast<double>(mallinfo2().uordblks);
    state.ResumeTiming();
  }
  state.counters["list_MB"] = joinedBytes / 1e6;
  state.counters["colliding"] = static_cast<double>(collidingNames);
  state.counters["rows/s"] = benchmark::Counter(static_cast<double>(state.range(0)),
                                                benchmark::Counter::kIsIterationInvariantRate);
}

void BM_JoinSeparateXY(benchmark::State& state) { Join(state, false); }
void BM_JoinSeparateXYWithReports(benchmark::State& state) { Join(state, true); }
// Every name shares its first 7 characters with every other: each Y row matches all the
// X samples, each sample keeps the values of the last row and is reported once.
void BM_JoinCollidingNamesWithReports(benchmark::State& state) { Join(state, true, true); }

void Sizes(benchmark::internal::Benchmark* b) {
  geo::bench::Sizes(b, {100000, 1000000});
  b->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_JoinSeparateXY)->Apply(Sizes);
BENCHMARK(BM_JoinSeparateXYWithReports)->Apply(Sizes);
BENCHMARK(BM_JoinCollidingNamesWithReports)->Apply(Sizes);

}  // namespace

BENCHMARK_MAIN();
