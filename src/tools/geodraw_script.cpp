// geodraw-script: runs a script of user actions against the program's shell without
// windows; the diagrams are drawn on real images, which the script can save as PNG. It
// replays a session on new data, or draws the same diagrams for many files in a batch.
// --help prints the options, the program folder, the command language and the exit codes
// (ProgramHelp, which the manual page geodraw-script(1) is made from).
#include <QFile>
#include <QGuiApplication>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>

#include "app/figure_writer.h"
#include "app/qt_canvas.h"
#include "shell/program_folder.h"
#include "shell/program_help.h"
#include "shell/script.h"
#include "shell/shell.h"

namespace {

class QtScriptHost final : public geo::ScriptHost {
 public:
  QtScriptHost() : diagram_(400, 400), legend_(100, 360) {}

  geo::Canvas& DiagramCanvas(int width, int height) override {
    if (diagram_.width() != width || diagram_.height() != height) diagram_.Resize(width, height);
    return diagram_;
  }
  geo::Canvas& LegendCanvas() override { return legend_; }
  std::string ClipboardText() override { return clipboard_; }
  void SetClipboard(const std::string& text) override { clipboard_ = text; }
  std::optional<std::string> SaveDiagramImage(const std::string& path) override {
    return geo::WritePngFile(diagram_.image(), path);
  }
  std::optional<std::string> SaveLegendImage(const std::string& path) override {
    return geo::WritePngFile(legend_.image(), path);
  }
  std::optional<std::string> WriteFigure(const geo::FigureRequest& request, const geo::FigureContent& content,
                                         geo::AtomicFileWriter& out) override {
    return geo::WriteFigureFile(request, content, out);
  }
  geo::Canvas* FigureMetrics() override { return &geo::FigureMetricsCanvas(); }

 private:
  geo::QtCanvas diagram_;
  geo::QtCanvas legend_;
  std::string clipboard_;
};

int Usage(const std::string& problem) {
  std::cerr << problem << '\n'
            << geo::ProgramUsage(geo::HelpProgram::script) << "geodraw-script --help describes the command language.\n";
  return geo::kScriptCannotRun;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  std::string folder;
  std::string scriptPath;
  bool progress = false;
  bool replace = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::cout << geo::ProgramHelp(geo::HelpProgram::script);
      return geo::kScriptOk;
    }
    if (arg == "--version") {
      std::cout << geo::ProgramVersionLine(geo::HelpProgram::script);
      return geo::kScriptOk;
    }
    if (arg == "--progress") {
      progress = true;
    } else if (arg == "--replace") {
      replace = true;
    } else if (arg == "--folder") {
      if (++i >= argc) return Usage("--folder needs a folder");
      folder = argv[i];
    } else if (arg.size() > 1 && arg[0] == '-') {
      return Usage("unknown option " + arg);
    } else if (scriptPath.empty()) {
      scriptPath = arg;
    } else {
      return Usage("one script only: " + scriptPath + " and " + arg);
    }
  }
  if (scriptPath.empty()) return Usage("no script given");

  std::string script;
  if (scriptPath == "-") {
    script.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
  } else {
    std::FILE* f = std::fopen(scriptPath.c_str(), "rb");
    if (!f) {
      std::cerr << "cannot read " << scriptPath << "\n";
      return geo::kScriptCannotRun;
    }
    char buffer[65536];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, f)) > 0) script.append(buffer, got);
    std::fclose(f);
  }

  QGuiApplication app(argc, argv);
  // An installed driver works in the user's own program folder, brought up to date from
  // the shipped files; what that says goes to standard error, so that the standard
  // output of a batch stays as it was.
  const geo::PreparedFolder prepared = geo::PrepareProgramFolder(geo::FolderSettingOfProcess(
      QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString(),
      folder.empty() ? std::nullopt : std::optional<std::string>(folder)));
  for (const std::string& message : prepared.messages) std::cerr << "geodraw-script: " << message << '\n';
  if (!prepared.error.empty()) {
    std::cerr << "geodraw-script: " << prepared.error << '\n';
    return geo::kScriptCannotRun;
  }

  QtScriptHost host;
  if (progress) host.PrintProgressTo(&std::cerr);
  host.AllowReplacing(replace);
  geo::Shell shell(prepared.folder, host);
  shell.Start();
  const int code = geo::RunScript(shell, host, script, std::cout, std::cerr);
  std::cout.flush();
  return code;
}
