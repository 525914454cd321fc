// The Conversion menu: the data set rewritten as converted data files, and the mineral
// calculations whose result file is shown in the editor's window.
#include "base/io.h"
#include "data/conversions.h"
#include "minerals/mineral_run.h"
#include "shell/commands.h"

namespace geo {

void ConvertCommand(Session& s, ConversionMode mode) {
  ShellState& sh = s.shell;
  ConvertDataSet(sh.dataFolder, std::string(ConversionFileName(mode)), mode, sh.axisHeaders[0], s.axisAtoms[0],
                 s.samples, s.workAtomRecord, s.frontEnd.WorkProgress());
}

void MineralCommand(Session& s, MineralRun run) {
  ShellState& sh = s.shell;
  const std::string path =
      RunMineralCalculation(s.minerals, run, sh.axisHeaders[0], s.samples, sh.dataFolder, sh.stcFolder,
                            s.frontEnd.WorkProgress());
  if (path.empty()) return;
  // Files the run went on without are told before its result is shown.
  for (const std::string& failure : s.minerals.notWritten) s.ShowMessage(failure);
  // The window shows the very file the run has just written; one that cannot be read
  // back is told instead of showing what the window held before.
  LineReader reader;
  std::vector<std::string> lines;
  if (!reader.Open(path)) throw IoError("Cannot read " + path);
  for (std::string line; reader.ReadLine(line);) lines.push_back(line);
  // The window names the result as the calculations do, in capitals.
  s[WindowId::TEditForm].caption =
      MineralResultFolder(run, sh.dataFolder, sh.stcFolder) + MineralResultName(run);
  s[ControlId::btnPaste].visible = false;
  s[ControlId::Memo].items = std::move(lines);
  s[ControlId::Memo].readOnly = true;
  s.modal = ModalState::ResultWindow;
  s[WindowId::TEditForm].visible = true;
}

}  // namespace geo
