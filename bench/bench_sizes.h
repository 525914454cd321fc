#pragma once
// Sample counts of the benchmarks. Under GEODRAW_BENCH_SMOKE (set by scripts/test) only
// the smallest size runs, once, to prove that every benchmark still works.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <initializer_list>

namespace geo::bench {

inline bool Smoke() { return std::getenv("GEODRAW_BENCH_SMOKE") != nullptr; }

// Registers the sizes on b: the smallest alone in smoke mode, all of them otherwise.
inline void Sizes(benchmark::internal::Benchmark* b, std::initializer_list<long> sizes) {
  if (Smoke()) {
    b->Arg(*sizes.begin())->Iterations(1);
    return;
  }
  for (long n : sizes) b->Arg(n);
}

}  // namespace geo::bench
