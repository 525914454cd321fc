// geodraw-script: runs a script of user actions against the program's shell without
// windows; the diagrams are drawn on real images, which the script can save as PNG. It
// replays a session on new data, or draws the same diagrams for many files in a batch.
// --help prints the command language (ScriptLanguageHelp) and the exit codes.
#include <QGuiApplication>
#include <QImage>
#include <QSaveFile>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>

#include "app/figure_writer.h"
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
  std::optional<std::string> WriteFigure(const geo::FigureRequest& request, const geo::FigureContent& content,
                                         geo::AtomicFileWriter& out) override {
    return geo::WriteFigureFile(request, content, out);
  }
  geo::Canvas* FigureMetrics() override { return &geo::FigureMetricsCanvas(); }

 private:
  // Through a temporary file that takes the name only when the image is whole, so that a
  // failed save leaves an image written before as it was.
  static bool Save(const geo::QtCanvas& canvas, const std::string& path) {
    QSaveFile file(QString::fromLocal8Bit(path.c_str()));
    if (!file.open(QIODevice::WriteOnly)) return false;
    if (!canvas.image().save(&file, "PNG")) {
      file.cancelWriting();
      return false;
    }
    return file.commit();
  }
  geo::QtCanvas diagram_;
  geo::QtCanvas legend_;
  std::string clipboard_;
};

constexpr const char* kUsage = "usage: geodraw-script [--folder DIR] [--progress] SCRIPT\n";

int Usage(const std::string& problem) {
  std::cerr << problem << '\n' << kUsage << "geodraw-script --help describes the command language.\n";
  return geo::kScriptCannotRun;
}

void PrintHelp() {
  std::cout << kUsage
            << "       geodraw-script --help | --version\n"
               "\n"
               "Runs SCRIPT (\"-\" for standard input) against the program without windows.\n"
               "\n"
               "  --folder DIR  the program folder: the data files, _spiders.txt, the PostScript\n"
               "                templates, and the DAT and PS folders that results go to\n"
               "                (by default the folder of geodraw-script itself)\n"
               "  --progress    print how far long work has got (opening, joining, conversions,\n"
               "                calculations, large saves) to standard error, as lines such as\n"
               "                \"progress: Opening _xy.txt 40%\"; without it nothing is printed\n"
               "  --help        this text\n"
               "  --version     the version of the program\n"
               "\n"
            << geo::ScriptLanguageHelp();
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  std::string folder;
  std::string scriptPath;
  bool progress = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      PrintHelp();
      return geo::kScriptOk;
    }
    if (arg == "--version") {
      std::cout << "geodraw-script " GEODRAW_VERSION "\n";
      return geo::kScriptOk;
    }
    if (arg == "--progress") {
      progress = true;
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
  if (folder.empty()) folder = QCoreApplication::applicationDirPath().toStdString();

  QtScriptHost host;
  if (progress) host.PrintProgressTo(&std::cerr);
  geo::Shell shell(folder, host);
  shell.Start();
  const int code = geo::RunScript(shell, host, script, std::cout, std::cerr);
  std::cout.flush();
  return code;
}
