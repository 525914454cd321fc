// File > "Export Diagram...": the diagram drawn and its legend written as one figure for
// a paper (PDF, SVG, PNG, TIFF or EPS), in the style made for papers or as the windows
// draw it, with a notes file beside it that names the data and the settings drawn; and
// File > "Export Plate...", several diagrams in one figure.
#include <algorithm>
#include <filesystem>

#include "base/atomic_file.h"
#include "base/io.h"
#include "base/numbers.h"
#include "base/text_utils.h"
#include "base/version.h"
#include "import/encoding.h"
#include "render/recording_canvas.h"
#include "shell/commands.h"
#include "shell/publication.h"
#include "shell/shell.h"

namespace geo {

namespace {

using C = ControlId;
using K = DiagramKind;

// The first line of every notes file: a file of that name that does not begin with it
// is someone's own and is never replaced.
constexpr std::string_view kNotesSignature = "Figure notes of Drawing Tools for Geochemical Data";

std::string Lower(std::string_view text) { return LowerAZ(text); }

// Returns the ending with its dot, or nothing when the last dot stands in a folder name:
// "run.2/fig" has its dot before the slash and gives no extension, while "run.2/fig.pdf" gives
// ".pdf". The view points into path, so it must not outlive it.
std::string_view Extension(std::string_view path) {
  const std::size_t slash = path.find_last_of('/');
  const std::size_t dot = path.find_last_of('.');
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return {};
  return path.substr(dot);
}

// Shared by the two commands and the two export functions, so that a wrong ending is answered with
// the same words wherever it is found.
std::string UnknownExtension(const std::string& path) {
  return "Cannot export " + path + ": the file name must end in .pdf, .svg, .png, .tif or .eps";
}

// The Format line of the notes. The resolution is named for PNG and TIFF alone, as CheckSize tests
// it for image formats alone.
std::string FormatLine(const FigureRequest& request) {
  const std::string width = FormatGeneral5(request.widthMm) + " mm wide";
  const std::string dpi = " at " + std::to_string(request.dpi) + " dpi";
  switch (request.format) {
    case FigureFormat::pdf: return "PDF, " + width;
    case FigureFormat::svg: return "SVG, " + width;
    case FigureFormat::png: return "PNG, " + width + dpi;
    case FigureFormat::tiff: return "TIFF, " + width + dpi;
    case FigureFormat::eps: return "EPS, " + width;
  }
  // Reached only by a value outside the enumeration; the switch has no default, so that a compiler
  // can warn when a new format is not handled above.
  return width;
}

std::string LegendPlaceName(LegendPlace p) {
  switch (p) {
    case LegendPlace::right: return "right";
    case LegendPlace::below: return "below";
    case LegendPlace::inside: return "inside";
  }
  return "right";
}

std::string RangeText(double a, double b) { return FormatGeneral5(a) + " to " + FormatGeneral5(b); }

// Takes the filling dots off the end of a fixed-width name: "SIO2...." becomes "SIO2", and a text
// of nothing but dots becomes empty. Dots inside the text stay, but a last dot that belongs to the
// text goes too.
std::string Unpadded(std::string_view text) {
  while (!text.empty() && text.back() == '.') text.remove_suffix(1);
  return std::string(text);
}

// A FIELD by its number, as the FIELDS list names it.
std::string FieldName(const Session& s, int field) {
  // Fields count from 1 while items counts from 0, so field 3 is items[2]. A number outside the
  // list, 0 included, is written as "FIELD n" instead of being used as an index.
  const std::vector<std::string>& names = s.model[C::ListBoxField].items;
  if (field < 1 || field > static_cast<int>(names.size())) return "FIELD " + std::to_string(field);
  std::string_view n = names[static_cast<std::size_t>(field - 1)];
  // One leading dot is not part of the name shown: ".ROCK.." gives "ROCK". PlateCommand strips the
  // names of its list in the same way.
  if (!n.empty() && n.front() == '.') n.remove_prefix(1);
  return Unpadded(n);
}

// The values of a value list: "BASALT, DACITE" (whole values as they are).
std::string SlotValues(const SlotList& slots) {
  std::string out;
  // Slots count from 1 up to and including Count(); an empty list gives an empty text.
  for (std::size_t i = 1; i <= slots.Count(); ++i) {
    if (!out.empty()) out += ", ";
    // Whole values may end in a dot of their own, so the filling is stripped from the others
    // alone.
    out += slots.Whole() ? std::string(slots.At(i)) : Unpadded(slots.At(i));
  }
  return out;
}

// Serves the notes and also the file name that ExportCommand suggests; that command replaces "X-Y"
// by name, so a change of that text has to be made there as well.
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

// Axis 0 is X and 1 is Y. A logarithmic axis is told by its upper end and its length: with modules
// 3 and logMax 1000 the text is "logarithmic, 3 decades up to 1000", an axis that starts at 1.
std::string AxisRange(const PlotState& plot, int axis) {
  const auto i = static_cast<std::size_t>(axis);
  if (plot.logScale[i])
    return "logarithmic, " + std::to_string(plot.modules[i]) + " decades up to " + FormatGeneral5(plot.logMax[i]);
  return "linear, " + FormatGeneral5(plot.axisMin[i]) + " to " + FormatGeneral5(plot.axisMax[i]);
}

// How the points take their colours and symbols, as ComputeXYPoints decides it.
std::string Marks(const Session& s) {
  // The order of the tests is the order of precedence: one field for both codes, then automatic
  // marks, then the marks of a spider, and last the separate symbol and colour fields. Testing the
  // separate fields earlier would describe settings that are overridden.
  const ShellState& sh = s.shell;
  const PlotState& plot = s.plot;
  if (sh.csFromOneField && plot.codeField != 0) return "colour and symbol codes of " + FieldName(s, plot.codeField);
  if (sh.autoSymbols) return "automatic colours and symbols by " + FieldName(s, plot.autoField);
  if (sh.diagramKind == K::spider) return "a colour and symbol for each sample";
  // Field 0 means that no field is chosen. With symbolField 0 and colourField 4 the text is
  // "filled squares, colours of " and the name of field 4.
  std::string marks = plot.symbolField == 0 ? "filled squares" : "symbols of " + FieldName(s, plot.symbolField);
  marks += plot.colourField == 0 ? ", red" : ", colours of " + FieldName(s, plot.colourField);
  return marks;
}

// For a spider this is the name of the normalisation with its label in brackets, the brackets
// being left out when the label is empty once its filling is gone. A profile is normalised only
// while profileMax100 is on; the other kinds report "none".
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
  // Elements count from 1 to elementCount, and flags, names and map share that index; entry 0 is
  // not used.
  for (int k = 1; k <= header.elementCount; ++k) {
    const auto ki = static_cast<std::size_t>(k);
    // With mapped set, a flagged element whose map entry is 0 is left out. The test of mapped
    // comes first, so a profile can pass an empty map that is never looked at.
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
    // Appends a line exactly as given, without conversion, so the caller must pass UTF-8 or plain
    // ASCII.
    text_.append(line);
    text_ += "\r\n";
  }
  // A text of the program or of the data set.
  void Line(std::string_view name, std::string_view value) { Utf8Line(name, Windows1252ToUtf8(value)); }
  // A path: whole from the root, so that the figure can be traced from wherever the notes
  // are read.
  void Path(std::string_view name, const std::string& path) {
    // The error code form of absolute does not throw; when it fails the path is written as it was
    // passed. lexically_normal then folds "." and ".." by the text alone, so "/a/b/../c" becomes
    // "/a/c" without the disk being asked and with symbolic links left as they are.
    std::error_code ec;
    const std::filesystem::path whole = std::filesystem::absolute(path, ec);
    const std::string text = ec ? path : whole.lexically_normal().string();
    Utf8Check check;
    check.Feed(text);
    Utf8Line(name, check.Valid() ? text : Windows1252ToUtf8(text));
  }
  // Moves the text out, so it is called once, after the last line has been added.
  std::string Take() { return std::move(text_); }

