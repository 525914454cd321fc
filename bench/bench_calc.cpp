// The calculations of the Calculate menu over a whole loaded data set, next to what
// loading it costs: every built-in parameter should take under a tenth of the load, the
// REE shape coefficients and the density of a diagram's points under the load.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "base/forme.h"
#include "bench_sizes.h"
#include "calc/builtins.h"
#include "calc/density.h"
#include "calc/lambdas.h"
#include "data/loading.h"
#include "support/generator.h"
#include "support/loaded_set.h"

namespace {

using namespace geo::calc;

const std::string& DataFile(long samples) { return geo::bench::DataSetFile("calc", samples, 40); }

// The loaded set as columns of cells: a cell that is not a number is missing, and one
// value in a hundred is put below a detection limit of half its value, so that the
// bounds are worked out as often as a real table needs them.
struct Columns {
  long samples = -1;
  std::vector<std::vector<Cell>> cells;
  NamedColumns named{0};
};
Columns& LoadedColumns(long samples) {
  static Columns c;
  if (c.samples == samples) return c;
  geo::Forme forme;
  geo::SampleList list;
  geo::bench::LoadDataFile(DataFile(samples), forme, list);
  c = Columns{};
  c.samples = samples;
  c.named = NamedColumns(list.count);
  const int n = forme.elementCount;
  c.cells.assign(static_cast<std::size_t>(n), {});
  std::mt19937 gen(7);
  std::uniform_int_distribution<int> hundred(0, 99);
  for (const geo::SampleNode* node = list.head; node; node = node->next)
    for (int k = 1; k <= n; ++k) {
      const float v = node->row.values[static_cast<std::size_t>(k)];
      Cell cell = v < 0 ? Cell::Missing() : Cell::Of(v);
      if (cell.state == CellState::value && hundred(gen) == 0) cell = Cell::Below(v / 2);
      c.cells[static_cast<std::size_t>(k - 1)].push_back(cell);
    }
  for (int k = 1; k <= n; ++k)
    c.named.Add(forme.elementNames[static_cast<std::size_t>(k)].str(), c.cells[static_cast<std::size_t>(k - 1)]);
  return c;
}

using geo::bench::SamplesPerSecond;

// The reference: the load of the data set, as in bench_load.
void BM_LoadSampleList(benchmark::State& state) { geo::bench::TimeLoading(state, DataFile(state.range(0))); }

// One built-in parameter (its number in the menu as the second argument) over every
// sample.
void BM_Builtin(benchmark::State& state) {
  Columns& data = LoadedColumns(state.range(0));
  const BuiltinInfo& info = Builtins()[static_cast<std::size_t>(state.range(1))];
  CalcOptions options;
  options.normalisation = {"Chondrite CI (Sun & McDonough 1989)",
                           {{"La", 0.237}, {"Ce", 0.612}, {"Pr", 0.095}, {"Sm", 0.153}, {"Eu", 0.058},
                            {"Gd", 0.2055}, {"Yb", 0.17}}};
  for (auto _ : state) {
    const Calculation c = RunBuiltin(info.id, data.named, options);
    if (!c.message.empty() && info.id != Builtin::ceAnomaly) state.SkipWithError(c.message.c_str());
    benchmark::DoNotOptimize(c.columns.data());
  }
  state.SetLabel(std::string(info.caption));
  SamplesPerSecond(state);
}

// lambda0 to lambda3 of every sample from the REE the data set has.
void BM_Lambdas(benchmark::State& state) {
  Columns& data = LoadedColumns(state.range(0));
  std::array<std::optional<CellColumn>, kReeCount> ree;
  for (std::size_t i = 0; i < kRee.size(); ++i) ree[i] = data.named.Find(kRee[i].symbol);
  const std::size_t rows = data.named.Rows();
  for (auto _ : state) {
    const LambdaFitter fitter({.withoutCe = false, .lambda4 = false, .tetrads = state.range(1) != 0});
    std::vector<LambdaFit> fits(rows);
    std::array<Cell, kReeCount> pattern;
    for (std::size_t r = 0; r < rows; ++r) {
      for (std::size_t i = 0; i < kRee.size(); ++i) pattern[i] = ree[i] ? (*ree[i])[r] : Cell::Missing();
      fits[r] = fitter.Fit(pattern);
    }
    benchmark::DoNotOptimize(fits.data());
  }
  state.SetLabel(state.range(1) ? "with tetrads" : "lambda0 to lambda3");
  SamplesPerSecond(state);
}

// The density of an X-Y diagram of every sample on logarithmic axes (Rb against Sr): the
// logarithms taken, the estimate on a 256 x 256 grid, the 50, 80 and 95 % levels and
// their contours.
void BM_Density(benchmark::State& state) {
  Columns& data = LoadedColumns(state.range(0));
  const CellColumn rb = *data.named.Find("Rb"), sr = *data.named.Find("Sr");
  for (auto _ : state) {
    std::vector<double> x(rb.size()), y(rb.size());
    for (std::size_t i = 0; i < rb.size(); ++i) {
      x[i] = sr[i].state == CellState::value ? std::log10(sr[i].value) : NAN;
      y[i] = rb[i].state == CellState::value ? std::log10(rb[i].value) : NAN;
    }
    const DensityGrid g = EstimateDensity(x, y, {});
    const double shares[] = {0.5, 0.8, 0.95};
    std::size_t lines = 0;
    for (const double level : ShareLevels(g, shares)) lines += TraceContours(g, level).size();
    benchmark::DoNotOptimize(lines);
  }
  SamplesPerSecond(state);
}

void Sizes(benchmark::internal::Benchmark* b) {
  geo::bench::Sizes(b, {100000, 1000000});
  b->Unit(benchmark::kMillisecond);
}

void BuiltinSizes(benchmark::internal::Benchmark* b) {
  const long count = static_cast<long>(Builtins().size());
  for (const long n : {100000L, 1000000L}) {
    for (long i = 0; i < count; ++i) {
      b->Args({n, i});
      if (geo::bench::Smoke()) break;
    }
    if (geo::bench::Smoke()) {
      b->Iterations(1);
      break;
    }
  }
  b->Unit(benchmark::kMillisecond);
}

void LambdaSizes(benchmark::internal::Benchmark* b) {
  if (geo::bench::Smoke()) {
    b->Args({100000, 0})->Iterations(1);
  } else {
    for (const long n : {100000L, 1000000L}) b->Args({n, 0})->Args({n, 1});
  }
  b->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_LoadSampleList)->Apply(Sizes);
BENCHMARK(BM_Builtin)->Apply(BuiltinSizes);
BENCHMARK(BM_Lambdas)->Apply(LambdaSizes);
BENCHMARK(BM_Density)->Apply(Sizes);

}  // namespace

BENCHMARK_MAIN();
