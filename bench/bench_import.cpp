// Importing a wide CSV table (a database download: 150 columns, of which the default
// plan keeps 10 FIELDS and 60 element columns) next to the least any reader must do:
// split the text at separators and line ends and convert every value cell.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <fstream>
#include <random>
#include <string>

#include "bench_sizes.h"
#include "import/analysis.h"
#include "import/import_writer.h"
#include "import/open_table.h"
#include "support/csv_tables.h"
#include "support/generator.h"

namespace {

constexpr int kTextColumns = 12;
constexpr int kColumns = 150;

// A comma-separated table of N samples: 12 quoted text columns (sample name first), then
// 138 value columns named like a download ("SIO2(WT%)", "RB(PPM)", "X17(PPM)"), about
// 2 % of the cells empty or "n.d.". Written piece by piece, never held whole.
const std::string& CsvFile(long samples) {
  static std::string folder = geo::bench::MakeTempFolder("import");
  static std::string path;
  static long written = -1;
  if (written == samples) return path;
  path = folder + "/table_" + std::to_string(samples) + ".csv";
  std::ofstream out(path, std::ios::binary);
  const auto& names = geo::bench::ElementColumnNames();
  std::string line = "\"SAMPLE NAME\"";
  for (int j = 1; j < kTextColumns; ++j) line += ",\"TEXT " + std::to_string(j) + "\"";
  for (int j = kTextColumns; j < kColumns; ++j) {
    const std::size_t k = static_cast<std::size_t>(j - kTextColumns);
    line += "," + (k < names.size() ? names[k] : "X" + std::to_string(k)) + (k < 12 ? "(WT%)" : "(PPM)");
  }
  out << line << "\r\n";
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> value(0.01, 900.0);
  std::uniform_int_distribution<int> percent(0, 99);
  for (long i = 0; i < samples; ++i) {
    line = "\"" + geo::bench::SampleName(i) + "\"";
    for (int j = 1; j < kTextColumns; ++j) line += ",\"text " + std::to_string((i + j) % 17) + "\"";
    for (int j = kTextColumns; j < kColumns; ++j) {
      const int p = percent(rng);
      line += ',';
      if (p == 0) continue;
      if (p == 1) {
        line += "n.d.";
        continue;
      }
      line += geo::bench::FixedNumber(value(rng), 3);
    }
    line += "\r\n";
    out << line;
  }
  if (!out) throw std::runtime_error("cannot write " + path);
  written = samples;
  return path;
}

std::size_t HeapInUse() { return mallinfo2().uordblks; }

// The whole import: analysis pass, default plan, writing pass to a data file.
void BM_ImportCsv(benchmark::State& state) {
  const std::string& path = CsvFile(state.range(0));
  const std::string out = path + ".txt";
  std::size_t held = 0;
  for (auto _ : state) {
    const std::size_t before = HeapInUse();
    auto source = geo::OpenTable(path);
    geo::AnalysisOptions options;
    const geo::TableAnalysis analysis = geo::AnalyseTable(*source, "table.csv", options);
    const geo::ImportPlan plan = geo::DefaultPlan(analysis);
    held = HeapInUse() - before;  // what stays between the two passes
    std::ofstream file(out, std::ios::binary);
    const geo::ImportResult result = geo::WriteImportedTable(*source, analysis, plan, file);
    if (result.rows != static_cast<std::size_t>(state.range(0))) state.SkipWithError("rows lost");
    if (plan.elements.size() != 60 || plan.fields.size() != 10) state.SkipWithError("unexpected plan");
  }
  std::remove(out.c_str());
  state.counters["rows/s"] = benchmark::Counter(static_cast<double>(state.range(0)), benchmark::Counter::kIsIterationInvariantRate);
  state.counters["held_MB"] = static_cast<double>(held) / 1e6;
}

// The bare loop: the file read in 1 MB pieces, split at commas and line ends, every value
// cell converted with std::from_chars; nothing kept, nothing written.
void BM_BareSplitConvert(benchmark::State& state) {
  const std::string& path = CsvFile(state.range(0));
  for (auto _ : state) {
    const geo::bench::BareSplit split = geo::bench::BareSplitConvert(path, kTextColumns);
    if (!split.opened) state.SkipWithError("cannot open the table");
    benchmark::DoNotOptimize(split.sum);
    benchmark::DoNotOptimize(split.cells);
  }
  state.counters["rows/s"] = benchmark::Counter(static_cast<double>(state.range(0)), benchmark::Counter::kIsIterationInvariantRate);
}

BENCHMARK(BM_BareSplitConvert)->Apply([](auto* b) { geo::bench::Sizes(b, {10000, 1000000}); })->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportCsv)->Apply([](auto* b) { geo::bench::Sizes(b, {10000, 1000000}); })->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
