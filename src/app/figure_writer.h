#pragma once
// Figures for papers: the diagram and legend of FigureContent drawn by the windows' own
// drawing code, through a PainterCanvas, on a PDF (QPdfWriter: vector, texts as texts
// with their font embedded), an SVG (QSvgGenerator) or a PNG image (antialiased, at the
// resolution asked for). The figure is laid out in the windows' pixels (PlanFigure) and
// scaled as a whole to the width asked for.
#include <optional>
#include <string>

#include "shell/figure.h"

namespace geo {

// The largest PNG image drawn: 64 million pixels (256 MB), and at most 32767 pixels a
// side, the most the painter draws on.
inline constexpr long long kMaxPngPixels = 64LL * 1024 * 1024;
inline constexpr int kMaxPngSide = 32767;

// Writes the figure. The file is written to a temporary in its folder and takes its
// name only once complete, so a failure leaves nothing and no earlier file is harmed;
// the reason of the failure is returned.
std::optional<std::string> WriteFigureFile(const FigureRequest& request, const FigureContent& content);

}  // namespace geo
