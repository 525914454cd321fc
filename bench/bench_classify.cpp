// Naming every sample of a large data set by a classification template (field, runner-up
// field and margin, sub-divisions), next to loading the same samples from their text,
// and writing the result file CLASS_<code>.TXT.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>
#include <string>

#include "bench_sizes.h"
#include "base/io.h"
#include "classify/class_writers.h"
#include "classify/classify_data_set.h"
#include "classify/template_reader.h"
#include "base/forme.h"
#include "data/loading.h"
#include "support/generator.h"
#include "support/loaded_set.h"

namespace {

// One data set held at a time: the text and the list built from it.
struct DataSet {
  long samples = -1;
  std::string text;
  geo::Forme forme;
  geo::SampleList list;
};

DataSet& Data(long samples) {
  static DataSet data;
  if (data.samples != samples) {
    data.list.Clear();
    geo::bench::DataSetOptions o;
    o.samples = samples;
    o.elements = 44;  // majors, volatiles and traces, as bench_points
    data.text = geo::bench::MakeDataSetText(o);
    geo::bench::LoadDataText(data.text, data.forme, data.list);
    data.samples = samples;
  }
  return data;
}

const geo::ClassTemplate& Shipped(const std::string& file) {
  static std::map<std::string, geo::ClassTemplate> templates;
  auto it = templates.find(file);
  if (it == templates.end()) {
    const std::filesystem::path path =
        std::filesystem::path(__FILE__).parent_path().parent_path() / "resources" / "classification" / file;
    std::ifstream in(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    geo::TemplateReadResult r = geo::ReadClassTemplate(text, file);
    if (!r.ok) throw std::runtime_error(r.message);
    it = templates.emplace(file, std::move(r.tpl)).first;
  }
  return it->second;
}

void Rates(benchmark::State& state) {
  state.counters["samples/s"] =
      benchmark::Counter(static_cast<double>(state.range(0)), benchmark::Counter::kIsIterationInvariantRate);
  // Shown with SI prefixes: 45n is 45 ns a sample.
  state.counters["s/sample"] = benchmark::Counter(
      static_cast<double>(state.range(0)), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_LoadSampleListFromText(benchmark::State& state) {
  const DataSet& d = Data(state.range(0));
  for (auto _ : state) {
    geo::Forme forme;
    geo::SampleList list;
    geo::bench::LoadDataText(d.text, forme, list);
    benchmark::DoNotOptimize(list.head);
    state.PauseTiming();
    list.Clear();  // freeing the list is not part of loading it
    state.ResumeTiming();
  }
  Rates(state);
}

// Every sample through the template: values read by column, recalculation to 100 %,
// the field, the runner-up and margin, and the rules. Each result is taken as it comes,
// as a caller writing the result file takes it.
void Classify(benchmark::State& state, const char* file, bool norm) {
  const DataSet& d = Data(state.range(0));
  const geo::ClassTemplate& tpl = Shipped(file);
  geo::NormativeMinerals minerals;
  minerals.available = true;
  minerals[geo::NormMineral::q] = 5;
  minerals[geo::NormMineral::orthoclase] = 20;
  minerals[geo::NormMineral::albite] = 30;
  minerals[geo::NormMineral::anorthite] = 20;
  minerals[geo::NormMineral::olivine] = 8;
  const geo::NormFunction f = [&](const geo::SampleNode&) { return minerals; };
  long classified = 0;
  for (auto _ : state) {
    classified = 0;
    geo::ClassifyEach(tpl, geo::InputMode::single, d.forme, d.forme, d.list, norm ? f : geo::NormFunction(),
                      [&](const geo::SampleNode&, const geo::ClassResult& r) { classified += r.field >= 0; });
    benchmark::DoNotOptimize(classified);
  }
  state.counters["classified"] = static_cast<double>(classified) / static_cast<double>(state.range(0));
  Rates(state);
}

// The same, every result kept in a vector (64 bytes a sample), as ClassifySampleList
// gives them.
void BM_ClassifyTasToVector(benchmark::State& state) {
  const DataSet& d = Data(state.range(0));
  const geo::ClassTemplate& tpl = Shipped("01_tas.txt");
  for (auto _ : state) {
    const std::vector<geo::ClassResult> results =
        geo::ClassifySampleList(tpl, geo::InputMode::single, d.forme, d.forme, d.list);
    benchmark::DoNotOptimize(results.data());
  }
  Rates(state);
}

void BM_ClassifyTas(benchmark::State& state) { Classify(state, "01_tas.txt", false); }
void BM_ClassifyTasWithNorm(benchmark::State& state) { Classify(state, "01_tas.txt", true); }
void BM_ClassifyAfm(benchmark::State& state) { Classify(state, "04_afm.txt", false); }
void BM_ClassifyPearce1996(benchmark::State& state) { Classify(state, "08_pearce1996.txt", false); }

// The result file of TAS written to disk.
void BM_WriteTasResults(benchmark::State& state) {
  const DataSet& d = Data(state.range(0));
  const geo::ClassTemplate& tpl = Shipped("01_tas.txt");
  const std::vector<geo::ClassResult> results =
      geo::ClassifySampleList(tpl, geo::InputMode::single, d.forme, d.forme, d.list);
  static const std::string folder = geo::bench::MakeTempFolder("classify");
  for (auto _ : state) {
    std::ofstream out(folder + "/CLASS_TAS.TXT", std::ios::binary);
    geo::WriteClassResults(out, tpl, d.forme, d.list, results);
    out.close();
    if (!out) state.SkipWithError("cannot write the result file");
  }
  Rates(state);
}

void Sizes(benchmark::internal::Benchmark* b) {
  geo::bench::Sizes(b, {100000, 1000000});
  b->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_LoadSampleListFromText)->Apply(Sizes);
BENCHMARK(BM_ClassifyTas)->Apply(Sizes);
BENCHMARK(BM_ClassifyTasWithNorm)->Apply(Sizes);
BENCHMARK(BM_ClassifyTasToVector)->Apply(Sizes);
BENCHMARK(BM_ClassifyAfm)->Apply(Sizes);
BENCHMARK(BM_ClassifyPearce1996)->Apply(Sizes);
BENCHMARK(BM_WriteTasResults)->Apply(Sizes);

}  // namespace

BENCHMARK_MAIN();
