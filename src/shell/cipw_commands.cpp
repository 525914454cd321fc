// Conversion > "CIPW Norm": its options dialog, kept for the session, then the norm of
// every sample written whole to DAT/CIPW.TXT and shown in the result window.
#include <algorithm>
#include <optional>
#include <ostream>
#include <streambuf>

#include "base/atomic_file.h"
#include "base/atomic_stream.h"
#include "base/io.h"
#include "base/numbers.h"
#include "norms/cipw_file.h"
#include "shell/commands.h"
#include "shell/shell.h"

namespace geo {
namespace {

using C = ControlId;

static_assert(kCipwIronItems.size() == static_cast<std::size_t>(IronAdjustment::FixedRatio) + 1,
              "one choice of the dialog per iron adjustment, in their order");
static_assert(kCipwScopeItems.size() == static_cast<std::size_t>(IronScope::SingleIronOxide) + 1,
              "one choice of the dialog per scope, in their order");

// The ratio as typed: blanks around it are no part of it, and a decimal comma reads as
// a point, as in the other edits.
std::optional<double> ReadRatio(std::string text) {
  std::replace(text.begin(), text.end(), ',', '.');
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return std::nullopt;
  text = text.substr(first, text.find_last_not_of(" \t") - first + 1);
  double value = 0;
  if (!ParseDecimalNumber(text, value)) return std::nullopt;
  return value;
}

// The result file in the window that shows the results of the calculations, captioned
// with its path.
void ShowResultFile(Session& s, const std::string& path) {
  LineReader reader;
  std::vector<std::string> lines;
  if (reader.Open(path))
    for (std::string line; reader.ReadLine(line);) lines.push_back(line);
  s[WindowId::TEditForm].caption = path;
  s[C::btnPaste].visible = false;
  s[C::Memo].items = std::move(lines);
  s[C::Memo].readOnly = true;
  s.modal = ModalState::ResultWindow;
  s[WindowId::TEditForm].visible = true;
}

// What the user is told after a run that left samples without a norm, bent a rule or
// missed a column: the counts and reasons of the run, one a line, and where the samples
// are marked.
std::string RunMessage(const CipwRun& run) {
  std::string text = CipwSummary(run);
  for (std::size_t p = text.find("\r\n"); p != std::string::npos; p = text.find("\r\n", p + 1))
    text.erase(p, 1);
  if (run.Missing() > 0 || run.touched > 0) text += "\nThe NOTE column of CIPW.TXT marks each of these samples.";
  return text;
}

}  // namespace

void CipwIronChoice(Session& s) {
  const int iron = s[C::rgpCipwIron].selected;
  const bool fixed = iron == static_cast<int>(IronAdjustment::FixedRatio);
  s[C::edCipwRatio].enabled = fixed;
  s[C::lbCipwRatio].enabled = fixed;
  // Without an adjustment there is nothing for the scope to restrict.
  s[C::rgpCipwScope].enabled = iron != static_cast<int>(IronAdjustment::AsAnalysed);
}

void CipwOptionsCommand(Session& s) {
  const CipwOptions& o = s.cipwOptions;
  s[C::cbCipwRecalc].checked = o.recalculate;
  s[C::rgpCipwIron].selected = static_cast<int>(o.ironAdjustment);
  s[C::edCipwRatio].text = s.cipwRatioText;
  s[C::rgpCipwScope].selected = static_cast<int>(o.ironScope);
  s[C::cbCipwMnO].checked = o.mnoWithFeO;
  CipwIronChoice(s);
  s.modal = ModalState::CipwOptions;
  s[WindowId::TCipwForm].visible = true;
}

void CipwOkCommand(Session& s) {
  CipwOptions o = s.cipwOptions;
  o.recalculate = s[C::cbCipwRecalc].checked;
  o.ironAdjustment = static_cast<IronAdjustment>(
      std::clamp(s[C::rgpCipwIron].selected, 0, static_cast<int>(kCipwIronItems.size()) - 1));
  o.ironScope = static_cast<IronScope>(
      std::clamp(s[C::rgpCipwScope].selected, 0, static_cast<int>(kCipwScopeItems.size()) - 1));
  o.mnoWithFeO = s[C::cbCipwMnO].checked;
  // The ratio is read only when it is used; the dialog stays open on a ratio it cannot
  // use, so that the user can mend it.
  if (o.ironAdjustment == IronAdjustment::FixedRatio) {
    const std::string& typed = s[C::edCipwRatio].text;
    const std::optional<double> ratio = ReadRatio(typed);
    if (!ratio) {
      s.ShowMessage("The Fe2O3/FeO ratio \"" + typed + "\" is not a number: type a number of 0 or more, such as 0.2.");
      return;
    }
    o.fixedRatio = *ratio;
  }
  if (const std::string error = CipwOptionsError(o); !error.empty()) {
    s.ShowMessage(error);
    return;
  }
  s.cipwOptions = o;
  s.cipwRatioText = s[C::edCipwRatio].text;
  s.modal = ModalState::None;
  s[WindowId::TCipwForm].visible = false;
  CipwCommand(s);
}

void CipwCommand(Session& s) {
  const ShellState& sh = s.shell;
  // The single data file, or the X file of separate files: each sample's own row.
  const Forme& dataSet = sh.axisHeaders[0];
  Progress& progress = s.frontEnd.WorkProgress();
  const CipwRun run = RunCipw(dataSet, s.samples, s.cipwOptions, progress);

  // The file is replaced whole or not at all: a failure leaves an earlier CIPW.TXT as it
  // was and raises the writer's error, which names the file and the reason.
  const std::string path = ResolveFileName(sh.dataFolder, kCipwFileName);
  AtomicFileWriter file(path);
  AtomicFileStreamBuf buffer(file);
  std::ostream out(&buffer);
  try {
    WriteCipwFile(out, dataSet, s.samples, run, progress);
  } catch (const IoError&) {
    if (buffer.Error()) throw IoError(*buffer.Error());
    throw;
  }
  file.Commit();

  ShowResultFile(s, path);
  if (run.Missing() > 0 || run.touched > 0 || !run.missingColumns.empty()) s.ShowMessage(RunMessage(run));
}

}  // namespace geo
