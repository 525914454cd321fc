#pragma once
// The drawing surface that every screen diagram and legend is drawn on. It offers just
// what the drawing code uses: a pen, a brush, a font, lines, rectangles, ellipses,
// filled polygons and text. The windows implement it on a real image (QtCanvas); the
// tests implement it with a recorder whose text metrics are fixed (RecordingCanvas).
//
// Conventions, the same for every implementation:
// - Coordinates are whole pixels, origin at the top-left corner, y downwards.
// - Colours are 0x00BBGGRR integers: red in the lowest byte, blue in the third.
// - Rectangle and Ellipse take the corners (x1, y1) and (x2, y2) of the bounding box, the
//   right column x2 and the bottom row y2 excluded; the shape is filled with the brush
//   (unless the brush is clear) and outlined with the pen.
// - Polygon closes the outline from the last point back to the first, fills it with the
//   brush (unless clear) and outlines it with the pen.
// - MoveTo sets the pen position; LineTo draws to a point with the pen and moves the pen
//   position there. The end pixel of a line is not drawn.
// - TextOut writes the text in black in the current font with its top-left corner at
//   (x, y); the box of its width and height behind it is painted with the brush colour
//   when the brush is solid and left as it is when the brush is clear.
// - Font sizes are points; a point is 96/72 of a pixel.
// - Text is single-byte (Windows-1252).
// - Image paints a picture of width x height colours, row by row from the top, over the
//   box (x1, y1)-(x2, y2) (x2 and y2 excluded); a colour of kTransparent leaves what is
//   under it. The pen, brush and font stay as they were.
//
// The figures for papers are drawn with a second set of calls (the ones taking
// CanvasPointF), in fractional pixels so that nothing of a figure is rounded to the
// screen's grid:
// - Lines and outlines are SetLineWidthPoints wide (in points, not pixels) and drawn
//   solid or dashed (SetLineDash) in the pen colour.
// - Polyline strokes a line through its points, closed back to the first when asked.
// - Shape fills a polygon with the brush colour (when filled) and outlines it (when
//   outlined); Circle does the same for a circle.
// - Marker draws a point symbol at a place: the same marker may be drawn a million times,
//   so a device that can keep it once and repeat it does (the SVG writer).
// - TextRuns writes runs of text one after the other from a baseline point, each run in
//   its own size and raised above (or, negative, lowered below) the baseline: the
//   subscripts of SiO2 and the exponent of 10^5. The text is in the pen colour, turned
//   by `degrees` anticlockwise about the start of the baseline. MeasureRuns gives the
//   width of such a text and how far it reaches above and below its baseline.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace geo {

inline constexpr int kColourBlack = 0x000000;
inline constexpr int kColourWhite = 0xFFFFFF;
inline constexpr int kTransparent = -1;  // an image pixel that paints nothing

enum class BrushStyle { solid, clear };

struct PixelPoint {
  int x = 0;
  int y = 0;
  friend bool operator==(const PixelPoint&, const PixelPoint&) = default;
};

struct CanvasPointF {
  double x = 0;
  double y = 0;
  friend bool operator==(const CanvasPointF&, const CanvasPointF&) = default;
};

enum class LineDash : std::uint8_t { solid, dashed, dotted };

// A run of text: its size in points and how far its baseline lies above the text's, in
// points (a subscript is lowered, so its rise is negative).
struct TextRun {
  std::string text;
  double sizePoints = 10;
  double risePoints = 0;
  friend bool operator==(const TextRun&, const TextRun&) = default;
};

// In pixels: the advance of the runs, and how far they reach above and below the
// baseline (both positive for a text that has any).
struct TextMetrics {
  double width = 0;
  double ascent = 0;
  double descent = 0;
};

// A point symbol as the figures draw it, its coordinates in pixels about its centre:
// closed outlines (or a circle), and strokes drawn over them (the crosses of the filled
// and crossed symbols). The outlines are filled with fillColour when filled and drawn
// lineWidthPoints wide in lineColour; the strokes in strokeColour.
struct MarkerShape {
  std::vector<std::vector<CanvasPointF>> outlines;
  double circleRadius = 0;  // above 0: a circle of this radius in place of outlines
  std::vector<std::pair<CanvasPointF, CanvasPointF>> strokes;
  bool filled = true;
  int fillColour = kColourBlack;
  int lineColour = kColourBlack;
  int strokeColour = kColourBlack;
  double lineWidthPoints = 0.5;
  friend bool operator==(const MarkerShape&, const MarkerShape&) = default;
};

class Canvas {
 public:
  virtual ~Canvas() = default;

  virtual void SetPenColour(int colour) = 0;
  virtual void SetPenWidth(int width) = 0;
  virtual void SetBrushColour(int colour) = 0;
  virtual void SetBrushStyle(BrushStyle style) = 0;
  virtual void SetFontName(std::string_view name) = 0;
  virtual void SetFontSize(int points) = 0;

  virtual void MoveTo(int x, int y) = 0;
  virtual void LineTo(int x, int y) = 0;
  virtual void Rectangle(int x1, int y1, int x2, int y2) = 0;
  virtual void Ellipse(int x1, int y1, int x2, int y2) = 0;
  virtual void Polygon(std::span<const PixelPoint> points) = 0;

  virtual void TextOut(int x, int y, std::string_view text) = 0;
  // The default paints each run of equal pixels of a row as a rectangle, a canvas that
  // has images of its own paints the picture whole.
  virtual void Image(int x1, int y1, int x2, int y2, int width, int height, std::span<const int> colours);
  // Size in pixels of text in the current font.
  virtual int TextWidth(std::string_view text) const = 0;
  virtual int TextHeight(std::string_view text) const = 0;

  // The calls of the figures, in fractional pixels (see above).
  virtual void SetLineWidthPoints(double points) = 0;
  virtual void SetLineDash(LineDash dash) = 0;
  virtual void Polyline(std::span<const CanvasPointF> points, bool closed) = 0;
  virtual void Shape(std::span<const CanvasPointF> points, bool filled, bool outlined) = 0;
  virtual void Circle(CanvasPointF centre, double radius, bool filled, bool outlined) = 0;
  virtual void Marker(const MarkerShape& shape, CanvasPointF at) = 0;
  virtual void TextRuns(CanvasPointF baseline, std::span<const TextRun> runs, double degrees) = 0;
  virtual TextMetrics MeasureRuns(std::span<const TextRun> runs) const = 0;
  // The parts of a figure are named, so that a drawing program opening it finds them
  // (the frame, the ticks, the legend and each of its entries): what is drawn between
  // BeginGroup and EndGroup is that part. Groups nest; a device without parts draws as
  // if there were none.
  virtual void BeginGroup(std::string_view name) { (void)name; }
  virtual void EndGroup() {}

 protected:
  Canvas() = default;
  Canvas(const Canvas&) = default;
  Canvas& operator=(const Canvas&) = default;
};

}  // namespace geo
