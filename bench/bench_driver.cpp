// Opening a generated data set of 10^5 and 10^6 samples and drawing an X-Y diagram of
// it, as a user does: once as a whole run of the geodraw-script process (start-up, the
// script, the Qt image), and once inside this process over the same shell, so that the
// cost of the process and of the real drawing shows as the difference.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "bench_sizes.h"
#include "render/recording_canvas.h"
#include "shell/script.h"
#include "shell/shell.h"
#include "support/generator.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kScript =
    "menu \"Single File\"\nclose\nmenu \"&X-Y draw\"\nclick ListBoxX 1\nclick ListBoxY 2\nclick btnDraw\n";

// A program folder holding the generated data set as _xy.txt and the shipped
// resources, made once per size.
const std::string& ProgramFolder(long samples) {
  static std::map<long, std::string> folders;
  auto it = folders.find(samples);
  if (it != folders.end()) return it->second;
  const std::string folder = geo::bench::MakeTempFolder("driver") + "/";
  geo::bench::DataSetOptions options;
  options.samples = samples;
  options.elements = 12;
  geo::bench::WriteDataSet(folder + "_xy.txt", options);
  const fs::path resources = fs::path(__FILE__).parent_path().parent_path() / "resources";
  for (const char* name : {"_spiders.txt", "_korvel.ps", "_korvelgrey.ps"})
    fs::copy_file(resources / name, fs::path(folder) / name, fs::copy_options::overwrite_existing);
  std::ofstream(folder + "open.gds") << kScript;
  return folders.emplace(samples, folder).first->second;
}

// geodraw-script beside the benchmarks' build folder: build/bench/.. /bin.
fs::path DriverPath() {
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  return self.parent_path().parent_path() / "bin" / "geodraw-script";
}

void BM_DriverProcessOpensAndDraws(benchmark::State& state) {
  const fs::path driver = DriverPath();
  if (!fs::exists(driver)) {
    state.SkipWithError("geodraw-script is not built");
    return;
  }
  const std::string& folder = ProgramFolder(state.range(0));
  const std::string command = "QT_QPA_PLATFORM=offscreen '" + driver.string() + "' --folder '" + folder + "' '" +
                              folder + "open.gds' > /dev/null 2>&1";
  for (auto _ : state) {
    if (std::system(command.c_str()) != 0) {
      state.SkipWithError("geodraw-script failed");
      return;
    }
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DriverProcessOpensAndDraws)
    ->Apply([](benchmark::internal::Benchmark* b) { geo::bench::Sizes(b, {100000, 1000000}); })
    ->Unit(benchmark::kMillisecond);

class RecordingHost final : public geo::ScriptHost {
 public:
  geo::Canvas& DiagramCanvas(int, int) override { return diagram_ = geo::RecordingCanvas(); }
  geo::Canvas& LegendCanvas() override { return legend_ = geo::RecordingCanvas(); }
  std::string ClipboardText() override { return {}; }
  void SetClipboard(const std::string&) override {}
  bool SaveDiagramImage(const std::string&) override { return false; }
  bool SaveLegendImage(const std::string&) override { return false; }

 private:
  geo::RecordingCanvas diagram_;
  geo::RecordingCanvas legend_;
};

void BM_ShellOpensAndDraws(benchmark::State& state) {
  const std::string& folder = ProgramFolder(state.range(0));
  for (auto _ : state) {
    RecordingHost host;
    geo::Shell shell(folder, host);
    shell.Start();
    std::ostringstream out, err;
    if (geo::RunScript(shell, host, kScript, out, err) != geo::kScriptOk) {
      state.SkipWithError("the script failed");
      return;
    }
    benchmark::DoNotOptimize(shell.Model());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ShellOpensAndDraws)
    ->Apply([](benchmark::internal::Benchmark* b) { geo::bench::Sizes(b, {100000, 1000000}); })
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
