#pragma once
// Exported figures: what the shell asks the front end to write (the diagram and its
// legend, painted by the same code as the windows, on a device of the front end's), and
// the notes file written beside each figure so that it can be traced to its data.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "render/figure_layout.h"

namespace geo {

class Session;

enum class FigureFormat : std::uint8_t {
  pdf,  // vector, texts as texts with their font embedded
  svg,  // vector
  png,  // an image at the resolution asked for, antialiased
};

// The format a file name asks for by its extension (.pdf, .svg, .png, in any letter
// case); nothing for any other name.
std::optional<FigureFormat> FigureFormatOf(std::string_view path);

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

// One figure to write.
struct FigureRequest {
  std::string path;  // in the file system's encoding
  FigureFormat format = FigureFormat::pdf;
  double widthMm = kDefaultFigureWidthMm;  // the height follows from the drawing
  int dpi = kDefaultFigureDpi;             // PNG only
  std::string title;                       // single-byte text, the document's title
};

// What the figure shows: the diagram window's drawing and, when there is one, the
// legend window's, each for a window of its size.
struct FigureContent {
  FigurePart diagram;
  FigurePart legend;  // paint empty: no legend
};

// The export in progress (the file chosen, while its options window is open) and what
// the last figure written was like, which the next one is offered.
struct ExportState {
  std::string path;
  FigureFormat format = FigureFormat::pdf;
  std::string folder;  // where the last figure went
  double widthMm = kDefaultFigureWidthMm;
  int dpi = kDefaultFigureDpi;
};

// File > "Export Diagram...": the file dialog, then the options window.
void ExportCommand(Session& s);
// OK of the options window: reads the width and resolution and writes the figure; a
// value out of range is said and the window stays open.
void ExportOptionsOk(Session& s);

// Writes the diagram drawn, with its legend, as a figure at path (format by the
// extension), and its notes beside it. Nothing is written when it fails; the reason is
// returned.
std::optional<std::string> ExportDiagramFile(Session& s, const std::string& path, double widthMm, int dpi);

// The notes of the figure: the data files, the axis expressions, the selection, the
// marks, the normalisation and the ranges of the diagram drawn, one "Name: value" a line,
// each line ending in CR LF.
std::string FigureNotes(const Session& s, const FigureRequest& request);

}  // namespace geo
