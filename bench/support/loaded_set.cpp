/*
 * Opens a file or a text in a LineReader and fills the caller's Forme and SampleList through one
 * shared Load.
 */
#include "support/loaded_set.h"

#include "data/reader.h"

namespace geo::bench {

namespace {

// The header is read first, since LoadSampleList takes the forme; flags and lists are dropped on
// return.
void Load(LineReader& reader, Forme& forme, SampleList& list) {
  ReadHeader(reader, forme, false);
  PresentFlags flags{};
  FieldValueLists lists{};
  LoadSampleList(false, reader, forme, list, flags, lists, true);
}

}  // namespace

bool LoadDataFile(const std::string& path, Forme& forme, SampleList& list) {
  LineReader reader;
  if (!reader.Open(path)) return false;
  Load(reader, forme, list);
  return true;
}

void LoadDataText(const std::string& text, Forme& forme, SampleList& list) {
  LineReader reader;
  reader.OpenText(text);
  Load(reader, forme, list);
}

void TimeLoading(benchmark::State& state, const std::string& path) {
  SampleList list;
  for (auto _ : state) {
    Forme forme;
    if (!LoadDataFile(path, forme, list)) state.SkipWithError("cannot open the data file");
    if (list.count != static_cast<std::size_t>(state.range(0))) state.SkipWithError("rows lost");
    benchmark::DoNotOptimize(list.head);
    // The list outlives the pass, so it is emptied before the next load, with the clock stopped.
    state.PauseTiming();
    list.Clear();
    state.ResumeTiming();
  }
  SamplesPerSecond(state);
}

void SamplesPerSecond(benchmark::State& state) {
  // The rate multiplies by the iterations: 10000 samples loaded 5 times in 2 s give 25000
  // samples/s.
  state.counters["samples/s"] =
      benchmark::Counter(static_cast<double>(state.range(0)), benchmark::Counter::kIsIterationInvariantRate);
}

}  // namespace geo::bench
