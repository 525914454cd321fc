#pragma once
// An SVG document written as a figure is painted on it, piece by piece to a sink, so that
// a figure of a million points needs no more memory than one of a hundred: each point
// symbol is defined once as a <symbol> and placed with <use>. Texts stay texts, their
// subscripts and exponents as <tspan>s with a baseline of their own, in the figure's
// font, which the document carries (an @font-face of the font file) when it is given.
// The parts of the figure are <g> groups named by their class.
//
// Coordinates are the canvas's pixels, written as the document's user units; the
// document is widthMm wide.
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "render/canvas.h"

namespace geo {

struct SvgDocument {
  double width = 0;   // the viewBox, in the canvas's pixels
  double height = 0;
  double widthMm = 85;
  std::string title;        // UTF-8
  std::string description;  // UTF-8
  std::string fontFamily;   // the family texts are set in
  std::string fontFile;     // the font's bytes (TrueType), embedded when not empty
};

class SvgCanvas final : public Canvas {
 public:
  // write receives the document in pieces; toUtf8 converts the canvas's single-byte texts.
  SvgCanvas(const SvgDocument& document, std::function<void(std::string_view)> write,
            std::function<std::string(std::string_view)> toUtf8, Canvas& metrics);
  // Ends the document (closes what is open); nothing is written after.
  void Finish();

  void SetPenColour(int colour) override { penColour_ = colour; }
  void SetPenWidth(int width) override { penWidth_ = width; }
  void SetBrushColour(int colour) override { brushColour_ = colour; }
  void SetBrushStyle(BrushStyle style) override { brushStyle_ = style; }
  void SetFontName(std::string_view name) override;
  void SetFontSize(int points) override;
  void MoveTo(int x, int y) override;
  void LineTo(int x, int y) override;
  void Rectangle(int x1, int y1, int x2, int y2) override;
  void Ellipse(int x1, int y1, int x2, int y2) override;
  void Polygon(std::span<const PixelPoint> points) override;
  void TextOut(int x, int y, std::string_view text) override;
  int TextWidth(std::string_view text) const override { return metrics_.TextWidth(text); }
  int TextHeight(std::string_view text) const override { return metrics_.TextHeight(text); }
  void SetLineWidthPoints(double points) override { lineWidthPoints_ = points; }
  void SetLineDash(LineDash dash) override { dash_ = dash; }
  void Polyline(std::span<const CanvasPointF> points, bool closed) override;
  void Shape(std::span<const CanvasPointF> points, bool filled, bool outlined) override;
  void Circle(CanvasPointF centre, double radius, bool filled, bool outlined) override;
  void Marker(const MarkerShape& shape, CanvasPointF at) override;
  void TextRuns(CanvasPointF baseline, std::span<const TextRun> runs, double degrees) override;
  TextMetrics MeasureRuns(std::span<const TextRun> runs) const override { return metrics_.MeasureRuns(runs); }
  void BeginGroup(std::string_view name) override;
  void EndGroup() override;

  // Base64 of bytes (RFC 4648), for the embedded font.
  static std::string Base64(std::string_view bytes);

 private:
  void Put(std::string_view text) { write_(text); }
  std::string Stroke() const;
  std::string Escaped(std::string_view text) const;

  std::function<void(std::string_view)> write_;
  std::function<std::string(std::string_view)> toUtf8_;
  Canvas& metrics_;
  std::string fontFamily_;
  int penColour_ = kColourBlack;
  int penWidth_ = 1;
  int brushColour_ = kColourWhite;
  BrushStyle brushStyle_ = BrushStyle::solid;
  int fontSize_ = 8;
  int penX_ = 0;
  int penY_ = 0;
  double lineWidthPoints_ = 1;
  LineDash dash_ = LineDash::solid;
  int openGroups_ = 0;
  bool finished_ = false;
  // The symbols defined so far: the text of a definition, and its id.
  std::unordered_map<std::string, int> symbols_;
};

}  // namespace geo
