// File > "Import Table...", the column chooser and File > "Check Header...".
#include "shell/import_table.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <set>
#include <sstream>
#include <streambuf>

#include "base/atomic_file.h"
#include "base/atomic_stream.h"
#include "base/capacities.h"
#include "base/io.h"
#include "base/text_utils.h"
#include "import/cells.h"
#include "import/check_report.h"
#include "import/column_names.h"
#include "import/encoding.h"
#include "import/import_writer.h"
#include "import/open_table.h"
#include "import/whole_plan.h"
#include "ps/lib_ps.h"
#include "shell/commands.h"
#include "shell/environment.h"
#include "shell/shell.h"

namespace geo {
namespace {

namespace fs = std::filesystem;
using C = ControlId;
using Choice = ImportChooser::Choice;

constexpr const char* kReplaceCaption = "Replace the existing file";

std::string NumberText(double x) {
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, x);
  return std::string(buf, r.ptr);
}

// A unit factor as the user types it: a decimal point or comma, an exponent.
double ParseFactor(std::string_view text) {
  std::string t(TrimCell(text));
  std::replace(t.begin(), t.end(), ',', '.');
  if (!t.empty() && t[0] == '+') t.erase(0, 1);
  double v = 0;
  const auto r = std::from_chars(t.data(), t.data() + t.size(), v);
  if (t.empty() || r.ec != std::errc() || r.ptr != t.data() + t.size() || !std::isfinite(v) || v <= 0) return 0;
  return v;
}

std::vector<std::size_t>* ListOf(ImportChooser& ch, ColumnRole role) {
  if (role == ColumnRole::field) return &ch.fields;
  if (role == ColumnRole::element) return &ch.elements;
  return nullptr;
}

bool Whole(const ImportChooser& ch) { return ch.choices.wholeData; }

// A FIELD name that no other FIELD has: the FIELDS lists could not tell two apart.
std::string UniqueFieldName(const ImportChooser& ch, std::size_t col, const std::string& name) {
  std::vector<std::string> taken;
  for (std::size_t f : ch.fields)
    if (f != col) taken.push_back(ch.columns[f].name);
  return UniqueName(name, !Whole(ch), taken);
}

bool NumericColumn(const ImportChooser& ch, const ColumnInfo& c) { return c.NumericAs(ch.choices.keysOff); }

// GEOROC's decorations in the table: reference keys, or sample names marked "s_".
bool TableHasKeys(const TableAnalysis& a) { return DefaultChoices(a).keysOff; }

// The name a column gets in a role, unless the user typed one.
void NameForRole(ImportChooser& ch, std::size_t col) {
  Choice& k = ch.columns[col];
  if (k.nameTyped) return;
  const ColumnInfo& c = ch.analysis.columns[col];
  const bool field = k.role == ColumnRole::field || (k.role == ColumnRole::skipped && !NumericColumn(ch, c));
  if (Whole(ch)) {
    k.name = field ? WholeFieldName(c) : WholeColumnName(c);
  } else {
    k.name = field ? FieldColumnName(c.split.base) : StoredElementName(ElementColumnName(c.split.base));
  }
  if (k.role == ColumnRole::field) k.name = UniqueFieldName(ch, col, k.name);
}

const char* RoleWord(ColumnRole role) {
  switch (role) {
    case ColumnRole::field: return "FIELD";
    case ColumnRole::element: return "element";
    case ColumnRole::skipped: return "skipped";
  }
  return "";
}

std::string RowText(const ImportChooser& ch, std::size_t col) {
  const ColumnInfo& c = ch.analysis.columns[col];
  const Choice& k = ch.columns[col];
  std::string becomes = RoleWord(k.role);
  std::string factor;
  if (k.role != ColumnRole::field && (k.role == ColumnRole::element || NumericColumn(ch, c)))
    factor = k.factor > 0 ? NumberText(k.factor) : "?";
  if (k.role != ColumnRole::skipped) {
    const auto& list = k.role == ColumnRole::field ? ch.fields : ch.elements;
    becomes += " " + std::to_string(std::find(list.begin(), list.end(), col) - list.begin() + 1);
  }
  std::string row = c.header;
  for (const std::string& cell : {std::to_string(col + 1), becomes, k.name, factor, std::to_string(c.numbers),
                                  std::string(RoleWord(c.role)) + ": " + c.reason}) {
    row += '\t';
    row += cell;
  }
  // A header cell may hold a TAB only when it came from a workbook; it would shift the
  // cells of its row.
  std::replace(row.begin(), row.begin() + static_cast<std::ptrdiff_t>(c.header.size()), '\t', ' ');
  return row;
}

// The file system's name of the data file typed into the chooser (Windows-1252 text).
std::string FileSystemName(const std::string& typed) {
  return HasHighBytes(typed) ? Windows1252ToUtf8(typed) : typed;
}

std::string TypedImportName(Session& s) { return std::string(TrimCell(s[C::edImportName].text)); }

// The file of the program folder that an import under `typed` would replace: the data
// file, else the header check report written beside it; empty when there is none. The
// report is a file of the user's as much as the data file, and is not replaced unasked.
std::string ReplacedFile(Session& s, const std::string& typed) {
  if (typed.empty()) return "";
  std::error_code ec;
  for (const std::string& name : {typed, CheckReportName(typed)})
    if (fs::exists(JoinPath(s.shell.programFolder, FileSystemName(name)), ec)) return name;
  return "";
}

// The replace box is offered while the name typed is that of an existing file, and is
// unticked whenever the name changes: a replacement is agreed to for one name only.
void OfferReplace(Session& s) {
  Control& box = s[C::cbImportReplace];
  box.checked = false;
  box.visible = !ReplacedFile(s, TypedImportName(s)).empty();
}

// Brings the chooser's controls up to date; the edits of the chosen row too when
// `edits` (not while the user types into them).
void Refresh(Session& s, bool edits) {
  ImportChooser& ch = s.importChooser;
  ch.rows.clear();
  ch.rows.insert(ch.rows.end(), ch.fields.begin(), ch.fields.end());
  ch.rows.insert(ch.rows.end(), ch.elements.begin(), ch.elements.end());
  for (std::size_t j = 0; j < ch.columns.size(); ++j)
    if (ch.columns[j].role == ColumnRole::skipped) ch.rows.push_back(j);

  Control& table = s[C::tblImportColumns];
  table.items.clear();
  table.ticks.clear();
  table.selected = -1;
  for (std::size_t r = 0; r < ch.rows.size(); ++r) {
    const std::size_t col = ch.rows[r];
    table.items.push_back(RowText(ch, col));
    table.ticks.push_back(ch.columns[col].role != ColumnRole::skipped);
    if (static_cast<long>(col) == ch.chosen) table.selected = static_cast<int>(r);
  }

  const bool any = ch.chosen >= 0;
  const Choice* k = any ? &ch.columns[static_cast<std::size_t>(ch.chosen)] : nullptr;
  const std::vector<std::size_t>* list = any ? ListOf(ch, k->role) : nullptr;
  std::size_t at = 0;
  if (list) at = static_cast<std::size_t>(std::find(list->begin(), list->end(), ch.chosen) - list->begin());
  s[C::btnColumnUp].enabled = list && at > 0;
  s[C::btnColumnDown].enabled = list && at + 1 < list->size();
  s[C::rgpColumnRole].enabled = any;
  s[C::rgpColumnRole].selected = any ? static_cast<int>(k->role) : -1;
  s[C::edColumnName].enabled = any;
  s[C::edColumnFactor].enabled = any && k->role != ColumnRole::field;
  if (edits) {
    s[C::edColumnName].text = any ? k->name : "";
    s[C::edColumnFactor].text = any && k->role != ColumnRole::field ? (k->factor > 0 ? NumberText(k->factor) : "") : "";
  }
  if (Whole(ch)) {
    s[C::lbImportCounts].caption = std::to_string(ch.fields.size()) + " FIELDS, " + std::to_string(ch.elements.size()) +
                                   " columns of numbers ticked; " + std::to_string(ch.columns.size()) +
                                   " columns in the table";
  } else {
    s[C::lbImportCounts].caption = std::to_string(ch.fields.size()) + " of " + std::to_string(kMaxFields) +
                                   " FIELDS, " + std::to_string(ch.elements.size()) + " of " +
                                   std::to_string(kMaxElements) + " element columns ticked; " +
                                   std::to_string(ch.columns.size()) + " columns in the table";
  }
  s[C::cbImportWholeData].checked = Whole(ch);
  s[C::cbImportKeysOff].checked = ch.choices.keysOff;
  s[C::cbImportKeysOff].visible = Whole(ch) && TableHasKeys(ch.analysis);
  s[C::cbImportMergeRows].checked = ch.choices.mergeRows;
  s[C::cbImportMergeRows].visible = Whole(ch) && ch.analysis.RepeatsSamples();
}

// The column of a row of the table (from 1), or -1.
long RowColumn(const ImportChooser& ch, int row) {
  if (row < 1 || static_cast<std::size_t>(row) > ch.rows.size()) return -1;
  return static_cast<long>(ch.rows[static_cast<std::size_t>(row) - 1]);
}

// Gives column col the role `role` (at the end of its list); false with a message when
// the list is full or an element has no unit factor.
bool SetRole(Session& s, std::size_t col, ColumnRole role) {
  ImportChooser& ch = s.importChooser;
  Choice& k = ch.columns[col];
  if (k.role == role) return true;
  const ColumnInfo& c = ch.analysis.columns[col];
  if (!Whole(ch) && role == ColumnRole::field && ch.fields.size() >= static_cast<std::size_t>(kMaxFields)) {
    s.ShowMessage("At most 10 FIELDS: untick one before you tick " + c.header + ".");
    return false;
  }
  if (role == ColumnRole::element) {
    if (!Whole(ch) && ch.elements.size() >= static_cast<std::size_t>(kMaxElements)) {
      s.ShowMessage("At most 60 element columns: untick one before you tick " + c.header + ".");
      return false;
    }
    if (!(k.factor > 0)) {
      s.ShowMessage("The unit of " + c.header + " cannot be read with certainty: type its unit factor first.");
      return false;
    }
  }
  if (auto* from = ListOf(ch, k.role)) from->erase(std::find(from->begin(), from->end(), col));
  k.role = role;
  if (auto* to = ListOf(ch, role)) to->push_back(col);
  NameForRole(ch, col);
  return true;
}

// The role a ticked column takes: an element when it holds numbers, else a FIELD.
ColumnRole NaturalRole(const ImportChooser& ch, const ColumnInfo& c) {
  return NumericColumn(ch, c) ? ColumnRole::element : ColumnRole::field;
}

// The chooser's columns as the analysis proposes them.
void TakeProposal(ImportChooser& ch) {
  const ImportPlan plan = DefaultPlan(ch.analysis);
  ch.columns.assign(ch.analysis.columns.size(), Choice());
  for (std::size_t j = 0; j < ch.columns.size(); ++j) {
    const ColumnInfo& c = ch.analysis.columns[j];
    ch.columns[j] = {c.role, c.name, ProposedFactor(ch.analysis, c), false};
  }
  ch.fields.clear();
  ch.elements.clear();
  for (const PlanColumn& p : plan.fields)
    if (p.part == CellPart::whole) ch.fields.push_back(p.source);
  for (const PlanColumn& p : plan.elements) ch.elements.push_back(p.source);
  ch.chosen = ch.fields.empty() ? (ch.elements.empty() ? -1 : static_cast<long>(ch.elements[0]))
                                : static_cast<long>(ch.fields[0]);
}

// Reads sheet `sheet` of the chooser's table (its only table for a text file) and takes
// the proposed columns. Raises ImportError when it holds no table.
void LoadTable(Session& s, ImportChooser& ch, std::size_t sheet) {
  auto source = OpenTable(ch.path, sheet);
  AnalysisOptions options;
  options.traceOrder = ReadTraceOrder(s.shell.spidersFileName);
  options.progress = &s.frontEnd.WorkProgress();
  TableAnalysis analysis = AnalyseTable(*source, SourceFileName(ch.path), options);
  // Without a column of numbers there is nothing to draw or calculate: no chooser.
  // (A number that carries a GEOROC reference key, "720000000 [20128]", is one.)
  if (std::none_of(analysis.columns.begin(), analysis.columns.end(),
                   [](const ColumnInfo& c) { return c.numbers > 0 || c.keyNumbers > 0; }))
    throw ImportError(analysis.sourceName + " holds no column of numbers: there is nothing to import");
  ch.choices = DefaultChoices(analysis);
  ProposeColumns(analysis, ch.choices);
  ch.sheet = sheet;
  ch.source = std::move(source);
  ch.analysis = std::move(analysis);
  TakeProposal(ch);
}

// What the chooser says of the table above its columns.
std::string TableLine(const ImportChooser& ch) {
  const TableAnalysis& a = ch.analysis;
  std::string line = a.sourceName + ": " + a.description + ". " + std::to_string(a.rows) +
                     (a.rows == 1 ? " sample, " : " samples, ") + a.positionWord + "s " +
                     std::to_string(a.firstPosition) + " to " + std::to_string(a.lastPosition);
  if (!a.endReason.empty())
    line += "; the data end at " + a.positionWord + " " + std::to_string(a.endPosition) + ": " + a.endReason;
  return line + ".";
}

// The default name of the data file, in the program's text; never the table's own file
// (a .txt table in the program folder).
std::string DefaultName(const Session& s, const std::string& path) {
  std::string name = DefaultImportName(path);
  std::error_code ec;
  if (fs::equivalent(JoinPath(s.shell.programFolder, name), path, ec)) name = fs::path(name).stem().string() + "_imported.txt";
  return SourceFileName(name);
}

void ShowChooser(Session& s) {
  ImportChooser& ch = s.importChooser;
  s[C::lbImportTable].caption = TableLine(ch);
  Control& sheets = s[C::lbxImportSheets];
  sheets.items = ch.sheets;
  sheets.ticks.assign(ch.sheets.size(), false);
  sheets.selected = static_cast<int>(ch.sheet);
  sheets.visible = ch.sheets.size() > 1;
  s[C::lbImportSheet].visible = sheets.visible;
  Refresh(s, true);
  s.modal = ModalState::ColumnChooser;
  s[WindowId::TImportForm].visible = true;
}

// The result window showing a report: the memo holds its lines, the window is named by
// the report's file, and only its OK is offered.
void ShowReport(Session& s, const std::string& caption, const std::string& text) {
  s[WindowId::TEditForm].caption = caption;
  for (C id : {C::btnPaste, C::btnSavLXY, C::btnSavLis, C::btnSavDat, C::btnSavX, C::btnSavY}) s[id].visible = false;
  s[C::BitBtnOK].visible = true;
  s[C::Memo].items = SplitMemoLines(text);
  s[C::Memo].readOnly = true;
  s.modal = ModalState::ResultWindow;
  s[WindowId::TEditForm].visible = true;
}

// Files the program itself reads beside it: an import never takes their names.
bool IsProgramFile(const std::string& name) {
  for (const char* own : {kEnvironmentFile, kSpidersFile, kExampleListFile, kExampleDataFile, PageTemplateName(false),
                          PageTemplateName(true)})
    if (EqualsIgnoreCaseAZ(name, own)) return true;
  return false;
}

// Why the data file cannot be written under the name typed, or "".
std::string RefuseName(Session& s, const std::string& typed) {
  if (typed.empty()) return "Type the name of the data file.";
  // The environment file keeps the name on a line of its own.
  if (typed.find_first_of("\r\n") != std::string::npos)
    return "The name of the data file holds a line break: type it on one line.";
  if (typed.find_first_of("/\\") != std::string::npos || typed == "." || typed == "..")
    return "The data file is written into the program folder: type a name without a folder.";
  if (IsProgramFile(typed) || IsProgramFile(CheckReportName(typed)))
    return typed + " is a file of the program itself: choose another name.";
  const std::string path = JoinPath(s.shell.programFolder, FileSystemName(typed));
  std::error_code ec;
  if (fs::equivalent(path, s.importChooser.path, ec))
    return typed + " is the table being imported: choose another name.";
  if (fs::is_directory(path, ec)) return typed + " is a folder: choose another name.";
  if (const std::string existing = ReplacedFile(s, typed); !existing.empty() && !s[C::cbImportReplace].checked)
    return existing + " exists in the program folder: tick \"" + kReplaceCaption +
           "\" to replace it, or type another name.";
  return "";
}

// A data file is text: a NUL byte in its first 64 KB says it is something else.
bool HoldsNulByte(const std::string& path) {
  std::string why;
  std::FILE* f = OpenRegularFile(path, why);
  if (!f) return false;
  std::string head(1 << 16, '\0');
  head.resize(std::fread(head.data(), 1, head.size(), f));
  std::fclose(f);
  return head.find('\0') != std::string::npos;
}

}  // namespace

