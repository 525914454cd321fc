// Whole runs of a user's session over generated data sets of 10^5 and 10^6 samples: as
// a run of the geodraw-script process (start-up, the script, the Qt image), and the
// opening and drawing also inside this process over the same shell, so that the cost of
// the process and of the real drawing shows as the difference. The scenarios: open a
// single file and draw an X-Y diagram; open separate X and Y files (the join by sample
// name, with its two report files); open a single file and convert it to oxides.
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

constexpr const char* kDrawScript =
    "menu \"Single File\"\nclose\nmenu \"&X-Y draw\"\nclick ListBoxX 1\nclick ListBoxY 2\nclick btnDraw\n";
constexpr const char* kJoinScript = "menu \"Separate X Y Files\"\nclose\n";
constexpr const char* kConvertScript = "menu \"Single File\"\nclose\nmenu \"METAL.to.OXYDE\"\n";

// A program folder holding the generated data sets (_xy.txt, and _x.txt with _y.txt, the
// Y rows shuffled and sharing SiO2 and MgO with X), the shipped resources and the three
// scripts, made once per size.
const std::string& ProgramFolder(long samples) {
  static std::map<long, std::string> folders;
  auto it = folders.find(samples);
  if (it != folders.end()) return it->second;
  const std::string folder = geo::bench::MakeTempFolder("driver") + "/";
  geo::bench::DataSetOptions options;
  options.samples = samples;
  options.elements = 12;
  geo::bench::WriteDataSet(folder + "_xy.txt", options);
  geo::bench::DataSetOptions x;
  x.samples = samples;
  x.columns = {"SiO2", "TiO2", "Al2O3", "Fe2O3", "FeO", "MnO", "MgO", "CaO", "Na2O", "K2O"};
  geo::bench::WriteDataSet(folder + "_x.txt", x);
  geo::bench::DataSetOptions y;
  y.samples = samples;
  y.seed = 2;
  y.shuffled = true;
  y.columns = {"Ba", "Sr", "Rb", "Zr", "Nb", "Y", "La", "Ce", "SiO2", "MgO"};
  geo::bench::WriteDataSet(folder + "_y.txt", y);
  const fs::path resources = fs::path(__FILE__).parent_path().parent_path() / "resources";
  for (const char* name : {"_spiders.txt", "_korvel.ps", "_korvelgrey.ps"})
    fs::copy_file(resources / name, fs::path(folder) / name, fs::copy_options::overwrite_existing);
  std::ofstream(folder + "draw.gds") << kDrawScript;
  std::ofstream(folder + "join.gds") << kJoinScript;
  std::ofstream(folder + "convert.gds") << kConvertScript;
  return folders.emplace(samples, folder).first->second;
}

// geodraw-script beside the benchmarks' build folder: build/bench/.. /bin.
fs::path DriverPath() {
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  return self.parent_path().parent_path() / "bin" / "geodraw-script";
}

// Runs geodraw-script on the scenario's script in the program folder of the size.
void RunDriverProcess(benchmark::State& state, const char* script) {
  const fs::path driver = DriverPath();
  if (!fs::exists(driver)) {
    state.SkipWithError("geodraw-script is not built");
    return;
  }
  const std::string& folder = ProgramFolder(state.range(0));
  const std::string command = "QT_QPA_PLATFORM=offscreen '" + driver.string() + "' --folder '" + folder + "' '" +
                              folder + script + "' > /dev/null 2>&1";
  for (auto _ : state) {
    if (std::system(command.c_str()) != 0) {
      state.SkipWithError("geodraw-script failed");
      return;
    }
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_DriverProcessOpensAndDraws(benchmark::State& state) { RunDriverProcess(state, "draw.gds"); }
void BM_DriverProcessJoinsXAndY(benchmark::State& state) { RunDriverProcess(state, "join.gds"); }
void BM_DriverProcessConvertsToOxides(benchmark::State& state) { RunDriverProcess(state, "convert.gds"); }

void WholeRunSizes(benchmark::internal::Benchmark* b) { geo::bench::Sizes(b, {100000, 1000000}); }
BENCHMARK(BM_DriverProcessOpensAndDraws)->Apply(WholeRunSizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DriverProcessJoinsXAndY)->Apply(WholeRunSizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DriverProcessConvertsToOxides)->Apply(WholeRunSizes)->Unit(benchmark::kMillisecond);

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
    if (geo::RunScript(shell, host, kDrawScript, out, err) != geo::kScriptOk) {
      state.SkipWithError("the script failed");
      return;
    }
    benchmark::DoNotOptimize(shell.Model());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ShellOpensAndDraws)->Apply(WholeRunSizes)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
