// The three mineral calculations over a data set of mineral analyses whose FIELD 2 runs
// through every mineral code (and an unknown name), so that every family file is written.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "base/forme.h"
#include "base/io.h"
#include "bench_sizes.h"
#include "data/reader.h"
#include "minerals/mineral_run.h"
#include "support/generator.h"

namespace {

// Times geo::RunMineralCalculation for its three kinds over rows made in memory. The value columns
// here and the ranges table in DataSet run in parallel, 20 of each in the same order, so a change
// to one needs the same change to the other. DataSet fills the list once per size before Run
// starts timing.
constexpr const char* kHeader =
    ".NAME\t.MINERAL\tSiO2\tTiO2\tAl2O3\tFeO\tMnO\tMgO\tCaO\tNa2O\tK2O\tP2O5\tF\tCl\tCr2O3\tNiO"
    "\tBaO\tSrO\tNb2O5\tTa2O5\tZrO2\tCO2";

// The folder ends with a slash, because sub-folder names are appended to it directly.
struct MineralData {
  std::string folder;
  geo::Forme header;
  geo::SampleList samples;
};

MineralData& DataSet(long samples) {
  static std::unique_ptr<MineralData> data;
  if (data && static_cast<long>(data->samples.count) == samples) return *data;
  data = std::make_unique<MineralData>();
  data->folder = geo::bench::MakeTempFolder("minerals") + "/";
  std::filesystem::create_directories(data->folder + "STC");
  geo::LineReader reader;
  // Only the header passes through the reader; the rows are appended to the list below without
  // being parsed.
  reader.OpenText(std::string(kHeader) + "\n\xA7\n");
  geo::ReadHeader(reader, data->header, false);

  const std::string_view codes = geo::kMineralCodes;
  std::uint32_t state = 12345;
  auto next = [&state](float lo, float hi) {
    // Unsigned arithmetic wraps at 2^32, and the top 24 bits divided by 2^24 give a fraction below
    // 1. A shifted state of 8388608 gives 0.5, so the range 30 to 70 yields 50. The fixed start
    // value repeats the same rows each run.
    state = state * 1664525u + 1013904223u;
    return lo + (hi - lo) * static_cast<float>(state >> 8) / 16777216.0f;
  };
  for (long i = 0; i < samples; ++i) {
    geo::SampleRow row = geo::BlankRow();
    row.fields[1] = geo::bench::SampleName(i);
    // The extra remainder, equal to kMineralCodeCount, selects the unknown name. Codes are 5
    // characters wide, so code 2 starts at offset 10.
    const long code = i % (geo::kMineralCodeCount + 1);
    row.fields[2] = code < geo::kMineralCodeCount
                        ? std::string(codes.substr(static_cast<std::size_t>(code) * 5, 5)) + ".."
                        : std::string("unknown");
    const float ranges[][2] = {{30, 70}, {0, 4},  {0, 35}, {0, 30},   {0, 1},   {0, 40},
                               {0, 25},  {0, 8},  {0, 11}, {0, 3},    {0, 2},   {0, 1},
                               {0, 1},   {0, 0.5f}, {0, 1}, {0, 1},   {0, 5},   {0, 1},
                               {0, 2},   {0, 20}};
    int k = 1;
    for (const auto& r : ranges) row.values[k++] = next(r[0], r[1]);
    // Rows 7, 57, 107 and so on lack Al2O3, the third value. Overwriting after the draws leaves
    // the random sequence unchanged.
    if (i % 50 == 7) row.values[3] = geo::kMissing;
    data->samples.Append(row);
  }
  return *data;
}

void Run(benchmark::State& st, geo::MineralRun kind) {
  MineralData& d = DataSet(st.range(0));
  // One state serves all iterations, so each calculation starts from what the previous one left.
  geo::MineralState state;
  for (auto _ : st) {
    std::string shown = geo::RunMineralCalculation(state, kind, d.header, d.samples, d.folder,
                                                   d.folder + "STC/");
    benchmark::DoNotOptimize(shown);
  }
  st.SetItemsProcessed(st.iterations() * st.range(0));
}

void BM_StructuralFormulas(benchmark::State& st) { Run(st, geo::kStructuralFormulas); }
void BM_ClayNorm(benchmark::State& st) { Run(st, geo::kClayNorm); }
void BM_PhosphateNorm(benchmark::State& st) { Run(st, geo::kPhosphateNorm); }

BENCHMARK(BM_StructuralFormulas)->Apply([](benchmark::internal::Benchmark* b) {
  geo::bench::Sizes(b, {100000});
})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClayNorm)->Apply([](benchmark::internal::Benchmark* b) {
  geo::bench::Sizes(b, {100000});
})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PhosphateNorm)->Apply([](benchmark::internal::Benchmark* b) {
  geo::bench::Sizes(b, {100000});
})->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