 private:
  void Utf8Line(std::string_view name, std::string_view value) {
    // The value must already be UTF-8: Line converts it first and Path checks it first. Sending a
    // converted text through Line would encode its accented letters twice.
    text_.append(name);
    text_ += ": ";
    text_.append(value);
    text_ += "\r\n";
  }
  std::string text_;
};

// Refuses a notes name held by a file that is not the notes of a figure.
bool NotesNameFree(const std::string& notesPath) {
  // A name is free when Open finds no file there, or when the first line is the signature that the
  // exports write. An existing empty file has no signature and therefore counts as someone's own.
  LineReader existing;
  if (!existing.Open(notesPath)) return true;
  std::string first;
  existing.ReadLine(first);
  return first == kNotesSignature;
}


// Writes the figure of content and its notes as one: both go to temporaries first, each
// written whole and forced to the disk, and only then take their names, so that a write
// that fails anywhere (a full disk, a folder that cannot be written) leaves the figure
// and the notes of before as they were.
std::optional<std::string> WriteWithNotes(Session& s, const FigureRequest& request, const FigureContent& content,
                                          const std::string& notesText) {
  // The name of the notes is tested before any temporary is opened, so a refusal here has written
  // nothing.
  const std::string notesPath = FigureNotesPath(request.path);
  if (!NotesNameFree(notesPath))
    return "Cannot export " + request.path + ": " + notesPath +
           " is there and holds something else than the notes of a figure; choose another name";
  AtomicFileWriter notes;
  AtomicFileWriter figure;
  try {
    // The notes first: a folder that cannot be written stops the export before anything
    // is drawn.
    notes.Open(notesPath);
    notes.Write(notesText);
    figure.Open(request.path);
    // A figure the front end could not draw returns before either Publish, so neither file takes
    // its final name.
    if (std::optional<std::string> error = s.frontEnd.WriteFigure(request, content, figure)) return error;
    // Both files are prepared before the first is published. With the order Prepare, Publish for
    // one and then for the other, a failure while preparing the notes would come after the old
    // figure had been replaced.
    figure.Prepare();
    notes.Prepare();
    figure.Publish();
    notes.Publish();
  } catch (const IoError& e) {
    // The failures of the writers arrive as IoError and leave as a text, which the OK handlers
    // show in a message; nullopt means success.
    return std::string(e.what());
  }
  return std::nullopt;
}

// Returns the message for a width or resolution out of range, or nullopt. The OK handlers test the
// same limits on what was typed; this test covers callers that reach the export functions in
// another way.
std::optional<std::string> CheckSize(FigureFormat format, double widthMm, int dpi) {
  // Written as a negated "inside the range" because a NaN fails both comparisons and is refused
  // this way; "below or above" would let it pass.
  if (!(widthMm >= kMinFigureWidthMm && widthMm <= kMaxFigureWidthMm))
    return "The width of a figure is from " + FormatGeneral5(kMinFigureWidthMm) + " to " +
           FormatGeneral5(kMaxFigureWidthMm) + " mm";
  if (IsImageFormat(format) && (dpi < kMinFigureDpi || dpi > kMaxFigureDpi))
    return std::string("The resolution of a ") + (format == FigureFormat::png ? "PNG" : "TIFF") + " figure is from " +
           std::to_string(kMinFigureDpi) + " to " + std::to_string(kMaxFigureDpi) + " dpi";
  return std::nullopt;
}

// The texts of the notes that only the publication style has.
void PublicationNotes(NotesText& notes, const Session& s, const PubScene& scene, bool plate) {
  // These lines follow the common ones: the diagram export appends them to a finished text, the
  // plate export adds them to its own notes. For a plate the legend place "inside" is noted as
  // "right".
  const ExportState& e = s.exporting;
  notes.Line("Style", "publication, legend " + LegendPlaceName(plate && e.options.legend == LegendPlace::inside
                                                                    ? LegendPlace::right
                                                                    : e.options.legend));
  // Titles and zoom belong to the one diagram drawn, so the notes of a plate do not carry them;
  // its panels are named by ExportPlateFile.
  if (!plate) {
    const std::array<std::string, 3> titles = FigureTitles(s);
    const std::array<bool, 3> used = FigureTitlesUsed(s);
    const char* names[] = {"X title", "Y title", "Z title"};
    for (std::size_t a = 0; a < 3; ++a)
      if (used[a]) notes.Line(names[a], titles[a]);
    if (e.zoom) notes.Line("Zoom", "X " + RangeText(e.zoom->x1, e.zoom->x2) + ", Y " + RangeText(e.zoom->y1, e.zoom->y2));
  }
  // One line for each thing the layout left out, so the reader of the figure learns what it does
  // not show.
  for (const std::string& left : scene.leftOut) notes.Line("Left out", left);
}

}  // namespace

