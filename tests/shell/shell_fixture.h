#pragma once
// A shell in its own temporary program folder, with recording canvases in place of the
// windows' images, for the tests of the shell and of the script runner.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "base/atomic_file.h"
#include "render/recording_canvas.h"
#include "shell/script.h"
#include "shell/session.h"
#include "shell/shell.h"

namespace geo::test {

namespace fs = std::filesystem;

// A program folder of its own, removed at the end of the test.
class TempProgramFolder {
 public:
  TempProgramFolder() {
    std::string pattern = (fs::temp_directory_path() / "geodraw-shell-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
    path_ = pattern;
  }
  ~TempProgramFolder() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  TempProgramFolder(const TempProgramFolder&) = delete;
  TempProgramFolder& operator=(const TempProgramFolder&) = delete;

  const fs::path& path() const { return path_; }
  std::string folder() const { return path_.string() + "/"; }

  // Copies resources/NAME beside the program.
  void AddResource(const std::string& name) const {
    fs::copy_file(fs::path(GEODRAW_RESOURCE_DIR) / name, path_ / name, fs::copy_options::overwrite_existing);
  }
  // Copies tests/fixtures/FIXTURE as NAME.
  void AddFixture(const std::string& fixture, const std::string& name) const {
    fs::copy_file(fs::path(GEODRAW_FIXTURE_DIR) / fixture, path_ / name, fs::copy_options::overwrite_existing);
  }
  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(path_ / name, std::ios::binary) << bytes;
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(path_ / name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  bool Exists(const std::string& name) const { return fs::exists(path_ / name); }

 private:
  fs::path path_;
};

class RecordingHost final : public ScriptHost {
 public:
  Canvas& DiagramCanvas(int width, int height) override {
    diagram = RecordingCanvas();
    diagramWidth = width;
    diagramHeight = height;
    ++diagramRequests;
    return diagram;
  }
  Canvas& LegendCanvas() override {
    legend = RecordingCanvas();
    ++legendRequests;
    return legend;
  }
  std::string ClipboardText() override { return clipboard; }
  Progress& WorkProgress() override {
    progress.next = &ScriptHost::WorkProgress();
    return progress;
  }
  void SetClipboard(const std::string& text) override { clipboard = text; }
  // Recording canvases have no pixels: saving is refused.
  std::optional<std::string> SaveDiagramImage(const std::string&) override { return "no images here"; }
  std::optional<std::string> SaveLegendImage(const std::string&) override { return "no images here"; }
  // A figure is recorded: the request, its parts painted on recording canvases (as on
  // screen) or its scene (the publication style). It writes a stand-in file unless
  // figureError says why it fails.
  std::optional<std::string> WriteFigure(const FigureRequest& request, const FigureContent& content,
                                         AtomicFileWriter& out) override {
    figures.push_back(request);
    figureDiagram = RecordingCanvas();
    figureLegend = RecordingCanvas();
    figureHasLegend = static_cast<bool>(content.legend.paint);
    if (content.diagram.paint) content.diagram.paint(figureDiagram);
    if (content.legend.paint) content.legend.paint(figureLegend);
    figureDiagramSize = {content.diagram.width, content.diagram.height};
    figureScene = content.scene ? std::optional<PubScene>(*content.scene) : std::nullopt;
    if (figureError) return figureError;
    out.Write("figure");
    return std::nullopt;
  }

  RecordingCanvas diagram;
  RecordingCanvas legend;
  int diagramWidth = 0;
  int diagramHeight = 0;
  int diagramRequests = 0;
  int legendRequests = 0;
  std::string clipboard;
  // The progress reports of long work, in their order.
  // The progress reports of long work, in their order; they also go where the driver's
  // --progress would print them.
  struct Reports final : Progress {
    std::vector<std::pair<std::string, double>> seen;
    Progress* next = nullptr;
    void Report(std::string_view work, double fraction) override {
      seen.emplace_back(work, fraction);
      if (next) next->Report(work, fraction);
    }
  } progress;
  std::vector<FigureRequest> figures;
  RecordingCanvas figureDiagram;
  RecordingCanvas figureLegend;
  bool figureHasLegend = false;
  std::pair<int, int> figureDiagramSize;
  std::optional<PubScene> figureScene;
  std::optional<std::string> figureError;
};

// Every resource the program ships, copied into the folder.
inline void AddAllResources(const TempProgramFolder& dir) {
  for (const char* name : {"_colsym.sav", "_xy.sav", "_spiders.txt", "_korvel.ps", "_korvelgrey.ps"})
    dir.AddResource(name);
}

// A started shell over a fresh program folder.
struct ShellRun {
  TempProgramFolder dir;
  RecordingHost host;
  std::unique_ptr<Shell> shell;
  std::string out;
  std::string err;

  explicit ShellRun(bool resources = true) {
    if (resources) AddAllResources(dir);
  }
  // Starts the shell (once) and runs a script; returns its exit code.
  int Run(const std::string& script) {
    if (!shell) {
      shell = std::make_unique<Shell>(dir.folder(), host);
      shell->Start();
    }
    std::ostringstream o, e;
    const int code = RunScript(*shell, host, script, o, e);
    out += o.str();
    err += e.str();
    return code;
  }
  Session& S() { return shell->State(); }
  const Control& C(ControlId id) { return shell->Model()[id]; }
  const MenuItem& M(MenuId id) { return shell->Model()[id]; }
};

}  // namespace geo::test
