#pragma once
// Figures for papers, on the devices of Qt: a PDF (QPdfWriter: vector, texts as texts
// with their font embedded), a PNG or TIFF image (antialiased, at the resolution asked
// for; the TIFF LZW-compressed), an EPS (the PDF converted by Ghostscript's eps2write),
// and an SVG: as on screen through QSvgGenerator, in the publication style through the
// program's own writer (SvgCanvas), which defines each symbol once and embeds the font.
//
// The publication style paints the scene that LayoutFigure laid out, scaled to the
// width asked for. "As on screen" draws the windows' own drawing code through a
// PainterCanvas, laid out in the windows' pixels (PlanFigure) and scaled as a whole.
//
// Every byte goes through the AtomicFileWriter given, which checks each write and
// forces the file to the disk before it takes its name.
#include <optional>
#include <string>

#include "shell/figure.h"

class QImage;

namespace geo {

class Canvas;

// The largest PNG or TIFF image drawn: 64 million pixels (256 MB), and at most 32767
// pixels a side, the most the painter draws on.
inline constexpr long long kMaxPngPixels = 64LL * 1024 * 1024;
inline constexpr int kMaxPngSide = 32767;

// Writes the figure into out; the reason when it cannot (an IoError of out passes).
std::optional<std::string> WriteFigureFile(const FigureRequest& request, const FigureContent& content,
                                           AtomicFileWriter& out);

// Writes image as a PNG file at path, as the figures are written: made whole in memory,
// then through an AtomicFileWriter, so that a failed write (a full disk) keeps the file
// there before. The reason when it cannot ("Cannot write PATH: No space left on device").
std::optional<std::string> WritePngFile(const QImage& image, const std::string& path);

// The figure in memory, for the clipboard: the reason when it cannot be made.
std::optional<std::string> FigureBytes(const FigureRequest& request, const FigureContent& content,
                                       std::string& bytes);

// The canvas the figures' texts are measured on: the painter's metrics of the figures'
// font, at 96 pixels per inch; it draws nothing.
Canvas& FigureMetricsCanvas();

}  // namespace geo
