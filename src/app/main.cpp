// geodraw: Drawing Tools for Geochemical Data.
#include <QApplication>
#include <string>
#include <vector>

#include "app/app_windows.h"
#include "app/cp1252.h"
#include "app/u_main.h"

namespace {

constexpr const char* kTitle = "Drawing Tools for Geochemical Data";
constexpr const char* kCredit =
    "Drawing Tools for Geochemical Data\n\n"
    "X-Y, triangle, profile, histogram and spider diagrams of rock and mineral "
    "analyses, with PostScript pages, conversions, structural formulas and a clay "
    "norm.\n\n"
    "Free software for geochemists. Try File > Test for the example data set.";

}  // namespace

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);  // the command line itself is not read
  QApplication::setApplicationName(QStringLiteral("geodraw"));
  QApplication::setApplicationDisplayName(QString::fromLatin1(kTitle));

  geo::QtFrontEnd frontEnd;
  geo::Shell shell(geo::ProgramFolder(), frontEnd);
  shell.Start();

  // The credit comes before any window is made: the shell's own, or ours if it has none.
  std::vector<std::string> messages = shell.TakeMessages();
  if (messages.empty()) messages.emplace_back(kCredit);
  for (const std::string& text : messages) geo::ShowMessageBox(nullptr, geo::FromCp1252(text));

  geo::AppWindows windows(shell, frontEnd);
  windows.Main().show();
  windows.Apply();
  return QApplication::exec();
}
