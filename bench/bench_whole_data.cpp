// The whole-data reading of a GEOROC-shaped data file: 12 FIELDS of 5 to 40 characters,
// 150 element columns named as GEOROC names them (oxides in WT%, elements in PPM,
// isotope ratios), half of the cells empty and a few below detection ("<0.01", "bdl").
//
// - BM_ProcessBare / BM_ProcessWholeLoad run this program again as a child that reads the
//   file and exits: the bare split-and-convert (the file read in 16 MiB pieces, split at
//   line ends and TABs, every value cell after the FIELDS converted with
//   std::from_chars, nothing kept) against the program's opening of it (LineReader in
//   pieces, ReadHeader and LoadSampleList of the whole-data reading), wall time and peak
//   memory of the whole process (counters seconds and peak_MB).
// - BM_WholeLoad, BM_DrawEverySample, BM_Identify and BM_ConvertToPpm time, in this
//   process, the opening, the X-Y point set of every sample, the index of the points
//   drawn with a sweep of look-ups, and the conversion to ppm written to a file, at
//   three sizes, to show that they grow linearly with the samples.
#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "base/io.h"
#include "bench_sizes.h"
#include "chem/elements.h"
#include "data/conversions.h"
#include "data/loading.h"
#include "data/reader.h"
#include "plot/points.h"
#include "render/point_index.h"
#include "support/generator.h"
#include "support/process.h"