// The format follows from the ending alone, in capitals or small letters: "FIG.PDF" is a PDF, and
// .tif and .tiff are both TIFF. Another ending or none gives nullopt, which the callers turn into
// the UnknownExtension message.
std::optional<FigureFormat> FigureFormatOf(std::string_view path) {
  const std::string ext = Lower(Extension(path));
  if (ext == ".pdf") return FigureFormat::pdf;
  if (ext == ".svg") return FigureFormat::svg;
  if (ext == ".png") return FigureFormat::png;
  if (ext == ".tif" || ext == ".tiff") return FigureFormat::tiff;
  if (ext == ".eps") return FigureFormat::eps;
  return std::nullopt;
}

// The ending is added to the whole name and does not replace the figure's own: "fig.pdf" has
// "fig.pdf.txt" and "fig.svg" has "fig.svg.txt", so two formats of one diagram keep separate
// notes.
std::string FigureNotesPath(const std::string& figurePath) { return figurePath + ".txt"; }

// Builds the part of the notes common to both styles from the present settings of the session.
// They describe the figure only while those settings are the ones it was drawn with, which
// ExportDiagramFile checks before it calls this.
std::string FigureNotes(const Session& s, const FigureRequest& request) {
  const ShellState& sh = s.shell;
  const PlotState& plot = s.plot;
  NotesText notes;
  // Must stay the first line: NotesNameFree compares the first line with it, and with anything
  // above it the next export to the same name would be refused.
  notes.Text(kNotesSignature);
  notes.Line("Program", "geodraw " + std::string(ProgramVersion()));
  notes.Path("Figure", request.path);
  notes.Line("Format", FormatLine(request));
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

  // The remark put behind an axis title when that axis is computed in atom proportions, empty
  // otherwise.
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
      // The ranges are percentages of the sum of the three: with X from 0 to 50 and Y from 20 to
      // 70 the line reads "X 0 to 50 %, Y 20 to 70 % of X + Y + Z", with "apex down, " in front
      // for a triangle turned over.
      notes.Line("Triangle", std::string(plot.trgDown ? "apex down, " : "") + "X " + std::to_string(plot.triXMin) +
                                 " to " + std::to_string(plot.triXMax) + " %, Y " + std::to_string(plot.triYMin) +
                                 " to " + std::to_string(plot.triYMax) + " % of X + Y + Z");
      break;
    case K::profile:
      notes.Line("X", sh.axisTitle[0] + atoms(0));
      // The elements of a profile come from the header of the second axis and need no column map,
      // hence false and the empty map.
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
    // The names of the series count from 1. The second limit keeps the index within kMaxSeries
    // even if legendCount is larger.
    for (int i = 1; i <= sh.legendCount && i <= kMaxSeries; ++i) {
      if (!samples.empty()) samples += ", ";
      samples += Unpadded(s.spider.seriesNames[static_cast<std::size_t>(i)].view());
    }
    notes.Line("Samples drawn", samples);
  }
  // Counts the points held by the view, not the samples of the data set, so this number can differ
  // from "Samples in the data".
  notes.Line("Points drawn", std::to_string(s.view.points.size()));
  return notes.Take();
}

