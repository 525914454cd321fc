// File > "Export Diagram...": the diagram drawn and its legend written as one figure for
// a paper (PDF, SVG or PNG, drawn by the windows' own drawing code on the front end's
// device), with a notes file beside it that names the data and the settings drawn.
#include <algorithm>
#include <filesystem>

#include "base/atomic_file.h"
#include "base/io.h"
#include "base/numbers.h"
#include "base/text_utils.h"
#include "base/version.h"
#include "import/encoding.h"
#include "shell/commands.h"
#include "shell/shell.h"

namespace geo {

namespace {

using C = ControlId;
using K = DiagramKind;

// The first line of every notes file: a file of that name that does not begin with it
// is someone's own and is never replaced.
constexpr std::string_view kNotesSignature = "Figure notes of Drawing Tools for Geochemical Data";

std::string Lower(std::string_view text) { return LowerAZ(text); }

std::string_view Extension(std::string_view path) {
  const std::size_t slash = path.find_last_of('/');
  const std::size_t dot = path.find_last_of('.');
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return {};
  return path.substr(dot);
}

std::string UnknownExtension(const std::string& path) {
  return "Cannot export " + path + ": the file name must end in .pdf, .svg or .png";
}

std::string Unpadded(std::string_view text) {
  while (!text.empty() && text.back() == '.') text.remove_suffix(1);
  return std::string(text);
}

// A FIELD by its number, as the FIELDS list names it.
std::string FieldName(const Session& s, int field) {
  const std::vector<std::string>& names = s.model[C::ListBoxField].items;
  if (field < 1 || field > static_cast<int>(names.size())) return "FIELD " + std::to_string(field);
  std::string_view n = names[static_cast<std::size_t>(field - 1)];
  if (!n.empty() && n.front() == '.') n.remove_prefix(1);
  return Unpadded(n);
}

// The values of a list of 7-character slots: "BASALT, DACITE".
std::string SlotValues(const std::string& slots) {
  std::string out;
  for (std::size_t i = 0; i + 7 <= slots.size(); i += 7) {
    if (!out.empty()) out += ", ";
    out += Unpadded(std::string_view(slots).substr(i, 7));
  }
  return out;
}

std::string KindName(K kind) {
  switch (kind) {
    case K::xy: return "X-Y";
    case K::triangle: return "triangle";
    case K::profile: return "profile";
    case K::histogram: return "histogram";
    case K::spider: return "spider";
    case K::none: break;
  }
  return "none";
}

std::string AxisRange(const PlotState& plot, int axis) {
  const auto i = static_cast<std::size_t>(axis);
  if (plot.logScale[i])
    return "logarithmic, " + std::to_string(plot.modules[i]) + " decades up to " + FormatGeneral5(plot.logMax[i]);
  return "linear, " + FormatGeneral5(plot.axisMin[i]) + " to " + FormatGeneral5(plot.axisMax[i]);
}

// How the points take their colours and symbols, as ComputeXYPoints decides it.
std::string Marks(const Session& s) {
  const ShellState& sh = s.shell;
  const PlotState& plot = s.plot;
  if (sh.csFromOneField && plot.codeField != 0) return "colour and symbol codes of " + FieldName(s, plot.codeField);
  if (sh.autoSymbols) return "automatic colours and symbols by " + FieldName(s, plot.autoField);
  if (sh.diagramKind == K::spider) return "a colour and symbol for each sample";
  std::string marks = plot.symbolField == 0 ? "filled squares" : "symbols of " + FieldName(s, plot.symbolField);
  marks += plot.colourField == 0 ? ", red" : ", colours of " + FieldName(s, plot.colourField);
  return marks;
}

std::string Normalisation(const Session& s) {
  const ShellState& sh = s.shell;
  switch (sh.diagramKind) {
    case K::spider: {
      std::string name = sh.spiderNormName;
      const std::string label = Unpadded(s.spider.normLabel.view());
      if (!label.empty()) name += " (" + label + ")";
      return name;
    }
    case K::profile:
      return sh.profileMax100 ? "each element to 100 at its largest value" : "none";
    case K::xy:
    case K::triangle:
    case K::histogram:
      return "none";
    case K::none:
      break;
  }
  return "none";
}

// The names of the elements flagged, from a header's element names.
std::string FlaggedElements(const Forme& header, const PresentFlags& flags, bool mapped, const ColumnMap& map) {
  std::string out;
  for (int k = 1; k <= header.elementCount && k <= kMaxElements; ++k) {
    const auto ki = static_cast<std::size_t>(k);
    if (!flags[ki] || (mapped && map[ki] == 0)) continue;
    if (!out.empty()) out += " ";
    out += Unpadded(header.elementNames[ki].view());
  }
  return out;
}

// The notes are UTF-8 throughout, so that they read the same in any editor beside the
// figure: the texts of the data set, which the program keeps in Windows-1252, are
// converted, and a path is written as the file system gives it when it is UTF-8 (as on
// nearly every system), read as Windows-1252 when it is not.
class NotesText {
 public:
  void Text(std::string_view line) {
    text_.append(line);
    text_ += "\r\n";
  }
  // A text of the program or of the data set.
  void Line(std::string_view name, std::string_view value) { Utf8Line(name, Windows1252ToUtf8(value)); }
  // A path: whole from the root, so that the figure can be traced from wherever the notes
  // are read.
  void Path(std::string_view name, const std::string& path) {
    std::error_code ec;
    const std::filesystem::path whole = std::filesystem::absolute(path, ec);
    const std::string text = ec ? path : whole.lexically_normal().string();
    Utf8Check check;
    check.Feed(text);
    Utf8Line(name, check.Valid() ? text : Windows1252ToUtf8(text));
  }
  std::string Take() { return std::move(text_); }