bool IsTableFileName(const std::string& path) {
  const std::string ext = fs::path(path).extension().string();
  for (const char* e : {".csv", ".tsv", ".txt", ".xlsx"})
    if (EqualsIgnoreCaseAZ(ext, e)) return true;
  return false;
}

void ImportTableCommand(Session& s) {
  FileDialogRequest request;
  request.kind = FileDialogKind::Open;
  request.title = "Import Table";
  request.filters = {{"Tables", {"*.csv", "*.tsv", "*.txt", "*.xlsx"}}, {"All files", {}}};
  const std::optional<std::string> path = s.frontEnd.AskFileName(request);
  if (path) ImportTableFile(s, *path);
}

void ImportTableFile(Session& s, const std::string& path) {
  ImportChooser ch;
  ch.path = path;
  ch.sheets = TableSheets(path);
  // A workbook opens on its first sheet that holds a table; the others stay offered.
  std::string firstError;
  for (std::size_t i = 0; i < std::max<std::size_t>(1, ch.sheets.size()); ++i) {
    try {
      LoadTable(s, ch, i);
      break;
    } catch (const ImportError& e) {
      if (ch.sheets.size() <= 1) throw;
      if (firstError.empty()) firstError = "Sheet " + ch.sheets[i] + ": " + e.what();
    }
  }
  if (!ch.source) throw ImportError(firstError + "; no sheet of the workbook holds a table");
  if (!firstError.empty())
    s.ShowMessage(firstError + ". The chooser shows the sheet " + ch.sheets[ch.sheet] + ".");
  s.importChooser = std::move(ch);
  s[C::edImportName].text = DefaultName(s, path);
  OfferReplace(s);
  ShowChooser(s);
}

