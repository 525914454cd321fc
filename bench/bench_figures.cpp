// Figures for papers of 10^5 and 10^6 points: the whole run of geodraw-script (open a
// single file, draw every sample, write the figure in the publication style as SVG, PDF
// or PNG), with the most memory the process took (its peak resident size, from wait4),
// which must stay below 1 GB; and inside this process the layout of the figure and the
// SVG written to nowhere, so that the cost of each shows apart.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "bench_sizes.h"
#include "render/pub_figure.h"
#include "render/pub_svg.h"
#include "render/recording_canvas.h"
#include "support/generator.h"

namespace {

namespace fs = std::filesystem;

constexpr double kMemoryLimitMb = 1024;

// Open the single file, keep every sample, draw K2O against SiO2 coloured by TYPE.
std::string Script(const std::string& figure) {
  return "menu \"Single File\"\nclose\nmenu \"&X-Y draw\"\nmenu \"&OutputSelections\"\nclick cbPsAllSamples\n"
         "close\nclick ListBoxX 1\nclick ListBoxY 2\nmenu \"Automatic\"\nclick ListBoxField 2\n"
         "click btnDraw\nexport-diagram " + figure + "\n";
}

const std::string& ProgramFolder(long samples) {
  static std::map<long, std::string> folders;
  auto it = folders.find(samples);
  if (it != folders.end()) return it->second;
  const std::string folder = geo::bench::MakeTempFolder("figures") + "/";
  geo::bench::DataSetOptions options;
  options.samples = samples;
  options.elements = 12;
  geo::bench::WriteDataSet(folder + "_xy.txt", options);
  const fs::path resources = fs::path(__FILE__).parent_path().parent_path() / "resources";
  for (const char* name : {"_spiders.txt", "_korvel.ps", "_korvelgrey.ps"})
    fs::copy_file(resources / name, fs::path(folder) / name, fs::copy_options::overwrite_existing);
  for (const char* format : {"svg", "pdf", "png"})
    std::ofstream(folder + format + ".gds") << Script(std::string("figure.") + format);
  return folders.emplace(samples, folder).first->second;
}

fs::path DriverPath() {
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  return self.parent_path().parent_path() / "bin" / "geodraw-script";
}

// Runs the driver and returns its exit status and peak resident size in MB.
bool RunDriver(const std::string& folder, const std::string& script, double& peakMb) {
  const std::string driver = DriverPath().string();
  const pid_t pid = fork();
  if (pid < 0) return false;
  if (pid == 0) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // The figure's name is relative to the program folder, where the run works.
    if (chdir(folder.c_str()) != 0) _exit(127);
    if (!freopen("/dev/null", "w", stdout) || !freopen("/dev/null", "w", stderr)) _exit(127);
    execl(driver.c_str(), driver.c_str(), "--folder", folder.c_str(), (folder + script).c_str(),
          static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  struct rusage usage {};
  if (wait4(pid, &status, 0, &usage) != pid) return false;
  peakMb = static_cast<double>(usage.ru_maxrss) / 1024;  // kilobytes on Linux
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void RunFigure(benchmark::State& state, const char* format) {
  if (!fs::exists(DriverPath())) {
    state.SkipWithError("geodraw-script is not built");
    return;
  }
  const std::string& folder = ProgramFolder(state.range(0));
  double peak = 0;
  for (auto _ : state) {
    if (!RunDriver(folder, std::string(format) + ".gds", peak)) {
      state.SkipWithError("geodraw-script failed");
      return;
    }
  }
  state.counters["peak_MB"] = peak;
  std::error_code ec;
  state.counters["file_MB"] = static_cast<double>(fs::file_size(folder + "figure." + format, ec)) / 1e6;
  if (peak > kMemoryLimitMb) state.SkipWithError("the figure took more than 1 GB");
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_FigureSvg(benchmark::State& state) { RunFigure(state, "svg"); }
void BM_FigurePdf(benchmark::State& state) { RunFigure(state, "pdf"); }
void BM_FigurePng(benchmark::State& state) { RunFigure(state, "png"); }

void WholeRunSizes(benchmark::internal::Benchmark* b) { geo::bench::Sizes(b, {100000, 1000000}); }
BENCHMARK(BM_FigureSvg)->Apply(WholeRunSizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FigurePdf)->Apply(WholeRunSizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FigurePng)->Apply(WholeRunSizes)->Unit(benchmark::kMillisecond);

// A figure of n points in eight groups, as the shell would make it.
geo::PubFigure Points(long n) {
  geo::PubFigure f;
  geo::PubPanel p;
  p.kind = geo::PanelKind::xy;
  p.x = {"SiO2 (wt %)", false, 40, 80};
  p.y = {"K2O (wt %)", false, 0, 8};
  std::uint32_t seed = 7;
  const auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
  };
  p.points.reserve(static_cast<std::size_t>(n));
  for (long i = 0; i < n; ++i)
    p.points.push_back({40 + 40 * next(), 8 * next(), static_cast<std::uint32_t>(i % 8), 0,
                        static_cast<std::uint32_t>(i + 1)});
  f.panels.push_back(std::move(p));
  geo::PubLegendSection section;
  for (std::size_t g = 0; g < 8; ++g) {
    f.marks.push_back(geo::GroupMark(g));
    section.entries.push_back({"group " + std::to_string(g + 1), geo::GroupMark(g)});
  }
  f.legend = {section};
  return f;
}

void BM_LayoutFigure(benchmark::State& state) {
  const geo::PubFigure figure = Points(state.range(0));
  geo::RecordingCanvas metrics;
  for (auto _ : state) benchmark::DoNotOptimize(geo::LayoutFigure(figure, metrics));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LayoutFigure)->Apply(WholeRunSizes)->Unit(benchmark::kMillisecond);

void BM_WriteSvg(benchmark::State& state) {
  geo::RecordingCanvas metrics;
  const geo::PubScene scene = geo::LayoutFigure(Points(state.range(0)), metrics);
  std::size_t bytes = 0;
  for (auto _ : state) {
    bytes = 0;
    geo::SvgDocument document;
    document.width = scene.width;
    document.height = scene.height;
    geo::SvgCanvas svg(document, [&bytes](std::string_view piece) { bytes += piece.size(); },
                       [](std::string_view text) { return std::string(text); }, metrics);
    geo::PaintScene(scene, svg, 1);
    svg.Finish();
  }
  state.counters["svg_MB"] = static_cast<double>(bytes) / 1e6;
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_WriteSvg)->Apply(WholeRunSizes)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
