// The Classify menu: a classification diagram of the data set (an X-Y or triangle diagram
// with the fields of a template behind its points), its result file CLASS_<code>.TXT,
// the classified copy of the data set and a summary of the classes found.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iterator>
#include <map>
#include <sstream>
#include <streambuf>

#include "base/atomic_file.h"
#include "base/atomic_stream.h"
#include "base/io.h"
#include "base/numbers.h"
#include "base/text_utils.h"
#include "classify/class_underlay.h"
#include "classify/class_writers.h"
#include "classify/classify_data_set.h"
#include "norms/cipw.h"
#include "plot/points.h"
#include "shell/commands.h"
#include "shell/shell.h"

namespace geo {

namespace {

namespace fs = std::filesystem;
using C = ControlId;
using M = MenuId;

// A margin below this is "close to another field": 2 % of the frame, 0.9 % SiO2 across
// TAS or 0.3 % alkalis up, about what two laboratories' analyses of one rock differ by.
constexpr double kCloseMargin = 0.02;

// The controls of the axis expressions: a template's axes are its own, so they are hidden
// while its diagram is chosen (the range edits, the FIELDS list and DRAW stay).
constexpr C kAxisControls[] = {C::ListBoxX, C::ListBoxY, C::ListBoxZ, C::LabelX, C::LabelY, C::LabelZ,
                               C::cbAtomX, C::cbAtomY, C::cbAtomZ, C::cbComplex, C::FactX, C::FactY,
                               C::FactZ, C::Cur_X, C::Cur_Y, C::Cur_Z, C::Den_X, C::Den_Y, C::rgpNumDen,
                               C::rgpComplex, C::cbLogX, C::cbLogY, C::cbZeroOk};

// Writes a file whole through write(stream), or not at all.
template <typename Write>
void WriteWhole(const std::string& path, Write&& write) {
  AtomicFileWriter file(path);
  AtomicFileStreamBuf buffer(file);
  std::ostream out(&buffer);
  write(out);
  out.flush();
  if (buffer.Error()) throw *buffer.Error();
  file.Commit();
}

// A path as the user finds it: relative to the program folder when it lies inside it.
std::string Shown(const Session& s, const std::string& path) {
  const std::string& folder = s.shell.programFolder;
  if (!folder.empty() && path.rfind(folder, 0) == 0) return path.substr(folder.size());
  return path;
}

// The headers a classification reads the values through, in the input mode.
const Forme& XHeader(const Session& s) { return s.shell.axisHeaders[0]; }
const Forme& YHeader(const Session& s) {
  return s.shell.inputMode == InputMode::separateXY ? s.shell.axisHeaders[1] : s.shell.axisHeaders[0];
}

bool ReadsNorm(const ClassTemplate& tpl) {
  return std::any_of(tpl.operands.begin(), tpl.operands.end(),
                     [](const TemplateOperand& o) { return o.kind == OperandKind::norm; });
}

// The CIPW norm of each sample with the options of SINCLAS (the CipwOptions defaults),
// its majors read as the input mode reads the values: the data file's (or, in a list,
// its second file's), or each major from the X file when it has the column, else from
// the Y file.
class NormOfSample {
 public:
  NormOfSample(InputMode mode, const Forme& x, const Forme& y)
      : mode_(mode), x_(FindMajorColumns(x)), y_(FindMajorColumns(y)) {}

  NormativeMinerals operator()(const SampleNode& node) const {
    NormativeMinerals minerals;
    const ValueSpan* values = nullptr;
    Values joined{};
    ValueSpan joinedSpan;
    MajorColumns columns = x_;
    switch (mode_) {
      case InputMode::single: values = &node.row.values; break;
      case InputMode::list: values = node.Second(); break;
      case InputMode::separateXY:
        Join(node, joined, columns);
        joinedSpan = joined;
        values = &joinedSpan;
        break;
    }
    if (!values) return minerals;
    const CipwNorm norm = ComputeCipwNorm(ReadMajorOxides(columns, *values), CipwOptions{});
    if (!norm.Computed()) return minerals;
    minerals.available = true;
    minerals[NormMineral::q] = norm.Wt(CipwMineral::Q);
    minerals[NormMineral::orthoclase] = norm.Wt(CipwMineral::Or);
    minerals[NormMineral::albite] = norm.Wt(CipwMineral::Ab);
    minerals[NormMineral::anorthite] = norm.Wt(CipwMineral::An);
    minerals[NormMineral::nepheline] = norm.Wt(CipwMineral::Ne);
    minerals[NormMineral::olivine] = norm.Ol();
    return minerals;
  }