void ChooserRowClick(Session& s, int row) {
  const long col = RowColumn(s.importChooser, row);
  if (col < 0) return;
  s.importChooser.chosen = col;
  Refresh(s, true);
}

void ChooserRowTick(Session& s, int row) {
  ImportChooser& ch = s.importChooser;
  const long col = RowColumn(ch, row);
  if (col < 0) return;
  ch.chosen = col;
  const auto j = static_cast<std::size_t>(col);
  if (ch.columns[j].role != ColumnRole::skipped) {
    SetRole(s, j, ColumnRole::skipped);
  } else {
    SetRole(s, j, NaturalRole(ch, ch.analysis.columns[j]));
  }
  Refresh(s, true);
}

void ChooserSheetClick(Session& s, int item) {
  ImportChooser& ch = s.importChooser;
  if (item < 1 || static_cast<std::size_t>(item) > ch.sheets.size()) return;
  const auto sheet = static_cast<std::size_t>(item - 1);
  if (sheet != ch.sheet) {
    try {
      LoadTable(s, ch, sheet);
    } catch (const ImportError& e) {
      // The sheet holds no table: the chooser stays on the one it showed.
      s[C::lbxImportSheets].selected = static_cast<int>(ch.sheet);
      s.ShowMessage("Sheet " + ch.sheets[sheet] + ": " + e.what());
      return;
    }
  }
  ShowChooser(s);
}