// Exports in the style last chosen in the options; ExportOptionsOk uses this form after it has
// stored that choice.
std::optional<std::string> ExportDiagramFile(Session& s, const std::string& path, double widthMm, int dpi) {
  return ExportDiagramFile(s, path, widthMm, dpi, s.exporting.style);
}

// Text is measured by the front end's own canvas when it has one, so that the layout fits the
// letters it will draw; a front end without one returns null and the recording canvas is used in
// its place.
PubScene LayOut(Session& s, const PubFigure& figure) {
  RecordingCanvas fixed;
  Canvas* metrics = s.frontEnd.FigureMetrics();
  return LayoutFigure(figure, metrics != nullptr ? *metrics : fixed);
}

std::optional<std::string> ExportDiagramFile(Session& s, const std::string& path, double widthMm, int dpi,
                                             FigureStyle style) {
  // "Nothing drawn" is tested before "settings changed", so that each case gets its own advice.
  // The second test matters for the notes: they are made from the settings of now and would
  // describe a diagram other than the one drawn.
  if (!s.view.drawn) return std::string("There is no diagram to export: draw one first (DRAW)");
  if (!DiagramCurrent(s))
    return std::string("The settings have changed since the diagram was drawn: press DRAW, then export it");
  const std::optional<FigureFormat> format = FigureFormatOf(path);
  if (!format) return UnknownExtension(path);
  if (auto bad = CheckSize(*format, widthMm, dpi)) return bad;

  FigureRequest request{path, *format, widthMm, dpi, s.shell.axisHeaders[0].title, style};
  std::string notes = FigureNotes(s, request);
  FigureContent content;
  // Declared outside the branch because content keeps a pointer to it, which must hold until
  // WriteWithNotes has returned.
  PubScene scene;
  if (style == FigureStyle::publication) {
    scene = LayOut(s, DiagramFigure(s));
    if (scene.Empty()) return "Cannot export " + path + ": nothing is drawn";
    content.scene = &scene;
    NotesText more;
    PublicationNotes(more, s, scene, false);
    notes += more.Take();
  } else {
    const ShellState& sh = s.shell;
    // The painters hold the session by reference and are run by the front end during
    // WriteWithNotes, so they must not be kept beyond this call.
    content.diagram = {[&s](Canvas& c) { PaintDiagram(s, c); }, sh.plotWidth, sh.plotHeight};
    // Without a legend on the diagram, content.legend stays as it was constructed and only the
    // diagram is handed over.
    if (LegendDrawn(s)) {
      const WindowModel& legend = s[WindowId::TSymColForm];
      content.legend = {[&s](Canvas& c) { PaintLegend(s, c); }, legend.width, legend.height};
    }
  }
  // Folder, width and resolution are remembered only after the files are written, so a failed
  // export does not change what the next dialog offers.
  if (std::optional<std::string> error = WriteWithNotes(s, request, content, notes)) return error;
  s.exporting.folder = FolderOf(path);
  s.exporting.widthMm = widthMm;
  // For the other formats dpi is just the default that ExportOptionsOk passes on; storing it would
  // overwrite the resolution the user last chose for an image.
  if (IsImageFormat(*format)) s.exporting.dpi = dpi;
  return std::nullopt;
}

