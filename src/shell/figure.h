#pragma once
// Exported figures: what the shell asks the front end to write (the diagram and its
// legend, painted by the same code as the windows, on a device of the front end's), and
// the notes file written beside each figure so that it can be traced to its data.
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "render/figure_layout.h"
#include "render/pub_figure.h"
#include "shell/identify.h"

namespace geo {

class Session;
class AtomicFileWriter;

enum class FigureFormat : std::uint8_t {
  pdf,   // vector, texts as texts with their font embedded
  svg,   // vector
  png,   // an image at the resolution asked for, antialiased
  tiff,  // the same image, LZW-compressed, as many journals ask for
  eps,   // vector, made from the PDF
};

// The format a file name asks for by its extension (.pdf, .svg, .png, .tif or .tiff,
// .eps, in any letter case); nothing for any other name.
std::optional<FigureFormat> FigureFormatOf(std::string_view path);
// Whether a format is an image at a resolution (PNG, TIFF).
inline bool IsImageFormat(FigureFormat f) { return f == FigureFormat::png || f == FigureFormat::tiff; }

// How a figure is drawn: in the style made for papers (the Figure window's), or as the
// Diagram window shows it.
enum class FigureStyle : std::uint8_t { publication, screen };

// The notes file of a figure: its whole name with ".txt" after it (fig.pdf.txt), so that
// fig.pdf and fig.png of two diagrams each keep their own notes, and a figure named after
// its data file (_xy.pdf) never meets that file (_xy.txt).
std::string FigureNotesPath(const std::string& figurePath);

inline constexpr double kDefaultFigureWidthMm = 85;  // one journal column; two are 180 mm
inline constexpr int kDefaultFigureDpi = 300;
inline constexpr double kMinFigureWidthMm = 10;
inline constexpr double kMaxFigureWidthMm = 1000;
inline constexpr int kMinFigureDpi = 30;
inline constexpr int kMaxFigureDpi = 2400;

// A plate of several diagrams is designed for two journal columns.
inline constexpr double kDefaultPlateWidthMm = 180;

// One figure to write.
struct FigureRequest {
  std::string path;  // in the file system's encoding
  FigureFormat format = FigureFormat::pdf;
  double widthMm = kDefaultFigureWidthMm;  // the height follows from the drawing
  int dpi = kDefaultFigureDpi;             // PNG and TIFF only
  std::string title;                       // single-byte text, the document's title
  FigureStyle style = FigureStyle::publication;
};

// What the figure shows: in the publication style its laid-out scene; as on screen the
// diagram window's drawing and, when there is one, the legend window's, each for a
// window of its size.
struct FigureContent {
  FigurePart diagram;
  FigurePart legend;  // paint empty: no legend
  const PubScene* scene = nullptr;
};

// What the publication style draws beyond the diagram's settings, as the export's
// options window sets it.
struct PublicationOptions {
  LegendPlace legend = LegendPlace::right;
  bool grid = false;         // a triangle's 10 % lines, labelled on its edges
  bool normValues = false;   // a spider's normalising values under its elements
  bool labels = false;       // the points' labels
};

// The axis ranges of the figure as the Figure window's zoom sets them, in data units
// (a spider's X in element places from 0).
struct FigureRanges {
  double x1 = 0, x2 = 1, y1 = 0, y2 = 1;
  friend bool operator==(const FigureRanges&, const FigureRanges&) = default;
};

// The export in progress (the file chosen, while its options window is open) and what
// the last figure written was like, which the next one is offered.
struct ExportState {
  std::string path;
  FigureFormat format = FigureFormat::pdf;
  std::string folder;  // where the last figure went
  double widthMm = kDefaultFigureWidthMm;
  int dpi = kDefaultFigureDpi;
  FigureStyle style = FigureStyle::publication;
  PublicationOptions options;
  // Axis titles the user edited, by the title they replace: kept for the session, so
  // that the next figure of the same axis has the same title.
  std::map<std::string, std::string> titles;
  // The Figure window's zoom (none: the diagram's own ranges), and the zooms before it.
  std::optional<FigureRanges> zoom;
  std::vector<std::optional<FigureRanges>> zoomHistory;
};

// The Figure window: the diagram in the publication style, as the export writes it. Its
// scene is made anew when what it shows changes (a DRAW, a selection, the export's
// options, the zoom) while the window is open.
struct FigureView {
  std::uint64_t revision = 1;  // counts the changes of what the figure shows
  std::uint64_t built = 0;     // the revision the scene was made at
  PubScene scene;
  // The points of the scene as identify finds them, by their place in quarters of a point.
  DiagramView picks;
  // What the zoom was made on (the diagram's kind and axes): a diagram of other axes
  // starts unzoomed.
  std::string zoomKey;
};

// Quarters of a point: the unit the Figure window's points are found in.
inline constexpr int kFigureIndexUnit = 4;

// View > "Figure Window".
void FigureWindowCommand(Session& s);
// Something the figure shows has changed.
void FigureChanged(Session& s);
// DRAW drew the diagram: the figure follows, unzoomed when its axes are others.
void FigureDrawn(Session& s);
// Makes the scene anew when the window is open and what it shows has changed.
void RefreshFigure(Session& s);
// Sets the zoom (nothing: back to the diagram's own ranges), the one before it kept for
// Back; the reason when the diagram has none to set (a triangle) or the ranges are none.
std::optional<std::string> SetFigureZoom(Session& s, const std::optional<FigureRanges>& ranges);
bool BackFigureZoom(Session& s);
// The ranges the figure shows now: the zoom, or the diagram's own.
std::optional<FigureRanges> FigureShownRanges(const Session& s);
// Puts the zoom into the diagram's range edits, for a DRAW to take them.
void ApplyFigureZoom(Session& s);
// The sample whose point lies at (x, y) of the figure, in points.
std::optional<SampleIdentity> IdentifyFigureAt(const Session& s, double x, double y);

// File > "Export Diagram...": the file dialog, then the options window.
void ExportCommand(Session& s);
// OK of the options window: reads the width and resolution and writes the figure; a
// value out of range is said and the window stays open.
void ExportOptionsOk(Session& s);

// Writes the diagram drawn, with its legend, as a figure at path (format by the
// extension), and its notes beside it. Nothing is written when it fails (a figure and
// notes written before stay as they were); the reason is returned.
std::optional<std::string> ExportDiagramFile(Session& s, const std::string& path, double widthMm, int dpi);
std::optional<std::string> ExportDiagramFile(Session& s, const std::string& path, double widthMm, int dpi,
                                             FigureStyle style);

// File > "Export Plate...": the file dialog, then the plate's options window; a choice
// of the kind of plate; OK of the window, which writes the plate.
void PlateCommand(Session& s);
void PlateKindChoice(Session& s);
void PlateOptionsOk(Session& s);
// The options of the publication style in the export's window, as the export state has
// them and the diagram offers them; and read back from it. A choice of style shows the
// options it has.
void ShowPublicationOptions(Session& s);
void ReadPublicationOptions(Session& s);
void ExportStyleChoice(Session& s);

struct PlateRequest;  // shell/publication.h
// Writes a plate of several diagrams as a figure at path, with its notes, as
// ExportDiagramFile does; the reason when it cannot.
std::optional<std::string> ExportPlateFile(Session& s, const std::string& path, const PlateRequest& plate,
                                           double widthMm, int dpi);

// The notes of the figure: the data files, the axis expressions, the selection, the
// marks, the normalisation and the ranges of the diagram drawn, one "Name: value" a line,
// each line ending in CR LF.
std::string FigureNotes(const Session& s, const FigureRequest& request);

}  // namespace geo