void ChooserRoleChoice(Session& s) {
  ImportChooser& ch = s.importChooser;
  const int role = s[C::rgpColumnRole].selected;
  if (ch.chosen >= 0 && role >= 0 && role <= 2)
    SetRole(s, static_cast<std::size_t>(ch.chosen), static_cast<ColumnRole>(role));
  Refresh(s, true);
}

void ChooserMove(Session& s, int direction) {
  ImportChooser& ch = s.importChooser;
  if (ch.chosen < 0) return;
  auto* list = ListOf(ch, ch.columns[static_cast<std::size_t>(ch.chosen)].role);
  if (!list) return;
  const auto it = std::find(list->begin(), list->end(), static_cast<std::size_t>(ch.chosen));
  const long at = it - list->begin(), to = at + direction;
  if (to < 0 || to >= static_cast<long>(list->size())) return;
  std::swap((*list)[static_cast<std::size_t>(at)], (*list)[static_cast<std::size_t>(to)]);
  Refresh(s, false);
}

void ChooserTickAll(Session& s, bool all) {
  ImportChooser& ch = s.importChooser;
  if (!all) {
    for (std::size_t j = 0; j < ch.columns.size(); ++j) SetRole(s, j, ColumnRole::skipped);
    Refresh(s, true);
    return;
  }
  // Every column that holds a value and repeats no other, in file order, while there is
  // room; a numeric column whose unit is unknown waits for its factor.
  std::size_t full = 0;
  for (std::size_t j = 0; j < ch.columns.size(); ++j) {
    const ColumnInfo& c = ch.analysis.columns[j];
    Choice& k = ch.columns[j];
    if (k.role != ColumnRole::skipped || c.repeatOf >= 0 || (c.numbers == 0 && c.texts == c.markers)) continue;
    const ColumnRole role = NaturalRole(ch, c);
    if (role == ColumnRole::element && !(k.factor > 0)) continue;
    const bool room = Whole(ch) || (role == ColumnRole::field ? ch.fields.size() < static_cast<std::size_t>(kMaxFields)
                                                              : ch.elements.size() < static_cast<std::size_t>(kMaxElements));
    if (!room) {
      ++full;
      continue;
    }
    SetRole(s, j, role);
  }
  if (full > 0)
    s.ShowMessage("At most 10 FIELDS and 60 element columns: " + std::to_string(full) +
                  (full == 1 ? " column with values stays unticked." : " columns with values stay unticked."));
  Refresh(s, true);
}

