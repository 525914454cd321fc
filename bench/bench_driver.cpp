// Whole runs of a user's session over generated data sets of 10^5 and 10^6 samples: as
// a run of the geodraw-script process (start-up, the script, the Qt image), and the
// opening and drawing also inside this process over the same shell, so that the cost of
// the process and of the real drawing shows as the difference. The scenarios: open a
// single file and draw an X-Y diagram; open separate X and Y files (the join by sample
// name, with its two report files); open a single file and convert it to oxides. Two
// more on a file of 40 element columns (majors with FeO and Fe2O3, volatiles and trace
// elements, as bench_load and bench_norms): the conversion to oxides and the CIPW norm,
// each writing a result file of one line a sample.
//
// GEODRAW_SCRIPT_DRIVER names another geodraw-script to run in place of the one beside
// this build, so that two builds can be timed on the same generated files.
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
constexpr const char* kCipwScript = "menu \"Single File\"\nclose\nmenu \"CIPW Norm\"\nclick BitBtnOK\nclose\n";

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

// A program folder whose _xy.txt holds 40 element columns, with the conversion and CIPW
// scripts, made once per size.
const std::string& WideProgramFolder(long samples) {
  static std::map<long, std::string> folders;
  auto it = folders.find(samples);
  if (it != folders.end()) return it->second;
  const std::string folder = geo::bench::MakeTempFolder("driver-wide") + "/";
  geo::bench::DataSetOptions options;
  options.samples = samples;
  options.elements = 40;
  geo::bench::WriteDataSet(folder + "_xy.txt", options);
  const fs::path resources = fs::path(__FILE__).parent_path().parent_path() / "resources";
  for (const char* name : {"_spiders.txt", "_korvel.ps", "_korvelgrey.ps"})
    fs::copy_file(resources / name, fs::path(folder) / name, fs::copy_options::overwrite_existing);
  std::ofstream(folder + "convert.gds") << kConvertScript;
  std::ofstream(folder + "cipw.gds") << kCipwScript;
  return folders.emplace(samples, folder).first->second;
}

// geodraw-script beside the benchmarks' build folder: build/bench/.. /bin, unless
// GEODRAW_SCRIPT_DRIVER names another.
fs::path DriverPath() {
  if (const char* other = std::getenv("GEODRAW_SCRIPT_DRIVER"); other && *other) return other;
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  return self.parent_path().parent_path() / "bin" / "geodraw-script";
}

// Runs geodraw-script on the scenario's script in the program folder of the size.
void RunDriverProcess(benchmark::State& state, const char* script, bool wide = false) {
  const fs::path driver = DriverPath();
  if (!fs::exists(driver)) {
    state.SkipWithError("geodraw-script is not built");
    return;
  }
  const std::string& folder = wide ? WideProgramFolder(state.range(0)) : ProgramFolder(state.range(0));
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
void BM_DriverProcessConverts40ColumnsToOxides(benchmark::State& state) {
  RunDriverProcess(state, "convert.gds", true);
}
void BM_DriverProcessCipwNorm(benchmark::State& state) { RunDriverProcess(state, "cipw.gds", true); }

void WholeRunSizes(benchmark::internal::Benchmark* b) { geo::bench::Sizes(b, {100000, 1000000}); }
BENCHMARK(BM_DriverProcessOpensAndDraws)->Apply(WholeRunSizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DriverProcessJoinsXAndY)->Apply(WholeRunSizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DriverProcessConvertsToOxides)->Apply(WholeRunSizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DriverProcessConverts40ColumnsToOxides)->Apply(WholeRunSizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DriverProcessCipwNorm)->Apply(WholeRunSizes)->Unit(benchmark::kMillisecond);

class RecordingHost final : public geo::ScriptHost {
 public:
  geo::Canvas& DiagramCanvas(int, int) override { return diagram_ = geo::RecordingCanvas(); }
  geo::Canvas& LegendCanvas() override { return legend_ = geo::RecordingCanvas(); }
  std::string ClipboardText() override { return {}; }
  void SetClipboard(const std::string&) override {}
  std::optional<std::string> SaveDiagramImage(const std::string&) override { return "no images here"; }
  std::optional<std::string> SaveLegendImage(const std::string&) override { return "no images here"; }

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
