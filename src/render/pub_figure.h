#pragma once
// Figures for papers: what a figure shows (PubFigure: its panels with their axes, points,
// bars, lines and classification fields, the marks of its groups and its legend), and how
// it is laid out (PubScene: every line, shape, symbol and text placed, in points, within
// the figure's box). The layout is its own, not the screen's: ticks at round numbers,
// titles with their chemistry, a legend inside the figure, texts that never cover each
// other. It shares the model, the projections and the Canvas with the screen drawing.
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "plot/underlay.h"
#include "render/canvas.h"
#include "render/pub_style.h"

namespace geo {

enum class PanelKind : std::uint8_t { xy, triangle, spider, histogram, profile };
enum class LegendPlace : std::uint8_t { right, below, inside };

struct PubAxis {
  std::string title;  // plain text; its formulae are typeset (ChemicalRuns)
  bool log = false;
  double min = 0;     // in data units; a logarithmic axis's are above 0
  double max = 1;
};

struct PubPoint {
  float x = 0;  // data units; on a triangle the X and Y percentages
  float y = 0;
  std::uint32_t mark = 0;    // of PubFigure::marks
  std::uint32_t series = 0;  // a joined panel joins consecutive points of one series
  std::uint32_t index = 0;   // the point's number in the diagram, handed back by identify
};

// A bar of a histogram: a class from x0 to x1 and its count.
struct PubBar {
  double x0 = 0;
  double x1 = 0;
  double count = 0;
  std::uint32_t mark = 0;
};

// A line of a classification that names no field, with its name (the alkaline line of
// Irvine & Baragar), as shares of the frame like the underlay's lines.
struct PubNamedLine {
  std::string name;
  std::vector<CanvasPointF> shares;
};

// The triangle's zoom and turn, as the triangle diagram keeps them (TriangleShare).
struct PubTriangle {
  std::uint8_t xMin = 0, xMax = 100, yMin = 0, yMax = 100;
  bool down = false;
};

// A density of the points shaded under them: the colours of width x height cells over
// the frame (over the box around a triangle), row by row from the top, kTransparent for a
// cell left empty; and its contours, as shares of the frame (a triangle's as its shares).
struct PubDensity {
  int width = 0;
  int height = 0;
  std::vector<int> colours;
  std::vector<std::vector<CanvasPointF>> contours;
  bool Empty() const { return width <= 0 || height <= 0; }
};

// A model curve over an X-Y diagram, in data units, with its marks and their labels (F).
struct PubCurve {
  std::vector<CanvasPointF> points;
  std::vector<std::pair<CanvasPointF, std::string>> ticks;
};

struct PubPanel {
  PanelKind kind = PanelKind::xy;
  std::string letter;  // "(a)" on a plate; empty for a figure of one diagram
  PubAxis x;
  PubAxis y;
  std::array<std::string, 3> apices{};  // triangle: X (lower right), Y (top), Z (lower left)
  PubTriangle triangle;
  bool grid = false;                     // triangle: the 10 % lines, labelled on the edges
  std::vector<std::string> categories;   // spider: the element at x = 0, 1, ...; "" unnamed
  std::vector<std::string> categoryValues;  // spider: their normalising values; empty: none
  std::vector<PubPoint> points;
  bool join = false;                    // spider and profile lines
  std::vector<std::string> labels;      // a label for each point, when labels are asked for
  std::vector<PubBar> bars;
  DiagramUnderlay underlay;             // as shares of the frame (plot/underlay.h)
  std::vector<PubNamedLine> namedLines;
  PubDensity density;
  std::vector<PubCurve> curves;
  std::string emptyNote;                // written in a panel with nothing to show
};

struct PubLegendEntry {
  std::string name;  // as written in the data, whole
  PointMark mark;
  bool line = false;  // a joined series: its line through the symbol
  bool bar = false;   // a histogram series: a filled box
  bool noSymbol = false;  // a text alone (the key of the field codes)
  bool chemical = false;  // a name that is a formula (a profile's elements): typeset
};

struct PubLegendSection {
  std::string title;  // the FIELD the entries come from; empty for none
  std::vector<PubLegendEntry> entries;
};

struct PubFigure {
  std::vector<PubPanel> panels;
  int columns = 1;
  std::vector<PointMark> marks;
  std::vector<PubLegendSection> legend;
  LegendPlace legendPlace = LegendPlace::right;
  // The width the figure is designed for: its sizes (FigureSizes) hold at this width and
  // scale with the width it is written at.
  double designWidthMm = 85;
};

// A box in points, y downwards.
struct PubBox {
  double left = 0, top = 0, right = 0, bottom = 0;
  double Width() const { return right - left; }
  double Height() const { return bottom - top; }
  bool Overlaps(const PubBox& b) const {
    return left < b.right && b.left < right && top < b.bottom && b.top < bottom;
  }
  bool Within(const PubBox& b) const {
    return left >= b.left && right <= b.right && top >= b.top && bottom <= b.bottom;
  }
};

// What is drawn over what, from the bottom.
enum class PubLayer : std::uint8_t { density, fields, grid, bars, dataLines, points, frame, texts, legendBack, legend };

struct PubText {
  std::vector<TextRun> runs;
  CanvasPointF at;  // the start of the baseline
  double degrees = 0;
  int colour = kColourBlack;
  PubBox box;  // what the text covers, turned with it
  std::string group;
  PubLayer layer = PubLayer::texts;
};

struct PubLine {
  std::vector<CanvasPointF> points;
  bool closed = false;
  double width = 0.5;
  LineDash dash = LineDash::solid;
  int colour = kColourBlack;
  std::string group;
  PubLayer layer = PubLayer::frame;
};

struct PubShape {
  std::vector<CanvasPointF> points;
  bool filled = true;
  int fill = kColourWhite;
  bool outlined = false;
  int outline = kColourBlack;
  double width = 0.5;
  std::string group;
  PubLayer layer = PubLayer::bars;
};

// A symbol placed: a data point (index as PubPoint::index) or a legend entry's.
struct PubMarker {
  float x = 0;
  float y = 0;
  std::uint32_t marker = 0;  // of PubScene::markers
  std::uint32_t index = 0;
};

// Where a value lies on a panel's axis: lo at `from`, hi at `to` (points), linear or in
// decades.
struct PubAxisMap {
  bool log = false;
  double lo = 0, hi = 1;
  double from = 0, to = 1;
  bool Place(double v, double& at) const;
  double ValueAt(double at) const;
};

struct PubPanelFrame {
  PanelKind kind = PanelKind::xy;
  PubBox frame;  // the X-Y frame, or the box around the triangle
  PubAxisMap x;
  PubAxisMap y;
  // A triangle: its side and the left end of its base, as TriangleShare's shares place
  // points on it.
  double side = 0;
  CanvasPointF baseLeft;
  std::size_t firstPoint = 0;  // its symbols in PubScene::points
  std::size_t pointCount = 0;
};

struct PubScene {
  double width = 0;   // points, at the design width
  double height = 0;
  double designWidthMm = 85;
  std::vector<MarkerShape> markers;  // in points about their centre
  std::vector<PubMarker> points;     // the data points, panel by panel
  std::vector<PubMarker> glyphs;     // the legend's symbols
  std::vector<std::string> glyphGroups;  // the legend entry of each
  std::vector<PubLine> lines;
  std::vector<PubShape> shapes;
  std::vector<PubText> texts;
  std::vector<PubPanelFrame> panels;
  // Texts the layout left out for want of room (point labels, field names), said in the
  // notes of the figure.
  std::vector<std::string> leftOut;

  // The drawing order: layer by layer, in the order the items were laid out.
  enum class ItemKind : std::uint8_t { line, shape, text, glyph, panelPoints };
  struct Item {
    PubLayer layer;
    ItemKind kind;
    std::uint32_t index;
  };
  std::vector<Item> order;

  bool Empty() const { return !(width > 0) || !(height > 0); }
};

// Lays the figure out. Texts are measured by `metrics` (a canvas of the device, or a
// recording canvas with its fixed measures), in the figure's font.
PubScene LayoutFigure(const PubFigure& figure, Canvas& metrics);

// Paints the scene on canvas, `pixelsPerPoint` canvas pixels to a point of the scene
// (texts, lines and symbols scale with it).
void PaintScene(const PubScene& scene, Canvas& canvas, double pixelsPerPoint);

// The checks of a layout: the pairs of texts whose boxes overlap, and the texts and
// lines that reach outside the figure's box. Both empty for every figure laid out.
std::vector<std::pair<std::size_t, std::size_t>> OverlappingTexts(const PubScene& scene);
std::vector<std::string> PartsOutside(const PubScene& scene);

}  // namespace geo
