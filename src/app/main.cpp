// geodraw: Drawing Tools for Geochemical Data.
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "app/app_windows.h"
#include "app/cp1252.h"
#include "app/u_main.h"
#include "shell/program_folder.h"
#include "shell/program_help.h"

namespace {

constexpr const char* kTitle = "Drawing Tools for Geochemical Data";
constexpr const char* kCredit =
    "Drawing Tools for Geochemical Data\n\n"
    "X-Y, triangle, profile, histogram and spider diagrams of rock and mineral "
    "analyses, with PostScript pages, conversions, structural formulas and a clay "
    "norm.\n\n"
    "Free software for geochemists. Try File > Test for the example data set.";

// Exit codes, as the manual page gives them.
constexpr int kNoProgramFolder = 1;
constexpr int kBadCommandLine = 2;

int Refused(const std::string& problem) {
  std::cerr << "geodraw: " << problem << '\n' << geo::ProgramUsage(geo::HelpProgram::geodraw);
  return kBadCommandLine;
}

}  // namespace

int main(int argc, char* argv[]) {
  // --help and --version answer before any window, so that they need no display.
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::cout << geo::ProgramHelp(geo::HelpProgram::geodraw);
      return 0;
    }
    if (arg == "--version") {
      std::cout << geo::ProgramVersionLine(geo::HelpProgram::geodraw);
      return 0;
    }
    if (arg == "--folder") ++i;
  }

  QApplication app(argc, argv);  // takes its own options (-platform, -style) out of argv
  QApplication::setApplicationName(QStringLiteral("geodraw"));
  QApplication::setApplicationDisplayName(QString::fromLatin1(kTitle));
  // The desktop entry geodraw.desktop: its icon and name go with the windows.
  QGuiApplication::setDesktopFileName(QStringLiteral("geodraw"));

  std::optional<std::string> folder;
  std::vector<std::string> files;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--folder") {
      if (++i >= argc) return Refused("--folder needs a folder");
      folder = argv[i];
    } else if (arg.size() > 1 && arg[0] == '-') {
      return Refused("unknown option " + arg);
    } else {
      // From the root, so that a recorded session names the same file wherever it runs.
      files.push_back(QFile::encodeName(QFileInfo(QFile::decodeName(arg.c_str())).absoluteFilePath()).toStdString());
    }
  }

  const geo::PreparedFolder prepared =
      geo::PrepareProgramFolder(geo::FolderSettingOfProcess(geo::ProgramFolder(), folder));
  if (!prepared.error.empty()) {
    std::cerr << "geodraw: " << prepared.error << '\n';
    geo::ShowMessageBox(nullptr, QFile::decodeName(prepared.error.c_str()));
    return kNoProgramFolder;
  }

  geo::QtFrontEnd frontEnd;
  geo::Shell shell(prepared.folder, frontEnd);
  shell.Start();

  // The credit comes before any window is made: the shell's own, or ours if it has none;
  // then what the program folder's update has to say.
  std::vector<std::string> messages = shell.TakeMessages();
  if (messages.empty()) messages.emplace_back(kCredit);
  for (const std::string& text : messages) geo::ShowMessageBox(nullptr, geo::FromCp1252(text));
  for (const std::string& text : prepared.messages) geo::ShowMessageBox(nullptr, QFile::decodeName(text.c_str()));

  geo::AppWindows windows(shell, frontEnd);
  windows.Main().show();
  windows.Apply();
  // A file given on the command line (a double click on a data file, a table dropped on
  // the icon) opens once the window is up, as a drop on it would. The program holds one
  // data set at a time: the first file opens, and the others are named.
  if (!files.empty()) {
    QTimer::singleShot(0, &windows.Main(), [&windows, &files] { windows.OpenFile(files); });
  }
  return QApplication::exec();
}