// Makes the plate from the session and the request, without testing here that a diagram is drawn
// or current. The panels are built and laid out before any file is opened, so an impossible plate
// leaves the disk untouched.
std::optional<std::string> ExportPlateFile(Session& s, const std::string& path, const PlateRequest& plate,
                                           double widthMm, int dpi) {
  const std::optional<FigureFormat> format = FigureFormatOf(path);
  if (!format) return UnknownExtension(path);
  if (auto bad = CheckSize(*format, widthMm, dpi)) return bad;
  PubFigure figure;
  if (std::optional<std::string> error = PlateFigure(s, plate, figure)) return "Cannot export " + path + ": " + *error;
  const PubScene scene = LayOut(s, figure);
  if (scene.Empty()) return "Cannot export " + path + ": nothing is drawn";
  // A plate has the publication style whatever style is chosen for single diagrams.
  FigureRequest request{path, *format, widthMm, dpi, s.shell.axisHeaders[0].title, FigureStyle::publication};
  NotesText notes;
  // The signature comes first here too, for the same test in NotesNameFree.
  notes.Text(kNotesSignature);
  notes.Line("Program", "geodraw " + std::string(ProgramVersion()));
  notes.Path("Figure", path);
  notes.Line("Format", FormatLine(request));
  notes.Line("Diagram", PlateName(plate));
  const ShellState& sh = s.shell;
  switch (sh.inputMode) {
    case InputMode::single: notes.Path("Data file", ResolveFileName(sh.programFolder, sh.xFileName)); break;
    case InputMode::list:
      notes.Path("List file", ResolveFileName(sh.programFolder, sh.listFileName));
      notes.Path("Data file", ResolveFileName(sh.programFolder, sh.xFileName));
      break;
    case InputMode::separateXY:
      notes.Path("X file", ResolveFileName(sh.programFolder, sh.xFileName));
      notes.Path("Y file", ResolveFileName(sh.programFolder, sh.yFileName));
      break;
  }
  notes.Line("Title of the data", sh.axisHeaders[0].title);
  notes.Line("Samples in the data", std::to_string(s.samples.count));
  for (std::size_t i = 0; i < figure.panels.size(); ++i) {
    const PubPanel& p = figure.panels[i];
    // A triangle is named by its three apices, another panel as "X against Y". A panel without an
    // X title gives its Y title alone, so no stray " against " is written.
    const std::string what = p.kind == PanelKind::triangle
                                 ? p.apices[0] + ", " + p.apices[1] + ", " + p.apices[2]
                                 : (p.x.title.empty() ? std::string() : p.x.title + " against ") + p.y.title;
    notes.Line("Panel " + p.letter, what + ", " + std::to_string(p.points.size()) + " points");
  }
  notes.Line("Selection", s.plot.selectionField == 0 ? "every sample"
                                                     : FieldName(s, s.plot.selectionField) + " is one of " +
                                                           SlotValues(s.plot.selectionValues));
  PublicationNotes(notes, s, scene, true);
  FigureContent content;
  content.scene = &scene;
  if (std::optional<std::string> error = WriteWithNotes(s, request, content, notes.Take())) return error;
  // Only the folder is kept here; PlateOptionsOk keeps the resolution.
  s.exporting.folder = FolderOf(path);
  return std::nullopt;
}

