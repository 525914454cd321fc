// geodraw-script [--folder DIR] SCRIPT
// Runs a script of user actions against the program's shell without windows; the
// diagrams are drawn on real images, which the script can save as PNG. DIR is the
// program folder (by default the folder of this executable); SCRIPT "-" reads standard
// input. Exit 0 when every line ran, 1 when an expect failed, 2 when a line could not
// run.
#include <QGuiApplication>
#include <QImage>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>

#include "app/qt_canvas.h"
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
  bool SaveDiagramImage(const std::string& path) override { return Save(diagram_, path); }
  bool SaveLegendImage(const std::string& path) override { return Save(legend_, path); }

 private:
  static bool Save(const geo::QtCanvas& canvas, const std::string& path) {
    return canvas.image().save(QString::fromLocal8Bit(path.c_str()), "PNG");
  }
  geo::QtCanvas diagram_;
  geo::QtCanvas legend_;
  std::string clipboard_;
};

int Usage() {
  std::cerr << "usage: geodraw-script [--folder DIR] SCRIPT\n";
  return geo::kScriptCannotRun;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  std::string folder;
  std::string scriptPath;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--folder") {
      if (++i >= argc) return Usage();
      folder = argv[i];
    } else if (scriptPath.empty()) {
      scriptPath = arg;
    } else {
      return Usage();
    }
  }
  if (scriptPath.empty()) return Usage();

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
  if (folder.empty()) folder = QCoreApplication::applicationDirPath().toStdString();

  QtScriptHost host;
  geo::Shell shell(folder, host);
  shell.Start();
  const int code = geo::RunScript(shell, host, script, std::cout, std::cerr);
  std::cout.flush();
  return code;
}