namespace {

constexpr int kFields = 12;
constexpr int kElements = 150;

// The column names: the majors as oxides in WT%, every element H to U in PPM, isotope
// ratios and the values GEOROC adds, up to 150.
std::vector<std::string> ColumnNames() {
  std::vector<std::string> names = {"SIO2(WT%)", "TIO2(WT%)", "AL2O3(WT%)", "CR2O3(WT%)", "FEOT(WT%)",
                                    "FE2O3(WT%)", "FEO(WT%)",  "MNO(WT%)",   "MGO(WT%)",   "NIO(WT%)",
                                    "CAO(WT%)",  "NA2O(WT%)", "K2O(WT%)",   "P2O5(WT%)",  "H2O(WT%)",
                                    "CO2(WT%)",  "LOI(WT%)"};
  for (const char* e : {"LI", "BE", "B", "SC", "V", "CR", "CO", "NI", "CU", "ZN", "GA", "GE", "AS", "SE", "RB",
                        "SR", "Y", "ZR", "NB", "MO", "RU", "RH", "PD", "AG", "CD", "IN", "SN", "SB", "TE", "CS",
                        "BA", "LA", "CE", "PR", "ND", "SM", "EU", "GD", "TB", "DY", "HO", "ER", "TM", "YB", "LU",
                        "HF", "TA", "W", "RE", "OS", "IR", "PT", "AU", "HG", "TL", "PB", "BI", "TH", "U", "S",
                        "CL", "F", "BR", "I", "N"})
    names.push_back(std::string(e) + "(PPM)");
  for (const char* iso : {"SR87_SR86", "ND143_ND144", "PB206_PB204", "PB207_PB204", "PB208_PB204", "HF176_HF177",
                          "OS187_OS188", "HE3_HE4", "EPSILON_ND", "D18O", "LATITUDE (MIN.)", "LONGITUDE (MIN.)",
                          "ELEVATION (MIN.)", "AGE(MA)"})
    names.emplace_back(iso);
  for (int k = 0; static_cast<int>(names.size()) < kElements; ++k) names.push_back("X" + std::to_string(k) + "(PPM)");
  names.resize(kElements);
  return names;
}

// The data file of `samples` samples, written once a size for the whole run.
const std::string& WholeFile(long samples) {
  static const std::string folder = geo::bench::MakeTempFolder("whole_data");
  static std::string path;
  static long written = -1;
  if (written == samples) return path;
  path = folder + "/whole_" + std::to_string(samples) + ".txt";
  std::ofstream out(path, std::ios::binary);
  std::string line = "_GEOROC-shaped download, " + std::to_string(samples) + " samples\r\n";
  for (int f = 1; f <= kFields; ++f) line += ".FIELD " + std::to_string(f) + " NAME\t";
  for (const std::string& n : ColumnNames()) line += n + "\t";
  out << line << "\r\n";
  std::mt19937 rng(21);
  std::uniform_int_distribution<int> length(5, 40), letter(0, 35), coin(0, 1), rare(0, 199);
  std::uniform_real_distribution<double> value(0.01, 900.0);
  static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  char buf[32];
  for (long i = 0; i < samples; ++i) {
    line.clear();
    line += "S" + std::to_string(i) + "-";
    for (int f = 1; f <= kFields; ++f) {
      const int n = length(rng) - (f == 1 ? static_cast<int>(line.size()) : 0);
      for (int c = 0; c < n; ++c) line += kLetters[letter(rng)];
      line += '\t';
    }
    for (int k = 0; k < kElements; ++k) {
      if (coin(rng)) {
        const int r = rare(rng);
        if (r == 0) {
          line += "<0.01";
        } else if (r == 1) {
          line += "bdl";
        } else {
          const auto res = std::to_chars(buf, buf + sizeof buf, value(rng), std::chars_format::fixed, 3);
          line.append(buf, res.ptr);
        }
      }
      line += '\t';
    }
    line += "\r\n";
    out << line;
  }
  out << "\xA7\r\n";
  out.close();
  written = samples;
  return path;
}

// The bare loop over the file: pieces of 16 MiB, line ends and TABs, every value cell
// converted; returns the sum so that nothing is left out.
double BareSplitConvert(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return -1;
  std::vector<char> buf(std::size_t{16} << 20);
  std::size_t have = 0;
  double sum = 0;
  long lineNo = 0;
  for (;;) {
    const std::size_t got = std::fread(buf.data() + have, 1, buf.size() - have, f);
    const std::size_t end = have + got;
    std::size_t start = 0;
    for (;;) {
      const void* lf = std::memchr(buf.data() + start, '\n', end - start);
      if (!lf) break;
      const std::size_t stop = static_cast<std::size_t>(static_cast<const char*>(lf) - buf.data());
      if (++lineNo > 2) {
        std::string_view rest(buf.data() + start, stop - start);
        int cell = 0;
        for (;;) {
          const std::size_t tab = rest.find('\t');
          const std::string_view c = rest.substr(0, tab);
          if (++cell > kFields && !c.empty()) {
            float v = 0;
            if (std::from_chars(c.data(), c.data() + c.size(), v).ec == std::errc()) sum += v;
          }
          if (tab == std::string_view::npos) break;
          rest.remove_prefix(tab + 1);
        }
      }
      start = stop + 1;
    }
    std::memmove(buf.data(), buf.data() + start, end - start);
    have = end - start;
    if (got == 0) break;
  }
  std::fclose(f);
  return sum;
}

struct Loaded {
  geo::Forme forme;
  geo::SampleList samples;
  geo::PresentFlags flags{};
  geo::FieldValueLists lists{};
};

bool LoadWhole(const std::string& path, Loaded& set) {
  geo::LineReader reader;
  if (!reader.OpenStream(path)) return false;
  geo::DataReading reading;
  reading.whole = true;
  if (!geo::ReadHeader(reader, set.forme, false, reading)) return false;
  geo::LoadSampleList(false, reader, set.forme, set.samples, set.flags, set.lists, true);
  return true;
}

// The child's work: "bare FILE" or "load FILE"; exit status 0 when it was done.
int Child(const std::string& what, const std::string& path) {
  if (what == "bare") return BareSplitConvert(path) >= 0 ? 0 : 1;
  if (what == "load") {
    Loaded set;
    return LoadWhole(path, set) && set.samples.count > 0 ? 0 : 1;
  }
  return 2;
}

void ReportChild(benchmark::State& state, const std::string& what) {
  const std::string& path = WholeFile(state.range(0));
  double peak = 0;
  for (auto _ : state) {
    const geo::bench::ChildRun run = geo::bench::RunSelf({"--child", what, path});
    if (run.status != 0) state.SkipWithError("the child failed");
    state.SetIterationTime(run.seconds);
    peak = std::max(peak, run.peakMB);
  }
  state.counters["peak_MB"] = peak;
}

void BM_ProcessBare(benchmark::State& state) { ReportChild(state, "bare"); }
void BM_ProcessWholeLoad(benchmark::State& state) { ReportChild(state, "load"); }

void BM_WholeLoad(benchmark::State& state) {
  const std::string& path = WholeFile(state.range(0));
  for (auto _ : state) {
    Loaded set;
    if (!LoadWhole(path, set) || set.samples.count != static_cast<std::size_t>(state.range(0)))
      state.SkipWithError("rows lost");
    benchmark::DoNotOptimize(set.samples.head);
    state.PauseTiming();
    set.samples.Clear();
    state.ResumeTiming();
  }
}

// A loaded set kept for the walks over it, one size at a time.
Loaded& Set(long samples) {
  static Loaded set;
  static long held = -1;
  if (held != samples) {
    set.samples.Clear();
    LoadWhole(WholeFile(samples), set);
    held = samples;
  }
  return set;
}

struct Axes {
  geo::AxisExpressions expressions{};
  geo::AxisAtoms atoms{};
  explicit Axes(const geo::Forme& forme) {
    for (int a = 0; a < 3; ++a) {
      expressions[static_cast<std::size_t>(a)] = geo::BlankExpression();
      geo::BuildAtomRecord(forme, atoms[static_cast<std::size_t>(a)]);
    }
    expressions[geo::kAxisX].numElements[1] = 1;  // SIO2(WT%)
    expressions[geo::kAxisY].numElements[1] = 9;  // MGO(WT%)
  }
};

void BM_DrawEverySample(benchmark::State& state) {
  Loaded& set = Set(state.range(0));
  const Axes axes(set.forme);
  geo::PlotState plot;
  plot.pointLimit = geo::kEveryPoint;
  const geo::AxisInputs inputs{axes.expressions, axes.atoms, geo::InputMode::single, true, true, false,
                               &set.samples.censored};
  std::uint32_t points = 0;
  for (auto _ : state) {
    points = geo::ComputeXYPoints(plot, set.samples.head, inputs, false, {});
    benchmark::DoNotOptimize(points);
  }
  state.counters["points"] = points;
}

void BM_Identify(benchmark::State& state) {
  Loaded& set = Set(state.range(0));
  const Axes axes(set.forme);
  geo::PlotState plot;
  plot.pointLimit = geo::kEveryPoint;
  const geo::AxisInputs inputs{axes.expressions, axes.atoms, geo::InputMode::single, true, true, false,
                               &set.samples.censored};
  const std::uint32_t count = geo::ComputeXYPoints(plot, set.samples.head, inputs, false, {});
  std::vector<geo::IndexedPixel> pixels;
  pixels.reserve(count);
  for (std::uint32_t k = 1; k <= count; ++k) {
    const auto& xy = plot.pointXY[k];
    pixels.push_back({static_cast<int>(xy[0] * 5.0f) % 400, static_cast<int>(xy[1] * 8.0f) % 400});
  }
  std::size_t found = 0;
  for (auto _ : state) {
    const geo::PointIndex index(pixels, 400, 400);
    for (int y = 0; y < 400; y += 8)
      for (int x = 0; x < 400; x += 8) found += index.Nearest(x, y, 6).has_value() ? 1 : 0;
  }
  benchmark::DoNotOptimize(found);
}

void BM_ConvertToPpm(benchmark::State& state) {
  Loaded& set = Set(state.range(0));
  static const std::string folder = geo::bench::MakeTempFolder("whole_convert");
  geo::Rec_Atom atoms, work;
  geo::BuildAtomRecord(set.forme, atoms);
  for (auto _ : state)
    geo::ConvertDataSet(folder, "PPM", geo::ConversionMode::ppm, set.forme, atoms, set.samples, work);
}

void ProcessSizes(benchmark::internal::Benchmark* b) {
  geo::bench::Sizes(b, {10000, 100000, 1000000});
  b->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
}

void Sizes(benchmark::internal::Benchmark* b) {
  geo::bench::Sizes(b, {10000, 30000, 100000});
  b->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_ProcessBare)->Apply(ProcessSizes);
BENCHMARK(BM_ProcessWholeLoad)->Apply(ProcessSizes);
BENCHMARK(BM_WholeLoad)->Apply(Sizes);
BENCHMARK(BM_DrawEverySample)->Apply(Sizes);
BENCHMARK(BM_Identify)->Apply(Sizes);
BENCHMARK(BM_ConvertToPpm)->Apply(Sizes);

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == "--child") {
    const int status = Child(argv[2], argv[3]);
    geo::bench::TellPeakToParent();
    return status;
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