// First half of the export: asks for the name, fills the options window and opens it. Nothing is
// written until ExportOptionsOk. When the diagram is not current the command ends without a
// message.
void ExportCommand(Session& s) {
  if (!DiagramCurrent(s)) return;
  const std::string folder = s.exporting.folder.empty() ? s.shell.programFolder : s.exporting.folder;
  std::string name = KindName(s.shell.diagramKind);
  // "X-Y" serves as a title; the suggested file is "xy.pdf".
  if (name == "X-Y") name = "xy";
  const FileDialogRequest request{FileDialogKind::Save,
                                  "Export Diagram",
                                  {{"PDF figure", {"*.pdf"}},
                                   {"SVG figure", {"*.svg"}},
                                   {"PNG image", {"*.png"}},
                                   {"TIFF image", {"*.tif", "*.tiff"}},
                                   {"EPS figure", {"*.eps"}}},
                                  JoinPath(folder, name + ".pdf")};
  const std::optional<std::string> path = s.frontEnd.AskFileName(request);
  if (!path) return;
  const std::optional<FigureFormat> format = FigureFormatOf(*path);
  if (!format) {
    s.ShowMessage(UnknownExtension(*path));
    return;
  }
  // Path and format wait in the session for the OK of the window, which reads them from there.
  // PlateCommand uses the same two fields.
  s.exporting.path = *path;
  s.exporting.format = *format;
  s[C::lbExportFile].caption = BaseName(*path);
  s[C::edExportWidth].text = FormatGeneral5(s.exporting.widthMm);
  s[C::edExportDpi].text = std::to_string(s.exporting.dpi);
  const bool image = IsImageFormat(*format);
  // The resolution is shown for image formats only; for the others ExportOptionsOk does not look
  // at the field, so a hidden wrong value cannot block the export.
  s[C::lbExportDpi].visible = image;
  s[C::edExportDpi].visible = image;
  ShowPublicationOptions(s);
  s.modal = ModalState::ExportOptions;
  s[WindowId::TExportForm].visible = true;
}

// Copies the export state into the controls; ReadPublicationOptions is the way back. It sets
// visibility as well, and the way back depends on that, so the two must be changed together.
void ShowPublicationOptions(Session& s) {
  const ExportState& e = s.exporting;
  const K kind = s.shell.diagramKind;
  s[C::rgpExportStyle].selected = e.style == FigureStyle::publication ? 0 : 1;
  // The number of the choice is the value of LegendPlace itself. Its order has to agree with
  // ReadPublicationOptions, which reads 1 as below, 2 as inside and the rest as right.
  s[C::rgpExportLegend].selected = static_cast<int>(e.options.legend);
  const std::array<std::string, 3> titles = FigureTitles(s);
  const std::array<bool, 3> used = FigureTitlesUsed(s);
  const bool publication = e.style == FigureStyle::publication;
  const bool triangle = kind == K::triangle;
  // The four arrays and titles and used run in step: index 0 is X, 1 is Y, 2 is Z.
  const C labels[] = {C::lbExportXTitle, C::lbExportYTitle, C::lbExportZTitle};
  const C edits[] = {C::edExportXTitle, C::edExportYTitle, C::edExportZTitle};
  const char* axisNames[] = {"X title", "Y title", "Z title"};
  const char* apexNames[] = {"X apex (lower right)", "Y apex (top)", "Z apex (lower left)"};
  for (std::size_t a = 0; a < 3; ++a) {
    s[labels[a]].caption = triangle ? apexNames[a] : axisNames[a];
    s[labels[a]].visible = used[a] && publication;
    s[edits[a]].visible = used[a] && publication;
    s[edits[a]].text = titles[a];
  }
  s[C::rgpExportLegend].visible = publication;
  // The grid is offered for triangles, the normalising values for spiders and the labels for X-Y
  // and triangle diagrams, each in the publication style only. The boxes get their state even
  // while hidden.
  s[C::cbExportGrid].visible = publication && triangle;
  s[C::cbExportGrid].checked = e.options.grid;
  s[C::cbExportValues].visible = publication && kind == K::spider;
  s[C::cbExportValues].checked = e.options.normValues;
  s[C::cbExportLabels].visible = publication && (kind == K::xy || triangle);
  s[C::cbExportLabels].checked = e.options.labels;
}

