// The whole-data import of a GEOROC-shaped download (172 columns: texts with reference
// keys, coordinates and ages, 146 analyses of which about half the cells are empty)
// next to the bare split-and-convert of the same file, and the merge of an EarthChem-
// shaped long table (one row a sample and method, a few values a row) at two sizes, to
// show that it grows linearly with the rows. Run one benchmark a process
// (--benchmark_filter) to read its peak memory: the counter peak_MB is the process's.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdio>
#include <fstream>
#include <random>
#include <string>

#include "base/atomic_file.h"
#include "base/atomic_stream.h"
#include "bench_sizes.h"
#include "import/analysis.h"
#include "import/import_writer.h"
#include "import/open_table.h"
#include "support/csv_tables.h"
#include "support/generator.h"

namespace {

constexpr int kGeorocTexts = 20;    // CITATIONS ... MATERIAL, with reference keys
constexpr int kGeorocPlain = 6;     // latitudes, longitudes, elevation, age
constexpr int kGeorocColumns = 172;

double PeakMegabytes() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

using geo::bench::FixedNumber;

// The analyses' names as GEOROC writes them: oxides in WT%, the rest in PPM, isotope
// ratios at the end.
std::vector<std::string> GeorocAnalyses() {
  std::vector<std::string> names;
  const auto& elements = geo::bench::ElementColumnNames();
  for (std::size_t k = 0; k < elements.size(); ++k) {
    std::string n = elements[k];
    for (char& c : n) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    names.push_back(n + (k < 12 ? "(WT%)" : "(PPM)"));
  }
  for (const char* iso : {"SR87_SR86", "ND143_ND144", "PB206_PB204", "PB207_PB204", "PB208_PB204", "HF176_HF177",
                          "OS187_OS188", "HE3_HE4", "EPSILON_ND", "EPSILON_HF", "D18O"})
    names.emplace_back(iso);
  const int want = kGeorocColumns - kGeorocTexts - kGeorocPlain;
  for (int k = 0; static_cast<int>(names.size()) < want; ++k) names.push_back("X" + std::to_string(k) + "(PPM)");
  names.resize(static_cast<std::size_t>(want));
  return names;
}

const std::string& GeorocFile(long samples) {
  static std::string folder = geo::bench::MakeTempFolder("import_whole");
  static std::string path;
  static long written = -1;
  if (written == samples) return path;
  path = folder + "/georoc_" + std::to_string(samples) + ".csv";
  std::ofstream out(path, std::ios::binary);
  std::string line = "\"CITATIONS\",\"SAMPLE NAME\",\"TECTONIC SETTING\",\"LOCATION\",\"ROCK NAME\",\"MATERIAL\"";
  for (int j = 6; j < kGeorocTexts; ++j) line += ",\"TEXT " + std::to_string(j) + "\"";
  line += ",\"LATITUDE (MIN.)\",\"LATITUDE (MAX.)\",\"LONGITUDE (MIN.)\",\"LONGITUDE (MAX.)\",\"ELEVATION (MIN.)\",\"AGE(MA)\"";
  const auto analyses = GeorocAnalyses();
  for (const std::string& a : analyses) line += ",\"" + a + "\"";
  out << line << "\r\n";
  std::mt19937 rng(11);
  std::uniform_real_distribution<double> value(0.01, 900.0);
  std::uniform_int_distribution<int> coin(0, 1), key(1000, 29999);
  static const char* kRocks[] = {"BASALT", "ANDESITE", "DACITE", "RHYOLITE", "PICRITE"};
  for (long i = 0; i < samples; ++i) {
    const std::string k = "[" + std::to_string(key(rng)) + "]";
    line = "\"" + k + "\",\"s_" + geo::bench::SampleName(i) + " " + k + "\",\"SPREADING CENTER\",\"RIDGE / SEGMENT " +
           std::to_string(i % 40) + " " + k + "\",\"" + kRocks[i % 5] + " " + k + "\",\"WR " + k + "\"";
    for (int j = 6; j < kGeorocTexts; ++j) line += ",\"text " + std::to_string((i + j) % 23) + "\"";
    const double lat = -10 + static_cast<double>(i % 2000) * 0.01, lon = 40 + static_cast<double>(i % 3000) * 0.01;
    line += "," + FixedNumber(lat, 4) + "," + FixedNumber(lat, 4) + "," + FixedNumber(lon, 4) + "," +
            FixedNumber(lon, 4) + "," + std::to_string(-(i % 4000)) + "," +
            (i % 7 == 0 ? "\"720000000 " + k + "\"" : std::string());
    for (std::size_t a = 0; a < analyses.size(); ++a) {
      line += ',';
      if (coin(rng) == 0) continue;  // half of the cells empty, as in a download
      line += FixedNumber(value(rng), 3);
    }
    line += "\r\n";
    out << line;
  }
  if (!out) throw std::runtime_error("cannot write " + path);
  written = samples;
  return path;
}

// An EarthChem-shaped long table: rows of 3 methods a sample, each filling its own
// columns of 60.
const std::string& LongFile(long rows) {
  static std::string folder = geo::bench::MakeTempFolder("import_long");
  static std::string path;
  static long written = -1;
  if (written == rows) return path;
  path = folder + "/long_" + std::to_string(rows) + ".csv";
  std::ofstream out(path, std::ios::binary);
  const auto& elements = geo::bench::ElementColumnNames();
  std::string line = "SAMPLE ID,SOURCE,METHOD,ANALYZED MATERIAL,ROCK NAME";
  for (std::size_t k = 0; k < 60; ++k) line += "," + elements[k % elements.size()] + (k < 12 ? " wt%" : " ppm");
  out << line << "\r\n";
  std::mt19937 rng(5);
  std::uniform_real_distribution<double> value(0.01, 900.0);
  static const char* kMethods[] = {"XRF", "ICPMS", "TIMS"};
  for (long r = 0; r < rows; ++r) {
    const long sample = r / 3;
    const int method = static_cast<int>(r % 3);
    line = "EC-" + std::to_string(sample) + ",PETDB," + kMethods[method] + ",WHOLE ROCK,BASALT";
    for (int k = 0; k < 60; ++k) {
      line += ',';
      if (k % 3 == method) line += FixedNumber(value(rng), 3);
    }
    line += "\r\n";
    out << line;
  }
  if (!out) throw std::runtime_error("cannot write " + path);
  written = rows;
  return path;
}

void ImportWhole(benchmark::State& state, const std::string& path, bool merge) {
  const std::string out = path + ".txt";
  for (auto _ : state) {
    auto source = geo::OpenTable(path);
    geo::TableAnalysis analysis = geo::AnalyseTable(*source, "table.csv", {});
    geo::ImportChoices choices = geo::DefaultChoices(analysis);
    if (choices.mergeRows != merge) state.SkipWithError("unexpected choice of merging");
    geo::ProposeColumns(analysis, choices);
    const geo::ImportPlan plan = geo::DefaultPlan(analysis);
    // The data file written as the program writes it: whole or not at all, through the
    // atomic writer's buffer.
    geo::AtomicFileWriter file(out);
    geo::AtomicFileStreamBuf buf(file);
    std::ostream stream(&buf);
    const geo::ImportResult result = geo::WriteImportedTable(*source, analysis, plan, stream);
    file.Commit();
    if (result.records != analysis.rows) state.SkipWithError("rows lost");
    state.counters["columns"] = static_cast<double>(plan.fields.size() + plan.elements.size());
    state.counters["samples"] = static_cast<double>(result.rows);
  }
  std::remove(out.c_str());
  state.counters["rows/s"] = benchmark::Counter(static_cast<double>(state.range(0)), benchmark::Counter::kIsIterationInvariantRate);
  state.counters["peak_MB"] = PeakMegabytes();
}

void BM_ImportGeorocWhole(benchmark::State& state) { ImportWhole(state, GeorocFile(state.range(0)), false); }
void BM_MergeLongTable(benchmark::State& state) { ImportWhole(state, LongFile(state.range(0)), true); }

// The bare loop over the GEOROC-shaped file: read in 1 MB pieces, split at commas and
// line ends (its quotes hold no comma), every value cell converted; nothing kept.
void BM_BareSplitConvertGeoroc(benchmark::State& state) {
  const std::string& path = GeorocFile(state.range(0));
  for (auto _ : state) {
    const geo::bench::BareSplit split = geo::bench::BareSplitConvert(path, kGeorocTexts);
    if (!split.opened) state.SkipWithError("cannot open the table");
    benchmark::DoNotOptimize(split.sum);
  }
  state.counters["rows/s"] = benchmark::Counter(static_cast<double>(state.range(0)), benchmark::Counter::kIsIterationInvariantRate);
  state.counters["peak_MB"] = PeakMegabytes();
}

BENCHMARK(BM_BareSplitConvertGeoroc)->Apply([](auto* b) { geo::bench::Sizes(b, {10000, 1000000}); })->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportGeorocWhole)->Apply([](auto* b) { geo::bench::Sizes(b, {10000, 1000000}); })->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MergeLongTable)->Apply([](auto* b) { geo::bench::Sizes(b, {10000, 100000, 1000000}); })->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