void ChooserTextChanged(Session& s, ControlId edit) {
  ImportChooser& ch = s.importChooser;
  if (edit == C::edImportName) {
    OfferReplace(s);
    return;
  }
  if (ch.chosen < 0) return;
  Choice& k = ch.columns[static_cast<std::size_t>(ch.chosen)];
  if (edit == C::edColumnName) {
    k.name = s[C::edColumnName].text;
    k.nameTyped = true;
  } else if (edit == C::edColumnFactor && k.role != ColumnRole::field) {
    k.factor = ParseFactor(s[C::edColumnFactor].text);
  }
  Refresh(s, false);
}

void ChooserChoicesChanged(Session& s) {
  ImportChooser& ch = s.importChooser;
  if (!ch.source) return;
  ImportChoices choices;
  choices.wholeData = s[C::cbImportWholeData].checked;
  if (choices.wholeData && !ch.choices.wholeData) {
    // Back to whole data: its other choices as they first were.
    choices = DefaultChoices(ch.analysis);
  } else if (choices.wholeData) {
    choices.keysOff = s[C::cbImportKeysOff].checked;
    choices.mergeRows = s[C::cbImportMergeRows].checked;
  }
  ch.choices = choices;
  ProposeColumns(ch.analysis, ch.choices);
  TakeProposal(ch);
  Refresh(s, true);
}