void ReadPublicationOptions(Session& s) {
  ExportState& e = s.exporting;
  // Only choice 1 means the screen style; any other number, also one for "nothing chosen", gives
  // publication. The legend below falls back to right in the same manner.
  e.style = s[C::rgpExportStyle].selected == 1 ? FigureStyle::screen : FigureStyle::publication;
  const int legend = s[C::rgpExportLegend].selected;
  e.options.legend = legend == 1 ? LegendPlace::below : legend == 2 ? LegendPlace::inside : LegendPlace::right;
  // A hidden box does not apply to this diagram or style, so its option keeps the value it had;
  // exporting an X-Y diagram does not disturb the grid setting for triangles.
  if (s[C::cbExportGrid].visible) e.options.grid = s[C::cbExportGrid].checked;
  if (s[C::cbExportValues].visible) e.options.normValues = s[C::cbExportValues].checked;
  if (s[C::cbExportLabels].visible) e.options.labels = s[C::cbExportLabels].checked;
  // An edited title is kept by the title it replaces; typing the default back forgets it.
  const std::array<std::string, 3> defaults = DefaultFigureTitles(s);
  const C edits[] = {C::edExportXTitle, C::edExportYTitle, C::edExportZTitle};
  for (std::size_t a = 0; a < 3; ++a) {
    // Titles are stored under their default text, so one without a default has no key. If the
    // default is "SIO2" and "Silica" is typed, titles["SIO2"] becomes "Silica" and serves wherever
    // that default comes up again.
    if (!s[edits[a]].visible || defaults[a].empty()) continue;
    const std::string& typed = s[edits[a]].text;
    // An emptied field also goes back to the default, so a blank title cannot be asked for here.
    if (typed == defaults[a] || typed.empty()) e.titles.erase(defaults[a]);
    else e.titles[defaults[a]] = typed;
  }
}

// Second half of the export: checks the numbers, stores the options, closes the window and writes.
// A number refused returns before anything is stored, with the window still open for a correction.
void ExportOptionsOk(Session& s) {
  std::string widthText = s[C::edExportWidth].text;
  // A decimal comma is accepted: "85,5" is read as 85.5.
  std::replace(widthText.begin(), widthText.end(), ',', '.');
  double width = 0;
  if (!ParseDecimalNumber(widthText, width) || !(width >= kMinFigureWidthMm && width <= kMaxFigureWidthMm)) {
    s.ShowMessage("The width is a number of millimetres from " + FormatGeneral5(kMinFigureWidthMm) + " to " +
                  FormatGeneral5(kMaxFigureWidthMm) + " (85 for one journal column, 180 for two)");
    return;
  }
  // Keeps the default for PDF, SVG and EPS, where the test of the field is skipped by the format
  // check in front of it.
  long long dpi = kDefaultFigureDpi;
  if (IsImageFormat(s.exporting.format) &&
      (!ParseWholeNumber(s[C::edExportDpi].text, dpi) || dpi < kMinFigureDpi || dpi > kMaxFigureDpi)) {
    s.ShowMessage("The resolution is a whole number of dots per inch from " + std::to_string(kMinFigureDpi) +
                  " to " + std::to_string(kMaxFigureDpi));
    return;
  }
  // The options go into the session before the export, because the short form of ExportDiagramFile
  // and the layout take style, legend and titles from there.
  ReadPublicationOptions(s);
  FigureChanged(s);
  s.modal = ModalState::None;
  s[WindowId::TExportForm].visible = false;
  const std::string path = s.exporting.path;
  // The window is closed by now, so an error is shown over the main window and the user starts
  // again with the export command.
  if (const std::optional<std::string> error = ExportDiagramFile(s, path, width, static_cast<int>(dpi))) {
    s.ShowMessage(*error);
    return;
  }
  s[C::lbDiagramStatus].caption = "Figure written: " + path + ", its notes: " + BaseName(FigureNotesPath(path));
}

void ExportStyleChoice(Session& s) {
  // The style is stored first since ShowPublicationOptions decides from it which controls are
  // visible.
  s.exporting.style = s[C::rgpExportStyle].selected == 1 ? FigureStyle::screen : FigureStyle::publication;
  ShowPublicationOptions(s);
}

// Opens the plate window in the same two steps as ExportCommand, with PlateOptionsOk doing the
// writing. It does not require a current diagram.
void PlateCommand(Session& s) {
  const std::string folder = s.exporting.folder.empty() ? s.shell.programFolder : s.exporting.folder;
  const FileDialogRequest request{FileDialogKind::Save,
                                  "Export Plate",
                                  {{"PDF figure", {"*.pdf"}},
                                   {"SVG figure", {"*.svg"}},
                                   {"PNG image", {"*.png"}},
                                   {"TIFF image", {"*.tif", "*.tiff"}},
                                   {"EPS figure", {"*.eps"}}},
                                  JoinPath(folder, "plate.pdf")};
  const std::optional<std::string> path = s.frontEnd.AskFileName(request);
  if (!path) return;
  const std::optional<FigureFormat> format = FigureFormatOf(*path);
  if (!format) {
    s.ShowMessage(UnknownExtension(*path));
    return;
  }
  s.exporting.path = *path;
  s.exporting.format = *format;
  s[C::lbPlateFile].caption = BaseName(*path);
  const bool image = IsImageFormat(*format);
  s[C::lbPlateDpi].visible = image;
  s[C::edPlateDpi].visible = image;
  s[C::edPlateDpi].text = std::to_string(s.exporting.dpi);
  Control& templates = s[C::ChkListPlateTemplates];
  // The list is filled anew at each opening, in the order of the catalogue: PlateOptionsOk finds a
  // ticked template by its position. The ticks are sized to the items and start cleared.
  templates.items.clear();
  for (const ClassTemplate& t : s.classification.catalogue.templates) templates.items.push_back(t.name);
  templates.ticks.assign(templates.items.size(), false);
  Control& fields = s[C::lbxPlateFields];
  fields.items.clear();
  // The name is copied because its leading dot is cut off; the list of the main window must keep
  // its own form.
  for (std::string name : s[C::ListBoxField].items) {
    if (!name.empty() && name.front() == '.') name.erase(0, 1);
    fields.items.push_back(Unpadded(name));
  }
  // No field is chosen at first; PlateOptionsOk refuses a spider plate until one is.
  fields.selected = -1;
  // Called after the lists are filled, so that the window opens with the list belonging to the
  // kind still selected from before.
  PlateKindChoice(s);
  s.modal = ModalState::PlateOptions;
  s[WindowId::TPlateForm].visible = true;
}

