// Finding the sample under the pointer: building the grid of drawn points, as DRAW does
// once, and the look-up that every move of the pointer over the diagram window makes.
// The points lie on a diagram window of 400 x 400 pixels, as many as a large data set
// puts there, crowded along a trend as real analyses are.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "bench_sizes.h"
#include "render/point_index.h"

namespace {

constexpr int kSide = 400;

// Points along a diagonal band with a spread around it; a fixed seed keeps the set the
// same from run to run.
std::vector<geo::IndexedPixel> Points(long count) {
  std::mt19937 random(17);
  std::uniform_real_distribution<double> along(0, kSide);
  std::normal_distribution<double> across(0, 25);
  std::vector<geo::IndexedPixel> points;
  points.reserve(static_cast<std::size_t>(count));
  for (long i = 0; i < count; ++i) {
    const double t = along(random);
    const double d = across(random);
    points.push_back({static_cast<std::int32_t>(t + d), static_cast<std::int32_t>(kSide - t + d)});
  }
  return points;
}

void BM_BuildPointIndex(benchmark::State& state) {
  const std::vector<geo::IndexedPixel> points = Points(state.range(0));
  for (auto _ : state) {
    geo::PointIndex index(points, kSide, kSide);
    benchmark::DoNotOptimize(index.size());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BuildPointIndex)->Apply([](auto* b) { geo::bench::Sizes(b, {100000, 1000000}); })
    ->Unit(benchmark::kMillisecond);

// The pointer sweeps the window row by row, over crowded and empty cells alike.
void BM_IdentifyUnderPointer(benchmark::State& state) {
  const std::vector<geo::IndexedPixel> points = Points(state.range(0));
  const geo::PointIndex index(points, kSide, kSide);
  int x = 0, y = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(index.Nearest(x, y, 6));
    x += 7;
    if (x >= kSide) {
      x -= kSide;
      y = (y + 3) % kSide;
    }
  }
}
BENCHMARK(BM_IdentifyUnderPointer)->Apply([](auto* b) { geo::bench::Sizes(b, {100000, 1000000}); });

}  // namespace

BENCHMARK_MAIN();