 private:
  // The majors of both files in one row: column m + 1 for major m, then the two totals.
  void Join(const SampleNode& node, Values& joined, MajorColumns& columns) const {
    joined.fill(kMissing);
    joined[0] = 0;
    auto take = [&](int xColumn, int yColumn, int slot, int& column) {
      column = slot;
      if (xColumn > 0) {
        joined[static_cast<std::size_t>(slot)] = node.row.values[static_cast<std::size_t>(xColumn)];
      } else if (yColumn > 0 && node.HasSecond()) {
        joined[static_cast<std::size_t>(slot)] = node.secondValues[static_cast<std::size_t>(yColumn)];
      } else {
        column = 0;
      }
    };
    for (std::size_t m = 0; m < static_cast<std::size_t>(kMajorCount); ++m)
      take(x_.column[m], y_.column[m], static_cast<int>(m) + 1, columns.column[m]);
    take(x_.feoTotal, y_.feoTotal, kMajorCount + 1, columns.feoTotal);
    take(x_.fe2o3Total, y_.fe2o3Total, kMajorCount + 2, columns.fe2o3Total);
  }

  InputMode mode_;
  MajorColumns x_;
  MajorColumns y_;
};

// Every sample of the data set named by tpl, in list order.
}  // namespace

std::vector<ClassResult> ClassifyDataSet(const Session& s, const ClassTemplate& tpl) {
  NormFunction norm;
  if (ReadsNorm(tpl)) norm = NormOfSample(s.shell.inputMode, XHeader(s), YHeader(s));
  std::vector<ClassResult> results;
  results.reserve(s.samples.count);
  ProgressTicker ticker(s.frontEnd.WorkProgress(), "Classifying by " + tpl.name, s.samples.count);
  ClassifyEach(tpl, s.shell.inputMode, XHeader(s), YHeader(s), s.samples, norm,
               [&](const SampleNode&, const ClassResult& r) {
                 results.push_back(r);
                 ticker.Step();
               });
  ticker.Finish();
  return results;
}

namespace {

// The diagram's frame, titles and range edits as the template gives them.
void SetTemplateFrame(Session& s, const ClassTemplate& tpl) {
  ShellState& sh = s.shell;
  PlotState& plot = s.plot;
  for (int a = 0; a < 3; ++a) {
    sh.axisTitle[static_cast<std::size_t>(a)] = a < tpl.AxisCount() ? tpl.axes[static_cast<std::size_t>(a)].title : "";
    sh.axisCode[static_cast<std::size_t>(a)].clear();
  }
  // The page files are named after the template: 02TAS.ps.
  sh.axisCode[0] = tpl.code;
  sh.xRangeAuto = sh.yRangeAuto = false;
  if (tpl.kind == TemplateKind::triangle) {
    plot.axisMin = {0.0f, 0.0f};
    plot.axisMax = {100.0f, 100.0f};
    return;
  }
  const C logBoxes[2] = {C::cbLogX, C::cbLogY};
  const C barbEdits[2] = {C::edBrbX, C::edBrbY};
  std::uint8_t* barbs[2] = {&sh.barbX, &sh.barbY};
  for (std::size_t a = 0; a < 2; ++a) {
    const TemplateAxis& axis = tpl.axes[a];
    const bool log = axis.scale == AxisScale::log;
    SetChecked(s, logBoxes[a], log);
    if (log) {
      // The range edits of a logarithmic axis take its top and whole decades (1 to 5):
      // the frame keeps the template's top and reaches down to or below its bottom.
      const double decades = std::log10(axis.max / axis.min);
      plot.logMax[a] = static_cast<float>(axis.max);
      plot.modules[a] = std::clamp(static_cast<std::int32_t>(std::ceil(decades - 1e-9)), 1, 5);
    } else {
      plot.axisMin[a] = static_cast<float>(axis.min);
      plot.axisMax[a] = static_cast<float>(axis.max);
      *barbs[a] = BarbuleCount(axis.max - axis.min);
      s[barbEdits[a]].text = std::to_string(*barbs[a]);
    }
  }
}

// "B-sub subalkali basalt: 8" for each class found, in the order of the template's
// fields and rules; then the samples without a class by their notes, the samples close
// to another field, and the files written.
std::string Summary(const ClassTemplate& tpl, const std::vector<ClassResult>& results) {
  struct Count {
    int field;
    int rule;
    std::string code;
    std::string name;
    std::size_t samples = 0;
  };
  std::vector<Count> classes;
  std::map<std::string, std::size_t> unnamed;
  std::size_t close = 0;
  std::size_t withoutClass = 0;
  for (const ClassResult& r : results) {
    if (r.classCode.empty()) {
      ++withoutClass;
      ++unnamed[r.note.empty() ? "no note" : r.note.str()];
      continue;
    }
    if (r.margin < kCloseMargin) ++close;
    auto it = std::find_if(classes.begin(), classes.end(),
                           [&](const Count& c) { return c.code == r.classCode.view(); });
    if (it == classes.end()) {
      classes.push_back({r.field, r.rule, r.classCode.str(), ClassName(tpl, r)});
      it = classes.end() - 1;
    }
    ++it->samples;
  }
  std::stable_sort(classes.begin(), classes.end(), [](const Count& a, const Count& b) {
    return a.field != b.field ? a.field < b.field : a.rule < b.rule;
  });
  const std::size_t n = results.size();
  std::string text = tpl.name + ": " + std::to_string(n) + (n == 1 ? " sample" : " samples");
  for (const Count& c : classes) text += "\n" + c.code + " " + c.name + ": " + std::to_string(c.samples);
  if (withoutClass > 0) {
    text += "\nwithout a class: " + std::to_string(withoutClass) + " (";
    bool first = true;
    for (const auto& [note, count] : unnamed) {
      text += (first ? "" : ", ") + note + " " + std::to_string(count);
      first = false;
    }
    text += ")";
  }
  if (close > 0)
    text += "\nwithin " + FormatGeneral3(kCloseMargin) + " of another field (MARGIN): " + std::to_string(close);
  return text;
}

// The classified copy beside the data file: <data file name>_<code>.txt.
std::string CopyPath(const Session& s, const ClassTemplate& tpl) {
  const fs::path data(ResolveFileName(s.shell.programFolder, s.shell.xFileName));
  return (data.parent_path() / (data.stem().string() + "_" + tpl.code + ".txt")).string();
}

// Writes the result file and the classified copy; returns what the summary says of them.
std::string WriteResults(Session& s, const ClassTemplate& tpl, const std::vector<ClassResult>& results) {
  ShellState& sh = s.shell;
  const Forme& fields = s.classification.fieldsHeader;
  Progress& progress = s.frontEnd.WorkProgress();
  std::vector<std::string> written;

  const std::string resultPath = JoinPath(sh.dataFolder, ClassResultFileName(tpl));
  try {
    WriteWhole(resultPath, [&](std::ostream& out) {
      ProgressTicker ticker(progress, "Writing " + ClassResultFileName(tpl), results.size());
      WriteClassResultHeader(out, tpl, fields);
      std::size_t i = 0;
      for (const SampleNode* node = s.samples.head; node && i < results.size(); node = node->next, ++i) {
        WriteClassResultRow(out, tpl, node->row, results[i], fields.whole);
        ticker.Step();
      }
      WriteClassResultEnd(out);
      ticker.Finish();
    });
    written.push_back(Shown(s, resultPath));
  } catch (const IoError& e) {
    s.ShowMessage(e.what());
  }

  // The columns of the copy: the samples' own values, and those of the second file
  // where the mode reads one (a list reads only the data file's).
  const Forme* first = sh.inputMode == InputMode::list ? nullptr : &sh.axisHeaders[0];
  const Forme* second = sh.inputMode == InputMode::single ? nullptr : &sh.axisHeaders[1];
  std::string copyNote;
  std::string path = CopyPath(s, tpl);
  CopyOutcome outcome;
  auto writeCopy = [&](std::ostream& out) {
    outcome = WriteClassifiedCopy(out, fields, first, second, s.samples, results, &progress);
  };
  try {
    std::error_code ec;
    if (!fields.whole && fields.fieldCount >= kMaxFields) {
      copyNote = "no classified copy: the data set has 10 FIELDS, no room for CLASS";
    } else if (fs::exists(path, ec)) {
      // An earlier copy is kept unless it holds what would be written, or the user
      // chooses to replace it (or names another file).
      std::ostringstream text;
      writeCopy(text);
      // Whatever is no regular file at the name (a pipe, a device) is never read: it differs.
      if (FileHolds(path, text.str())) {
        written.push_back(Shown(s, path) + " (unchanged)");
      } else {
        FileDialogRequest ask;
        ask.kind = FileDialogKind::Save;
        ask.title = "Save the classified copy (" + fs::path(path).filename().string() + " exists)";
        ask.filters = {{"Data files", {"*.txt"}}};
        ask.suggestedName = path;
        const std::optional<std::string> chosen = s.frontEnd.AskFileName(ask);
        if (chosen && !chosen->empty()) {
          path = *chosen;
          WriteWhole(path, [&](std::ostream& out) { out << text.str(); });
          written.push_back(Shown(s, path));
        } else {
          copyNote = "no classified copy: " + Shown(s, path) + " exists and was kept";
        }
      }
    } else {
      WriteWhole(path, writeCopy);
      written.push_back(Shown(s, path));
    }
  } catch (const IoError& e) {
    s.ShowMessage(e.what());
  }
  if (outcome.columnsLeftOut > 0)
    copyNote += (copyNote.empty() ? "" : "; ") + std::to_string(outcome.columnsLeftOut) +
                " element columns beyond 60 left out of the copy";

  std::string text;
  if (!written.empty()) {
    text = "\nwritten: ";
    for (std::size_t i = 0; i < written.size(); ++i) text += (i > 0 ? ", " : "") + written[i];
  }
  if (!copyNote.empty()) text += "\n" + copyNote;
  return text;
}

}  // namespace

const ClassTemplate* ChosenTemplate(const Session& s) {
  const ClassificationState& c = s.classification;
  const DiagramKind kind = s.shell.diagramKind;
  if (c.chosen < 0 || c.chosen >= static_cast<int>(c.catalogue.templates.size())) return nullptr;
  const ClassTemplate& tpl = c.catalogue.templates[static_cast<std::size_t>(c.chosen)];
  const DiagramKind drawn = tpl.kind == TemplateKind::triangle ? DiagramKind::triangle : DiagramKind::xy;
  return kind == drawn ? &tpl : nullptr;
}

DiagramUnderlay ChosenUnderlay(const Session& s) {
  const ClassTemplate* tpl = ChosenTemplate(s);
  return tpl ? BuildUnderlay(*tpl, s.plot) : DiagramUnderlay{};
}

void DropClassification(Session& s) {
  s.classification.chosen = -1;
  s.classification.plotted.clear();
}

void LoadClassification(Session& s) {
  ClassificationState& c = s.classification;
  c.catalogue = LoadClassTemplates(ClassificationFolder(s.shell.programFolder));
  for (const std::string& message : c.catalogue.messages) s.ShowMessage(message);
  // Menu items are found by their captions: a template named as an item already in the
  // menu is left out, and so is any beyond the items of the menu.
  std::vector<ClassTemplate> kept;
  for (ClassTemplate& tpl : c.catalogue.templates) {
    const bool taken =
        FindMenuByCaption(s.model, tpl.name).has_value() ||
        std::any_of(kept.begin(), kept.end(), [&](const ClassTemplate& k) { return k.name == tpl.name; });
    std::string fault;
    if (taken)
      fault = tpl.fileName + ": the name \"" + tpl.name + "\" is already an item of the menu";
    else if (static_cast<int>(kept.size()) == kClassifyItemCount)
      fault = tpl.fileName + ": the Classify menu holds " + std::to_string(kClassifyItemCount) + " templates";
    if (!fault.empty()) {
      c.catalogue.messages.push_back(fault + "; left out");
      s.ShowMessage(c.catalogue.messages.back());
      continue;
    }
    kept.push_back(std::move(tpl));
  }
  c.catalogue.templates = std::move(kept);
  for (int k = 0; k < kClassifyItemCount; ++k) {
    MenuItem& item = s[ClassifyItem(k)];
    const bool used = k < static_cast<int>(c.catalogue.templates.size());
    item.caption = used ? c.catalogue.templates[static_cast<std::size_t>(k)].name : "";
    item.hint = used ? c.catalogue.templates[static_cast<std::size_t>(k)].source : "";
    item.visible = used;
  }
}

void ClassifyDataSetOpened(Session& s) {
  const ShellState& sh = s.shell;
  DropClassification(s);
  s.classification.fieldsHeader = sh.axisHeaders[0];
  // The element columns: the data file's (in a list, the second file's), or both files'.
  int elements = sh.inputMode == InputMode::list ? sh.axisHeaders[1].elementCount : sh.axisHeaders[0].elementCount;
  if (sh.inputMode == InputMode::separateXY) elements += sh.axisHeaders[1].elementCount;
  s[M::mnClassify].visible = elements > 0 && !s.classification.catalogue.templates.empty();
}

void RecomputeClassPoints(Session& s) {
  ShellState& sh = s.shell;
  PlotState& plot = s.plot;
  const MarkFields marks{.codes = sh.csFromOneField, .automatic = sh.autoSymbols};
  BeginMarks(plot, marks);
  ClearPoints(plot);
  std::uint32_t count = 0;
  bool first = true;
  const std::vector<std::array<float, 2>>& plotted = s.classification.plotted;
  std::size_t i = 0;
  for (const SampleNode* node = s.samples.head; node && i < plotted.size(); node = node->next, ++i) {
    const auto [x, y] = plotted[i];
    if (std::isnan(x) || std::isnan(y) || !IsSelected(plot, node->row)) continue;
    const ColourSymbol cs = MarkRow(plot, node->row, marks);
    if (cs.symbol == 0 || cs.colour == 0) continue;
    if (first) {
      plot.dataMin = {x, y};
      plot.dataMax = {x, y};
      first = false;
    } else {
      plot.dataMin = {std::min(plot.dataMin[0], x), std::min(plot.dataMin[1], y)};
      plot.dataMax = {std::max(plot.dataMax[0], x), std::max(plot.dataMax[1], y)};
    }
    if (RoomForPoint(plot, count + 1)) {
      ++count;
      plot.pointXY[count] = {x, y};
      plot.pointLabel[count] = PointLabel(plot, node->row);
      plot.pointSymbol[count] = cs.symbol;
      plot.pointColour[count] = cs.colour;
      plot.pointSample[count] = PointSampleOf(*node);
    }
  }
  sh.pointCount = count;
  ShowRange(s, 0);
  ShowRange(s, 1);
}

void ClassifyCommand(Session& s, int item) {
  ClassificationState& c = s.classification;
  if (item < 0 || item >= static_cast<int>(c.catalogue.templates.size())) return;
  const ClassTemplate& tpl = c.catalogue.templates[static_cast<std::size_t>(item)];
  const bool triangle = tpl.kind == TemplateKind::triangle;

  // An X-Y or triangle diagram as its command starts one, keeping the samples selected
  // and the page of small diagrams being filled: a set of classification diagrams of
  // one data set is a page a geochemist wants to print together.
  const std::uint32_t selectionField = s.plot.selectionField;
  const SlotList selectionValues = s.plot.selectionValues;
  DiagramCommand(s, triangle ? DiagramKind::triangle : DiagramKind::xy, true);
  s.plot.selectionField = selectionField;
  s.plot.selectionValues = selectionValues;
  c.chosen = item;
  SetTemplateFrame(s, tpl);
  for (C id : kAxisControls) s[id].visible = false;

  const std::vector<ClassResult> results = ClassifyDataSet(s, tpl);
  c.plotted.clear();
  c.plotted.reserve(results.size());
  for (const ClassResult& r : results) {
    const std::array<double, 3> v = PlottedValues(tpl, r);
    const bool placed = r.placed && std::isfinite(v[0]) && std::isfinite(v[1]);
    c.plotted.push_back(placed ? std::array<float, 2>{static_cast<float>(v[0]), static_cast<float>(v[1])}
                               : std::array<float, 2>{NAN, NAN});
  }
  RecomputeClassPoints(s);
  // Only a spider names what the diagram window shows (its normalisation). The legend
  // names a classification, and the window takes its own caption again rather than keep
  // the name of a spider drawn before.
  s[WindowId::TImageForm].caption = ControlModel::Defined()[WindowId::TImageForm].caption;
  DrawCommand(s);
  s[C::btnDraw].visible = true;

  std::string summary = Summary(tpl, results);
  summary += WriteResults(s, tpl, results);
  s.ShowMessage(summary);
}

}  // namespace geo