 private:
  void Utf8Line(std::string_view name, std::string_view value) {
    text_.append(name);
    text_ += ": ";
    text_.append(value);
    text_ += "\r\n";
  }
  std::string text_;
};

// Refuses a notes name held by a file that is not the notes of a figure.
bool NotesNameFree(const std::string& notesPath) {
  LineReader existing;
  if (!existing.Open(notesPath)) return true;
  std::string first;
  existing.ReadLine(first);
  return first == kNotesSignature;
}

}  // namespace

std::optional<FigureFormat> FigureFormatOf(std::string_view path) {
  const std::string ext = Lower(Extension(path));
  if (ext == ".pdf") return FigureFormat::pdf;
  if (ext == ".svg") return FigureFormat::svg;
  if (ext == ".png") return FigureFormat::png;
  return std::nullopt;
}

std::string FigureNotesPath(const std::string& figurePath) { return figurePath + ".txt"; }

std::string FigureNotes(const Session& s, const FigureRequest& request) {
  const ShellState& sh = s.shell;
  const PlotState& plot = s.plot;
  NotesText notes;
  notes.Text(kNotesSignature);
  notes.Line("Program", "geodraw " + std::string(ProgramVersion()));
  notes.Path("Figure", request.path);
  switch (request.format) {
    case FigureFormat::pdf: notes.Line("Format", "PDF, " + FormatGeneral5(request.widthMm) + " mm wide"); break;
    case FigureFormat::svg: notes.Line("Format", "SVG, " + FormatGeneral5(request.widthMm) + " mm wide"); break;
    case FigureFormat::png:
      notes.Line("Format", "PNG, " + FormatGeneral5(request.widthMm) + " mm wide at " + std::to_string(request.dpi) +
                               " dpi");
      break;
  }
  notes.Line("Diagram", KindName(sh.diagramKind));
  const std::string& folder = sh.programFolder;
  switch (sh.inputMode) {
    case InputMode::single: notes.Path("Data file", ResolveFileName(folder, sh.xFileName)); break;
    case InputMode::list:
      notes.Path("List file", ResolveFileName(folder, sh.listFileName));
      notes.Path("Data file", ResolveFileName(folder, sh.xFileName));
      break;
    case InputMode::separateXY:
      notes.Path("X file", ResolveFileName(folder, sh.xFileName));
      notes.Path("Y file", ResolveFileName(folder, sh.yFileName));
      break;
  }
  notes.Line("Title of the data", sh.axisHeaders[0].title);
  notes.Line("Samples in the data", std::to_string(s.samples.count));

  const auto atoms = [&](int axis) {
    return s.axisExpressions[static_cast<std::size_t>(axis)].atom ? " (atom proportions)" : "";
  };
  switch (sh.diagramKind) {
    case K::xy:
      notes.Line("X", sh.axisTitle[0] + atoms(0));
      notes.Line("Y", sh.axisTitle[1] + atoms(1));
      notes.Line("X axis", AxisRange(plot, 0));
      notes.Line("Y axis", AxisRange(plot, 1));
      break;
    case K::triangle:
      notes.Line("X", sh.axisTitle[0] + atoms(0));
      notes.Line("Y", sh.axisTitle[1] + atoms(1));
      notes.Line("Z", sh.axisTitle[2] + atoms(2));
      notes.Line("Triangle", std::string(plot.trgDown ? "apex down, " : "") + "X " + std::to_string(plot.triXMin) +
                                 " to " + std::to_string(plot.triXMax) + " %, Y " + std::to_string(plot.triYMin) +
                                 " to " + std::to_string(plot.triYMax) + " % of X + Y + Z");
      break;
    case K::profile:
      notes.Line("X", sh.axisTitle[0] + atoms(0));
      notes.Line("Elements", FlaggedElements(sh.axisHeaders[1], sh.profileFlags, false, {}));
      notes.Line("X axis", AxisRange(plot, 0));
      notes.Line("Y axis", AxisRange(plot, 1));
      break;
    case K::histogram:
      notes.Line("X", sh.axisTitle[0] + atoms(0));
      notes.Line("X axis", AxisRange(plot, 0));
      notes.Line("Classes", sh.logHisto ? "30 of the logarithm of X" : "30 of X");
      break;
    case K::spider:
      notes.Line("Elements", FlaggedElements(s.spider.normHeader, sh.spiderFlags, true, s.spider.spiderMap));
      notes.Line("Y axis", AxisRange(plot, 1));
      break;
    case K::none:
      break;
  }
  notes.Line("Zero and negative values", s.zeroOk ? "counted" : "left out");
  notes.Line("Selection", plot.selectionField == 0 ? "every sample"
                                                   : FieldName(s, plot.selectionField) + " is one of " +
                                                         SlotValues(plot.selectionValues));
  if (sh.diagramKind == K::xy || sh.diagramKind == K::triangle || sh.diagramKind == K::spider)
    notes.Line("Marks", Marks(s));
  if (sh.diagramKind == K::xy || sh.diagramKind == K::triangle)
    notes.Line("Labels", plot.mute ? "none" : FieldName(s, plot.labelField));
  notes.Line("Normalisation", Normalisation(s));
  if (sh.diagramKind == K::spider) {
    std::string samples;
    for (int i = 1; i <= sh.legendCount && i <= kMaxSeries; ++i) {
      if (!samples.empty()) samples += ", ";
      samples += Unpadded(s.spider.seriesNames[static_cast<std::size_t>(i)].view());
    }
    notes.Line("Samples drawn", samples);
  }
  notes.Line("Points drawn", std::to_string(s.view.points.size()));
  return notes.Take();
}

std::optional<std::string> ExportDiagramFile(Session& s, const std::string& path, double widthMm, int dpi) {
  if (!s.view.drawn) return std::string("There is no diagram to export: draw one first (DRAW)");
  if (!DiagramCurrent(s))
    return std::string("The settings have changed since the diagram was drawn: press DRAW, then export it");
  const std::optional<FigureFormat> format = FigureFormatOf(path);
  if (!format) return UnknownExtension(path);
  if (!(widthMm >= kMinFigureWidthMm && widthMm <= kMaxFigureWidthMm))
    return "The width of a figure is from " + FormatGeneral5(kMinFigureWidthMm) + " to " +
           FormatGeneral5(kMaxFigureWidthMm) + " mm";
  if (*format == FigureFormat::png && (dpi < kMinFigureDpi || dpi > kMaxFigureDpi))
    return "The resolution of a PNG figure is from " + std::to_string(kMinFigureDpi) + " to " +
           std::to_string(kMaxFigureDpi) + " dpi";
  const std::string notesPath = FigureNotesPath(path);
  if (!NotesNameFree(notesPath))
    return "Cannot export " + path + ": " + notesPath +
           " is there and holds something else than the notes of a figure; choose another name";

  FigureRequest request{path, *format, widthMm, dpi, s.shell.axisHeaders[0].title};
  // The notes go to a temporary first: a folder that cannot be written stops the export
  // before anything is drawn, and a figure that fails takes its notes with it.
  AtomicFileWriter notes;
  try {
    notes.Open(notesPath);
    notes.Write(FigureNotes(s, request));
  } catch (const IoError& e) {
    return std::string(e.what());
  }
  FigureContent content;
  const ShellState& sh = s.shell;
  content.diagram = {[&s](Canvas& c) { PaintDiagram(s, c); }, sh.plotWidth, sh.plotHeight};
  if (LegendDrawn(s)) {
    const WindowModel& legend = s[WindowId::TSymColForm];
    content.legend = {[&s](Canvas& c) { PaintLegend(s, c); }, legend.width, legend.height};
  }
  if (std::optional<std::string> error = s.frontEnd.WriteFigure(request, content)) return error;
  try {
    notes.Commit();
  } catch (const IoError& e) {
    return "The figure " + path + " is written, but not its notes: " + e.what();
  }
  s.exporting.folder = FolderOf(path);
  s.exporting.widthMm = widthMm;
  if (*format == FigureFormat::png) s.exporting.dpi = dpi;
  return std::nullopt;
}

void ExportCommand(Session& s) {
  if (!DiagramCurrent(s)) return;
  const std::string folder = s.exporting.folder.empty() ? s.shell.programFolder : s.exporting.folder;
  std::string name = KindName(s.shell.diagramKind);
  if (name == "X-Y") name = "xy";
  const FileDialogRequest request{FileDialogKind::Save,
                                  "Export Diagram",
                                  {{"PDF figure", {"*.pdf"}}, {"SVG figure", {"*.svg"}}, {"PNG image", {"*.png"}}},
                                  JoinPath(folder, name + ".pdf")};
  const std::optional<std::string> path = s.frontEnd.AskFileName(request);
  if (!path) return;
  const std::optional<FigureFormat> format = FigureFormatOf(*path);
  if (!format) {
    s.ShowMessage(UnknownExtension(*path));
    return;
  }
  s.exporting.path = *path;
  s.exporting.format = *format;
  s[C::lbExportFile].caption = BaseName(*path);
  s[C::edExportWidth].text = FormatGeneral5(s.exporting.widthMm);
  s[C::edExportDpi].text = std::to_string(s.exporting.dpi);
  const bool png = *format == FigureFormat::png;
  s[C::lbExportDpi].visible = png;
  s[C::edExportDpi].visible = png;
  s.modal = ModalState::ExportOptions;
  s[WindowId::TExportForm].visible = true;
}

void ExportOptionsOk(Session& s) {
  std::string widthText = s[C::edExportWidth].text;
  std::replace(widthText.begin(), widthText.end(), ',', '.');
  double width = 0;
  if (!ParseDecimalNumber(widthText, width) || !(width >= kMinFigureWidthMm && width <= kMaxFigureWidthMm)) {
    s.ShowMessage("The width is a number of millimetres from " + FormatGeneral5(kMinFigureWidthMm) + " to " +
                  FormatGeneral5(kMaxFigureWidthMm) + " (85 for one journal column, 180 for two)");
    return;
  }
  long long dpi = kDefaultFigureDpi;
  if (s.exporting.format == FigureFormat::png &&
      (!ParseWholeNumber(s[C::edExportDpi].text, dpi) || dpi < kMinFigureDpi || dpi > kMaxFigureDpi)) {
    s.ShowMessage("The resolution is a whole number of dots per inch from " + std::to_string(kMinFigureDpi) +
                  " to " + std::to_string(kMaxFigureDpi));
    return;
  }
  s.modal = ModalState::None;
  s[WindowId::TExportForm].visible = false;
  const std::string path = s.exporting.path;
  if (const std::optional<std::string> error = ExportDiagramFile(s, path, width, static_cast<int>(dpi))) {
    s.ShowMessage(*error);
    return;
  }
  s[C::lbDiagramStatus].caption = "Figure written: " + path + ", its notes: " + BaseName(FigureNotesPath(path));
}

}  // namespace geo
