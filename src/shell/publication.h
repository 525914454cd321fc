#pragma once
// The figures for papers of the session: the diagram drawn (as the Figure window shows it
// and "Export Diagram..." writes it in the publication style) and the plates of several
// diagrams, made from the model as it stands: the points and their marks, the axes and
// their ranges, the titles from the axis expressions, the classification's fields.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "render/pub_figure.h"
#include "shell/figure.h"

namespace geo {

class Session;

// The titles of the diagram's axes as its expressions give them (X, Y, Z; a triangle's
// apices X, Y and Z), and as the figure writes them: edited ones in their place.
std::array<std::string, 3> DefaultFigureTitles(const Session& s);
std::array<std::string, 3> FigureTitles(const Session& s);
// Which of the three titles the diagram has.
std::array<bool, 3> FigureTitlesUsed(const Session& s);

// The ranges the figure shows without zoom; nothing for a diagram that has none to zoom
// (a triangle, no diagram).
std::optional<FigureRanges> FigureHomeRanges(const Session& s);

// The diagram drawn as a figure, with the export's options and the Figure window's zoom.
PubFigure DiagramFigure(const Session& s);

// The plates of File > "Export Plate...". Each returns the figure, or the reason it
// cannot be made.
enum class PlateKind : std::uint8_t { harker, classify, spider };
struct PlateRequest {
  PlateKind kind = PlateKind::harker;
  std::vector<std::string> codes;  // classify: the templates' codes
  std::string field;               // spider: the FIELD whose values make the panels
};
std::optional<std::string> PlateFigure(Session& s, const PlateRequest& request, PubFigure& figure);

// The text of a plate for messages and notes: "Harker plate", "classification plate of
// TAS, AFM", "spider plate by ROCK".
std::string PlateName(const PlateRequest& request);

}  // namespace geo