void PlateKindChoice(Session& s) {
  // Kind 1 needs the templates and kind 2 a field; kind 0 needs neither, so both lists are hidden.
  const int kind = s[C::rgpPlateKind].selected;
  s[C::ChkListPlateTemplates].visible = kind == 1;
  s[C::lbxPlateFields].visible = kind == 2;
}

// Checks the width, the resolution and what the chosen kind needs, in that order. Each refusal
// shows a message and leaves the window open; the window closes only when the request is complete.
void PlateOptionsOk(Session& s) {
  std::string widthText = s[C::edPlateWidth].text;
  std::replace(widthText.begin(), widthText.end(), ',', '.');
  double width = 0;
  if (!ParseDecimalNumber(widthText, width) || !(width >= kMinFigureWidthMm && width <= kMaxFigureWidthMm)) {
    s.ShowMessage("The width is a number of millimetres from " + FormatGeneral5(kMinFigureWidthMm) + " to " +
                  FormatGeneral5(kMaxFigureWidthMm) + " (180 for two journal columns)");
    return;
  }
  long long dpi = kDefaultFigureDpi;
  if (IsImageFormat(s.exporting.format) &&
      (!ParseWholeNumber(s[C::edPlateDpi].text, dpi) || dpi < kMinFigureDpi || dpi > kMaxFigureDpi)) {
    s.ShowMessage("The resolution is a whole number of dots per inch from " + std::to_string(kMinFigureDpi) +
                  " to " + std::to_string(kMaxFigureDpi));
    return;
  }
  PlateRequest plate;
  switch (s[C::rgpPlateKind].selected) {
    case 1: {
      plate.kind = PlateKind::classify;
      const Control& list = s[C::ChkListPlateTemplates];
      const auto& templates = s.classification.catalogue.templates;
      // Ticks and templates are matched by position, and the double limit keeps the index inside
      // both should their lengths differ.
      for (std::size_t i = 0; i < list.ticks.size() && i < templates.size(); ++i)
        if (list.ticks[i]) plate.codes.push_back(templates[i].code);
      if (plate.codes.empty()) {
        s.ShowMessage("Tick the classification diagrams of the plate");
        return;
      }
      break;
    }
    case 2: {
      plate.kind = PlateKind::spider;
      const Control& list = s[C::lbxPlateFields];
      // Catches the -1 set by PlateCommand as well as a number beyond the end of the list.
      if (list.selected < 0 || list.selected >= static_cast<int>(list.items.size())) {
        s.ShowMessage("Choose the FIELD whose values make the panels");
        return;
      }
      // The field is passed by its stripped name, not by its number.
      plate.field = list.items[static_cast<std::size_t>(list.selected)];
      break;
    }
    default:
      // The kind that needs no further choice is also the fallback for a selection other than 1 or
      // 2.
      plate.kind = PlateKind::harker;
      break;
  }
  s.modal = ModalState::None;
  s[WindowId::TPlateForm].visible = false;
  const std::string path = s.exporting.path;
  if (const std::optional<std::string> error = ExportPlateFile(s, path, plate, width, static_cast<int>(dpi))) {
    s.ShowMessage(*error);
    return;
  }
  // Reached after a successful export only, and skipped for formats without a resolution, so the
  // last resolution chosen for an image is not replaced by the default.
  if (IsImageFormat(s.exporting.format)) s.exporting.dpi = static_cast<int>(dpi);
  s[C::lbDiagramStatus].caption = "Plate written: " + path + ", its notes: " + BaseName(FigureNotesPath(path));
}

}  // namespace geo
