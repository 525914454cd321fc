// One number through each format, the fast formats against the digit-by-digit reference
// they replaced (tests/support/reference_formats.h): as a std::string, and written into
// the caller's buffer; the same for the cation cell of the structural formulas. The time
// of one iteration is the time of one number.
//
// Two kinds of values: /0 the floats of a data file (read from texts of 2 or 4 decimals,
// 0.01 to 3000, as the generator writes them), /1 doubles computed from them (a float
// times a conversion factor, as a norm or a conversion gives).
#include <benchmark/benchmark.h>

#include <charconv>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "base/number_format.h"
#include "bench_sizes.h"
#include "minerals/lib_stc.h"
#include "support/reference_formats.h"

namespace {

constexpr std::size_t kValueCount = 4096;  // a power of two, indexed by masking

struct ValueSets {
  std::vector<double> data, computed;
};

const std::vector<double>& Values(long kind) {
  static const ValueSets sets = [] {
    std::mt19937_64 random(3);
    std::uniform_real_distribution<double> logarithm(std::log(0.01), std::log(3000.0));
    ValueSets s;
    for (std::size_t i = 0; i < kValueCount; ++i) {
      const double v = std::exp(logarithm(random));
      char text[32];
      const auto end = std::to_chars(text, text + sizeof text, v, std::chars_format::fixed, v < 1 ? 4 : 2).ptr;
      float f = 0;
      std::from_chars(text, end, f);
      s.data.push_back(static_cast<double>(f));
      s.computed.push_back(static_cast<double>(f) * (71.844 / 55.845));  // Fe as FeO
    }
    return s;
  }();
  return kind == 0 ? sets.data : sets.computed;
}

void RunString(benchmark::State& state, std::string (*format)(double)) {
  const std::vector<double>& v = Values(state.range(0));
  std::size_t i = 0;
  for (auto _ : state) {
    std::string t = format(v[i++ & (kValueCount - 1)]);
    benchmark::DoNotOptimize(t.data());
  }
}

void RunWrite(benchmark::State& state, char* (*write)(char*, double)) {
  const std::vector<double>& v = Values(state.range(0));
  std::size_t i = 0;
  char text[geo::kNumberTextCapacity];
  for (auto _ : state) {
    char* end = write(text, v[i++ & (kValueCount - 1)]);
    benchmark::DoNotOptimize(end);
    benchmark::ClobberMemory();
  }
}

void BM_ReferenceGeneral3(benchmark::State& s) { RunString(s, geo::reference::ReferenceGeneral3); }
void BM_FormatGeneral3(benchmark::State& s) { RunString(s, geo::FormatGeneral3); }
void BM_WriteGeneral3(benchmark::State& s) { RunWrite(s, geo::WriteGeneral3); }
void BM_ReferenceGeneral5(benchmark::State& s) { RunString(s, geo::reference::ReferenceGeneral5); }
void BM_FormatGeneral5(benchmark::State& s) { RunString(s, geo::FormatGeneral5); }
void BM_WriteGeneral5(benchmark::State& s) { RunWrite(s, geo::WriteGeneral5); }
void BM_ReferenceFixed(benchmark::State& s) { RunString(s, geo::reference::ReferenceFixed); }
void BM_FormatFixed(benchmark::State& s) { RunString(s, geo::FormatFixed); }
void BM_WriteFixed(benchmark::State& s) { RunWrite(s, geo::WriteFixed); }

// The cation cell takes the stored float.
void BM_ReferenceCationCell(benchmark::State& state) {
  const std::vector<double>& v = Values(state.range(0));
  std::size_t i = 0;
  for (auto _ : state) {
    std::string t = geo::reference::ReferenceCationCell(static_cast<float>(v[i++ & (kValueCount - 1)]));
    benchmark::DoNotOptimize(t.data());
  }
}

void BM_WriteCationCell(benchmark::State& state) {
  const std::vector<double>& v = Values(state.range(0));
  std::size_t i = 0;
  char text[geo::kCationCellCapacity];
  for (auto _ : state) {
    char* end = geo::WriteCationCell(text, static_cast<float>(v[i++ & (kValueCount - 1)]));
    benchmark::DoNotOptimize(end);
    benchmark::ClobberMemory();
  }
}

// The library's shortest conversion of the same values, for comparison.
void BM_ToCharsShortest(benchmark::State& state) {
  const std::vector<double>& v = Values(state.range(0));
  std::size_t i = 0;
  char text[32];
  for (auto _ : state) {
    char* end = std::to_chars(text, text + sizeof text, v[i++ & (kValueCount - 1)]).ptr;
    benchmark::DoNotOptimize(end);
    benchmark::ClobberMemory();
  }
}

void Kinds(benchmark::internal::Benchmark* b) {
  if (geo::bench::Smoke()) {
    b->Arg(0)->Iterations(1);
    return;
  }
  b->Arg(0)->Arg(1);
}

BENCHMARK(BM_ReferenceGeneral3)->Apply(Kinds);
BENCHMARK(BM_FormatGeneral3)->Apply(Kinds);
BENCHMARK(BM_WriteGeneral3)->Apply(Kinds);
BENCHMARK(BM_ReferenceGeneral5)->Apply(Kinds);
BENCHMARK(BM_FormatGeneral5)->Apply(Kinds);
BENCHMARK(BM_WriteGeneral5)->Apply(Kinds);
BENCHMARK(BM_ReferenceFixed)->Apply(Kinds);
BENCHMARK(BM_FormatFixed)->Apply(Kinds);
BENCHMARK(BM_WriteFixed)->Apply(Kinds);
BENCHMARK(BM_ReferenceCationCell)->Apply(Kinds);
BENCHMARK(BM_WriteCationCell)->Apply(Kinds);
BENCHMARK(BM_ToCharsShortest)->Apply(Kinds);

}  // namespace

BENCHMARK_MAIN();
