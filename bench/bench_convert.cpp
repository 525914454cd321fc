// Writing the four conversion results of a loaded data set.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "base/forme.h"
#include "base/io.h"
#include "bench_sizes.h"
#include "chem/elements.h"
#include "data/conversions.h"
#include "data/loading.h"
#include "data/reader.h"
#include "support/generator.h"

namespace {

// Times geo::ConvertDataSet over generated samples of 40 elements. DataSet parses the text and
// builds the atom record once per size, outside the timed loop. Each benchmark run then converts
// that same in-memory list in one mode, with the data set's own temporary folder as the target.
struct Loaded {
  std::string folder;
  geo::Forme header;
  geo::Rec_Atom atoms;
  geo::SampleList samples;
};

// Holds one size at a time: asking for another count replaces the whole object, which ends the
// life of references from earlier calls.
Loaded& DataSet(long samples) {
  static std::unique_ptr<Loaded> loaded;
  if (!loaded || static_cast<long>(loaded->samples.count) != samples) {
    loaded = std::make_unique<Loaded>();
    loaded->folder = geo::bench::MakeTempFolder("convert");
    geo::bench::DataSetOptions o;
    o.samples = samples;
    o.elements = 40;
    geo::LineReader reader;
    reader.OpenText(geo::bench::MakeDataSetText(o));
    geo::ReadHeader(reader, loaded->header, false);
    geo::PresentFlags flags{};
    geo::FieldValueLists lists{};
    geo::LoadSampleList(false, reader, loaded->header, loaded->samples, flags, lists, true);
    // Takes the header as input, so it has to follow ReadHeader.
    geo::BuildAtomRecord(loaded->header, loaded->atoms);
  }
  return *loaded;
}

void BM_ConvertDataSet(benchmark::State& state) {
  Loaded& d = DataSet(state.range(0));
  const auto mode = static_cast<geo::ConversionMode>(state.range(1));
  const std::string name(geo::ConversionFileName(mode));
  geo::Rec_Atom work;
  for (auto _ : state)
    geo::ConvertDataSet(d.folder, name, mode, d.header, d.atoms, d.samples, work);
  // For example, 10 iterations over 100000 samples in 2 s show as 500000 samples/s.
  state.counters["samples/s"] = benchmark::Counter(static_cast<double>(state.range(0)),
                                                   benchmark::Counter::kIsIterationInvariantRate);
}

void Sizes(benchmark::internal::Benchmark* b) {
  b->ArgNames({"samples", "mode"});
  b->Unit(benchmark::kMillisecond);
  // A smoke run does one iteration of mode 0; a full run covers modes 0 to 3 at both sizes.
  if (geo::bench::Smoke()) {
    b->Args({100000, 0})->Iterations(1);
    return;
  }
  for (long n : {100000L, 1000000L})
    for (long mode = 0; mode <= 3; ++mode) b->Args({n, mode});
}

BENCHMARK(BM_ConvertDataSet)->Apply(Sizes);

}  // namespace

BENCHMARK_MAIN();
