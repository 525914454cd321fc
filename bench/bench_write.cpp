// Streaming rows to a file: the plain CR LF writer every result file uses today, and the
// writer that replaces a file only once the whole of it is on the disk (base/atomic_file).
// Rows like those of a conversion result: a name, two FIELDS and 40 values, each cell
// followed by a TAB.
#include <benchmark/benchmark.h>

#include <string>

#include "base/atomic_file.h"
#include "base/io.h"
#include "bench_sizes.h"
#include "support/generator.h"

namespace {

std::string Row(long i) {
  std::string row = "S" + std::to_string(i) + "\tBASALT\tNORTH\t";
  for (int k = 0; k < 40; ++k) row += std::to_string((i * 7 + k * 13) % 1000) + ".25\t";
  return row;
}

const std::string& Folder() {
  static const std::string folder = geo::bench::MakeTempFolder("write");
  return folder;
}

void BM_TextWriter(benchmark::State& state) {
  const std::string path = Folder() + "/plain.txt";
  const std::string row = Row(12345);
  for (auto _ : state) {
    geo::TextWriter out;
    out.Create(path);
    for (long i = 0; i < state.range(0); ++i) out.WriteLine(row);
    out.Close();
  }
  state.SetBytesProcessed(state.iterations() * state.range(0) * static_cast<long>(row.size() + 2));
}

void BM_AtomicFileWriter(benchmark::State& state) {
  const std::string path = Folder() + "/atomic.txt";
  const std::string row = Row(12345);
  for (auto _ : state) {
    geo::AtomicFileWriter out(path);
    for (long i = 0; i < state.range(0); ++i) out.WriteLine(row);
    out.Commit();
  }
  state.SetBytesProcessed(state.iterations() * state.range(0) * static_cast<long>(row.size() + 2));
}

void Sizes(benchmark::internal::Benchmark* b) {
  b->Unit(benchmark::kMillisecond);
  geo::bench::Sizes(b, {100000, 1000000});
}

}  // namespace

BENCHMARK(BM_TextWriter)->Apply(Sizes);
BENCHMARK(BM_AtomicFileWriter)->Apply(Sizes);

BENCHMARK_MAIN();