void ChooserOk(Session& s) {
  ImportChooser& ch = s.importChooser;
  ImportPlan plan;
  plan.choices = ch.choices;
  for (std::size_t f : ch.fields) plan.fields.push_back({f, ch.columns[f].name, 1.0});
  for (std::size_t e : ch.elements) plan.elements.push_back({e, ch.columns[e].name, ch.columns[e].factor});
  AddReferenceField(ch.analysis, plan);
  if (std::string why = CheckPlan(ch.analysis, plan); !why.empty()) {
    s.ShowMessage(why);
    return;
  }
  const std::string typed = TypedImportName(s);
  if (std::string why = RefuseName(s, typed); !why.empty()) {
    s.ShowMessage(why);
    return;
  }
  const std::string name = FileSystemName(typed);
  const std::string path = JoinPath(s.shell.programFolder, name);

  // The data file: whole or not at all. A table changed since it was read ends the
  // chooser; a file that cannot be written leaves it open for another name.
  ImportResult result;
  {
    AtomicFileWriter file(path);
    AtomicFileStreamBuf buf(file);
    std::ostream out(&buf);
    try {
      result = WriteImportedTable(*ch.source, ch.analysis, plan, out, &s.frontEnd.WorkProgress());
    } catch (const ImportError&) {
      CloseChooser(s);
      throw;
    } catch (const IoError&) {
      if (buf.Error()) throw *buf.Error();
      throw;
    }
    if (buf.Error()) throw *buf.Error();
    file.Commit();
  }

  // The report beside it; one that cannot be written is said, and shown all the same.
  std::ostringstream report;
  WriteHeaderCheck(CheckImport(ch.analysis, plan, result, typed), report);
  const std::string reportName = CheckReportName(typed);
  try {
    AtomicFileWriter file(JoinPath(s.shell.programFolder, FileSystemName(reportName)));
    file.Write(report.str());
    file.Commit();
  } catch (const IoError& e) {
    s.ShowMessage(e.what());
  }

  CloseChooser(s);
  OpenImportedDataSet(s, name, plan.choices.wholeData);
  ShowReport(s, reportName, report.str());
}

