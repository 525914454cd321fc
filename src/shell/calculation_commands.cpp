// The Conversion menu: the data set rewritten as converted data files, and the mineral
// calculations whose result file is shown in the editor's window.
#include "base/io.h"
#include "data/conversions.h"
#include "minerals/mineral_run.h"
#include "shell/commands.h"

namespace geo {

void ConvertCommand(Session& s, const std::string& name, std::uint8_t mode) {
  ShellState& sh = s.shell;
  ConvertDataSet(sh.dataFolder, name, mode, sh.axisHeaders[0], s.axisAtoms[0], s.samples, s.workAtomRecord);
}

void MineralCommand(Session& s, int kind) {
  ShellState& sh = s.shell;
  const std::string path =
      RunMineralCalculation(s.minerals, kind, sh.axisHeaders[0], s.samples, sh.dataFolder, sh.stcFolder);
  if (path.empty()) return;
  // The file was created as ALL.txt and is named ALL.TXT here: find it whatever the case.
  const std::size_t slash = path.find_last_of('/');
  const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  const std::string file = ResolveFileName(folder, slash == std::string::npos ? path : path.substr(slash + 1));
  LineReader reader;
  std::vector<std::string> lines;
  if (reader.Open(file))
    for (std::string line; reader.ReadLine(line);) lines.push_back(line);
  // The window names the result as the calculations do, in capitals.
  s[WindowId::TEditForm].caption = kind == 1   ? sh.stcFolder + "ALL.TXT"
                                   : kind == 2 ? sh.dataFolder + "ARGILE.TXT"
                                               : sh.dataFolder + "FOSFATE.TXT";
  s[ControlId::btnPaste].visible = false;
  s[ControlId::Memo].items = std::move(lines);
  s.modal = ModalState::ResultWindow;
  s[WindowId::TEditForm].visible = true;
}

}  // namespace geo
