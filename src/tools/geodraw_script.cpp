// geodraw-script [--folder DIR] SCRIPT
// Runs a script of user actions against the program's shell without windows; the
// diagrams are drawn on real images, which the script can save as PNG. DIR is the
// program folder (by default the folder of this executable); SCRIPT "-" reads standard
// input. Exit 0 when every line ran, 1 when an expect failed, 2 when a line could not
// run.
//
// One action a line ("#" starts a comment; texts with blanks in double quotes, with the
// escapes \t \n \\ \" and \xHH):
//   menu "CAPTION"                 choose a menu item by its caption ("&Triangle ")
//   click NAME [N]                 a button or check box; item N (from 1) of a list or
//                                  check-list; the up (1) or down (-1) arrow of an up-down
//   choose NAME "CAPTION"          an item of a radio group
//   type NAME "TEXT"               the text of an edit or of the import editor's Memo
//   paste "TEXT"                   put TEXT on the clipboard
//   close                          the close box of the open modal window
//   expect NAME visible|hidden|checked|unchecked
//   expect NAME caption|text|hint|items "TEXT"   (items "A|B", a ticked entry "+A")
//   expect menu "CAPTION" visible|hidden|enabled|disabled
//   expect caption "TEXT"          the main window's caption
//   expect window CLASS caption "TEXT"
//   expect message "TEXT"          the last message box
//   save-diagram FILE.png, save-legend FILE.png
//   dump FILE                      the main window's controls and menus, one a line
// Message boxes are printed as "message: TEXT"; a failing line as "line N: ...".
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
