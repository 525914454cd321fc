// Recomputing the point sets that every click of the expression and FIELD controls
// redoes, over large sample lists, next to loading the same samples from their text.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "base/forme.h"
#include "base/io.h"
#include "bench_sizes.h"
#include "chem/elements.h"
#include "data/loading.h"
#include "data/reader.h"
#include "plot/expression.h"
#include "plot/plot_state.h"
#include "plot/points.h"
#include "plot/profile.h"
#include "plot/spider.h"
#include "support/generator.h"

namespace {

// One data set held at a time: the text and the list built from it.
struct DataSet {
  long samples = -1;
  std::string text;
  geo::Forme forme;
  geo::SampleList list;
  geo::FieldValueLists fieldValues{};
  geo::AxisExpressions expressions{};
  geo::AxisAtoms atoms{};

  // Column number of an element name of the header, 0 when absent.
  std::uint8_t Column(std::string_view name) const {
    for (int k = 1; k <= forme.elementCount; ++k)
      if (forme.elementNames[k].view() == name) return static_cast<std::uint8_t>(k);
    return 0;
  }
  // The expression of a sum of columns.
  geo::Expression Sum(std::initializer_list<const char*> names) const {
    geo::Expression e = geo::BlankExpression();
    e.numCount = 0;
    for (const char* n : names) e.numElements[++e.numCount] = Column(n);
    return e;
  }
};

void Load(const std::string& text, geo::Forme& forme, geo::SampleList& list, geo::FieldValueLists& lists) {
  geo::LineReader reader;
  reader.OpenText(text);
  geo::ReadHeader(reader, forme, false);
  geo::PresentFlags flags{};
  geo::LoadSampleList(false, reader, forme, list, flags, lists, true);
}

DataSet& Data(long samples) {
  static DataSet data;
  if (data.samples != samples) {
    data.list.Clear();
    geo::bench::DataSetOptions o;
    o.samples = samples;
    o.elements = 44;
    data.text = geo::bench::MakeDataSetText(o);
    Load(data.text, data.forme, data.list, data.fieldValues);
    for (auto& a : data.atoms) geo::BuildAtomRecord(data.forme, a);
    data.samples = samples;
  }
  return data;
}

geo::AxisInputs Inputs(const DataSet& d) { return {d.expressions, d.atoms, geo::InputMode::single, true}; }

void BM_LoadSampleListFromText(benchmark::State& state) {
  const DataSet& d = Data(state.range(0));
  for (auto _ : state) {
    geo::Forme forme;
    geo::SampleList list;
    geo::FieldValueLists lists{};
    Load(d.text, forme, list, lists);
    benchmark::DoNotOptimize(list.head);
    state.PauseTiming();
    list.Clear();  // freeing is not part of loading
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LoadSampleListFromText)->Apply([](auto* b) { geo::bench::Sizes(b, {100000, 1000000}); })
    ->Unit(benchmark::kMillisecond);

// SiO2 against Na2O + K2O, automatic colours and symbols by rock type.
void BM_ComputeXYPoints(benchmark::State& state) {
  DataSet& d = Data(state.range(0));
  d.expressions[0] = d.Sum({"SiO2"});
  d.expressions[1] = d.Sum({"Na2O", "K2O"});
  auto plot = std::make_unique<geo::PlotState>();
  plot->autoField = 2;
  plot->autoValues = d.fieldValues[2];
  std::uint32_t count = 0;
  for (auto _ : state) {
    count = geo::ComputeXYPoints(*plot, d.list.head, Inputs(d), false, {.automatic = true});
    benchmark::DoNotOptimize(count);
  }
  if (count != 800) state.SkipWithError("expected a full point set");
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ComputeXYPoints)->Apply([](auto* b) { geo::bench::Sizes(b, {100000, 1000000}); })
    ->Unit(benchmark::kMillisecond);

// The same without FIELD colours: what the walk and the two expressions cost alone.
void BM_ComputeXYPointsPlain(benchmark::State& state) {
  DataSet& d = Data(state.range(0));
  d.expressions[0] = d.Sum({"SiO2"});
  d.expressions[1] = d.Sum({"Na2O", "K2O"});
  auto plot = std::make_unique<geo::PlotState>();
  std::uint32_t count = 0;
  for (auto _ : state) {
    count = geo::ComputeXYPoints(*plot, d.list.head, Inputs(d), false, {});
    benchmark::DoNotOptimize(count);
  }
  if (count != 800) state.SkipWithError("expected a full point set");
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ComputeXYPointsPlain)->Apply([](auto* b) { geo::bench::Sizes(b, {100000, 1000000}); })
    ->Unit(benchmark::kMillisecond);

// "Draw every sample": the same point set holding every sample, the arrays grown by
// doubling from the 800 of the default; point_MB is what they hold at the end.
void BM_ComputeXYPointsEverySample(benchmark::State& state) {
  DataSet& d = Data(state.range(0));
  d.expressions[0] = d.Sum({"SiO2"});
  d.expressions[1] = d.Sum({"Na2O", "K2O"});
  auto plot = std::make_unique<geo::PlotState>();
  plot->pointLimit = geo::kEveryPoint;
  std::uint32_t count = 0;
  for (auto _ : state) {
    state.PauseTiming();
    geo::ClearPoints(*plot);  // back to the 800 of the default, as a new diagram starts
    state.ResumeTiming();
    count = geo::ComputeXYPoints(*plot, d.list.head, Inputs(d), false, {});
    benchmark::DoNotOptimize(count);
  }
  if (count == 0 || plot->pointsLeftOut != 0) state.SkipWithError("expected every sample");
  const double bytes = static_cast<double>(plot->pointXY.capacity() * sizeof(plot->pointXY[0]) +
                                           plot->pointLabel.capacity() * sizeof(plot->pointLabel[0]) +
                                           plot->pointSymbol.capacity() + plot->pointColour.capacity());
  state.counters["points"] = static_cast<double>(count);
  state.counters["point_MB"] = bytes / 1e6;
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ComputeXYPointsEverySample)->Apply([](auto* b) { geo::bench::Sizes(b, {100000, 1000000}); })
    ->Unit(benchmark::kMillisecond);

// The AFM triangle: Na2O + K2O, FeO + Fe2O3, MgO; one colour FIELD.
void BM_ComputeTrianglePoints(benchmark::State& state) {
  DataSet& d = Data(state.range(0));
  d.expressions[0] = d.Sum({"Na2O", "K2O"});
  d.expressions[1] = d.Sum({"FeO", "Fe2O3"});
  d.expressions[2] = d.Sum({"MgO"});
  auto plot = std::make_unique<geo::PlotState>();
  plot->colourField = 2;
  plot->colourLabelField = 2;
  std::uint32_t count = 0;
  for (auto _ : state) {
    count = geo::ComputeXYPoints(*plot, d.list.head, Inputs(d), true, {});
    benchmark::DoNotOptimize(count);
  }
  if (count == 0) state.SkipWithError("no points");
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ComputeTrianglePoints)->Apply([](auto* b) { geo::bench::Sizes(b, {100000, 1000000}); })
    ->Unit(benchmark::kMillisecond);

// SiO2 in classes, one series per rock type.
void BM_ComputeHistogramPoints(benchmark::State& state) {
  DataSet& d = Data(state.range(0));
  d.expressions[0] = d.Sum({"SiO2"});
  auto plot = std::make_unique<geo::PlotState>();
  plot->selectionField = 2;
  plot->selectionValues = d.fieldValues[2];
  geo::SeriesNames names{};
  geo::HistogramResult r;
  for (auto _ : state) {
    r = geo::ComputeHistogramPoints(*plot, names, d.list.head, Inputs(d), false);
    benchmark::DoNotOptimize(r);
  }
  if (r.pointCount == 0) state.SkipWithError("no points");
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ComputeHistogramPoints)->Apply([](auto* b) { geo::bench::Sizes(b, {100000, 1000000}); })
    ->Unit(benchmark::kMillisecond);

// Every batch of twelve samples through the list, normalised to the primitive mantle
// of the file that ships beside the program (its fourth block).
void BM_ComputeSpiderBatches(benchmark::State& state) {
  DataSet& d = Data(state.range(0));
  auto plot = std::make_unique<geo::PlotState>();
  geo::SpiderState spider;
  geo::Rec_Atom work;
  std::string name;
  // The resources folder of the source tree, beside this one.
  const std::string file = (std::filesystem::path(__FILE__).parent_path().parent_path() / "resources" / "_spiders.txt").string();
  if (!geo::LoadSpiderNormalisation(file, 4, d.forme, work, spider, *plot, name)) {
    state.SkipWithError("cannot read the spider file");
    return;
  }
  geo::PresentFlags flags{};
  flags.fill(true);
  long batches = 0;
  for (auto _ : state) {
    batches = 0;
    geo::SampleCursor cursor(d.list);
    while (!cursor.AtEnd()) {
      const geo::SpiderBatch b = geo::ComputeSpiderPoints(*plot, spider, cursor, Inputs(d), {}, flags);
      benchmark::DoNotOptimize(b);
      ++batches;
    }
  }
  state.counters["batches"] = static_cast<double>(batches);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ComputeSpiderBatches)->Apply([](auto* b) { geo::bench::Sizes(b, {100000, 1000000}); })
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
