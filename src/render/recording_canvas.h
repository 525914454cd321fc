#pragma once
// A Canvas that draws nothing and records every call, for tests of the drawing code.
//
// Its text metrics are fixed so that text positions can be checked exactly:
//   TextWidth  = number of characters x (font size / 2), integer division;
//   TextHeight = font size + 4, whatever the text (also for an empty text).
// It starts with a black pen of width 1, a solid white brush, font "" of size 10.
// The runs of the figures' texts are measured alike, in fractional pixels: each
// character of a run is half its size wide; a run reaches 0.75 of its size above its
// own baseline and 0.25 below it (a size of s points is s x 96 / 72 pixels).
#include <string>
#include <string_view>
#include <vector>

#include "render/canvas.h"

namespace geo {

enum class CanvasOp {
  penColour, penWidth, brushColour, brushStyle, fontName, fontSize,
  moveTo, lineTo, rectangle, ellipse, polygon, textOut, image,
  lineWidthPoints, lineDash, polyline, shape, circle, marker, textRuns
};

// One recorded call with the drawing state in force when it was made.
struct CanvasCall {
  CanvasOp op = CanvasOp::moveTo;
  // The numbers passed; polygon: x1, y1, x2, y2 ...; lineTo: x, y, then the pen position
  // the line starts from; image: the box, the size, then every pixel.
  std::vector<int> args;
  std::string text;                 // fontName and textOut
  int penColour = 0;
  int penWidth = 1;
  int brushColour = kColourWhite;
  BrushStyle brushStyle = BrushStyle::solid;
  std::string fontName;
  int fontSize = 10;
  // The calls of the figures: their coordinates (polyline, shape: x1, y1, x2, y2 ...;
  // circle: x, y, radius; marker and textRuns: x, y; textRuns then the angle), the
  // runs of a text (its text is then the runs joined), the marker drawn, and the
  // line settings in force.
  std::vector<double> values;
  std::vector<TextRun> runs;
  MarkerShape marker;
  double lineWidthPoints = 1;
  LineDash dash = LineDash::solid;
  bool closed = false;   // polyline
  bool filled = false;   // shape, circle
  bool outlined = false;
};

// A straight line as drawn by a LineTo: from the pen position to the point.
struct RecordedLine {
  int x1, y1, x2, y2;
  int colour, width;
  friend bool operator==(const RecordedLine&, const RecordedLine&) = default;
};

struct RecordedText {
  int x, y;
  std::string text;
  std::string fontName;
  int fontSize;
  BrushStyle brushStyle;
  friend bool operator==(const RecordedText&, const RecordedText&) = default;
};

class RecordingCanvas final : public Canvas {
 public:
  void SetPenColour(int colour) override;
  void SetPenWidth(int width) override;
  void SetBrushColour(int colour) override;
  void SetBrushStyle(BrushStyle style) override;
  void SetFontName(std::string_view name) override;
  void SetFontSize(int points) override;
  void MoveTo(int x, int y) override;
  void LineTo(int x, int y) override;
  void Rectangle(int x1, int y1, int x2, int y2) override;
  void Ellipse(int x1, int y1, int x2, int y2) override;
  void Polygon(std::span<const PixelPoint> points) override;
  void TextOut(int x, int y, std::string_view text) override;
  void Image(int x1, int y1, int x2, int y2, int width, int height, std::span<const int> colours) override;
  int TextWidth(std::string_view text) const override;
  int TextHeight(std::string_view text) const override;
  void SetLineWidthPoints(double points) override;
  void SetLineDash(LineDash dash) override;
  void Polyline(std::span<const CanvasPointF> points, bool closed) override;
  void Shape(std::span<const CanvasPointF> points, bool filled, bool outlined) override;
  void Circle(CanvasPointF centre, double radius, bool filled, bool outlined) override;
  void Marker(const MarkerShape& shape, CanvasPointF at) override;
  void TextRuns(CanvasPointF baseline, std::span<const TextRun> runs, double degrees) override;
  TextMetrics MeasureRuns(std::span<const TextRun> runs) const override;

  const std::vector<CanvasCall>& calls() const { return calls_; }
  // The calls that draw (lines, shapes, texts: no moveTo, no setting), or those of one kind.
  std::vector<CanvasCall> Drawn() const;
  std::vector<CanvasCall> Of(CanvasOp op) const;
  std::vector<RecordedLine> Lines() const;
  std::vector<RecordedText> Texts() const;
  void Clear() { calls_.clear(); }

  int penColour() const { return penColour_; }
  int penWidth() const { return penWidth_; }
  int brushColour() const { return brushColour_; }
  BrushStyle brushStyle() const { return brushStyle_; }
  const std::string& fontName() const { return fontName_; }
  int fontSize() const { return fontSize_; }

 private:
  CanvasCall& Record(CanvasOp op, std::vector<int> args, std::string text = {});

  std::vector<CanvasCall> calls_;
  int penColour_ = kColourBlack;
  int penWidth_ = 1;
  int brushColour_ = kColourWhite;
  BrushStyle brushStyle_ = BrushStyle::solid;
  std::string fontName_;
  int fontSize_ = 10;
  int penX_ = 0;
  int penY_ = 0;
  double lineWidthPoints_ = 1;
  LineDash dash_ = LineDash::solid;
};

}  // namespace geo