void OpenImportedDataSet(Session& s, const std::string& name, bool wholeData) {
  // The data file becomes the single file of the data set, as Single File's does. A
  // whole-data file keeps every column and whole names only in the whole-data reading,
  // which the data set's opening turns on for it.
  ShellState& sh = s.shell;
  const bool wasWhole = sh.wholeData;
  if (wholeData) sh.wholeData = true;
  sh.inputMode = InputMode::single;
  sh.xFileName = name;
  // The window keeps the caption the opening gave it (the data set's title).
  if (!TryOpenDataSet(s)) sh.wholeData = wasWhole;  // nothing opened: the setting stays as it was
  RefreshReadingMenus(s);
}

void CloseChooser(Session& s) {
  s.modal = ModalState::None;
  s[WindowId::TImportForm].visible = false;
  s.importChooser = ImportChooser();  // the table is closed and its analysis freed
}

void CheckHeaderCommand(Session& s) {
  FileDialogRequest request;
  request.kind = FileDialogKind::Open;
  request.title = "Check Header";
  request.filters = {{"Data files", {"*.txt", "*.sav"}}, {"All files", {}}};
  request.suggestedName = s.shell.programFolder;
  const std::optional<std::string> path = s.frontEnd.AskFileName(request);
  if (!path) return;
  const std::string name = SourceFileName(*path);
  LineReader file;
  std::error_code ec;
  if (const std::string why = NotAFileReason(*path); !why.empty()) {
    s.ShowMessage("Cannot read " + name + ": " + why + ".");
    return;
  }
  if (!file.Open(*path)) {
    s.ShowMessage("Cannot read " + name + ".");
    return;
  }
  if (HoldsNulByte(*path)) {
    s.ShowMessage(name + " is a binary file, not a data file.");
    return;
  }
  std::ostringstream report;
  WriteHeaderCheck(CheckDataFile(file, name), report);
  std::string reportPath = CheckReportName(*path);
  // An earlier report is the user's file: it is replaced only when the user says so, in
  // the dialog that asks where the new one goes (an unchanged one is left as it is).
  bool write = true;
  // Whatever stands at the report's name and is no regular file (a pipe, a device) is
  // never read: it differs from the report.
  if (fs::exists(reportPath, ec) && !FileHolds(reportPath, report.str())) {
    FileDialogRequest ask;
    ask.kind = FileDialogKind::Save;
    ask.title = "Save the header check report (" + SourceFileName(reportPath) + " exists)";
    ask.filters = {{"Reports", {"*.txt"}}};
    ask.suggestedName = reportPath;
    const std::optional<std::string> chosen = s.frontEnd.AskFileName(ask);
    if (chosen && !chosen->empty()) {
      reportPath = *chosen;
    } else {
      write = false;
      s.ShowMessage(SourceFileName(reportPath) + " exists and was kept: the report is shown, not written.");
    }
  } else if (fs::exists(reportPath, ec)) {
    write = false;  // the same report
  }
  if (write) {
    try {
      AtomicFileWriter out(reportPath);
      out.Write(report.str());
      out.Commit();
    } catch (const IoError& e) {
      s.ShowMessage(e.what());
    }
  }
  ShowReport(s, SourceFileName(reportPath), report.str());
}

}  // namespace geo
