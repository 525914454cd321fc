/*
 * Keeps a log of canvas calls in place of drawing. Setters store the new state and then go through
 * Record, which copies the whole current state into a CanvasCall and appends it to calls_; drawing
 * methods add their own coordinates and flags to that entry. Drawn, Of, Lines and Texts read the
 * log back as filtered copies, in the order of the calls. The measuring methods compute sizes by
 * fixed rules and record nothing.
 */
#include "render/recording_canvas.h"

#include <algorithm>
#include <utility>

namespace geo {

// The returned reference points into calls_, so it holds only until the next Record or Clear;
// callers fill it at once. Clear empties the log but not the state, so later entries still carry
// settings made before it.
CanvasCall& RecordingCanvas::Record(CanvasOp op, std::vector<int> args, std::string text) {
  CanvasCall call;
  call.op = op;
  call.args = std::move(args);
  call.text = std::move(text);
  call.penColour = penColour_;
  call.penWidth = penWidth_;
  call.brushColour = brushColour_;
  call.brushStyle = brushStyle_;
  call.fontName = fontName_;
  call.fontSize = fontSize_;
  call.lineWidthPoints = lineWidthPoints_;
  call.dash = dash_;
  calls_.push_back(std::move(call));
  return calls_.back();
}

void RecordingCanvas::SetPenColour(int colour) {
  // The field is set before Record, here and in the other setters, so the entry of a setting
  // already shows its new value.
  penColour_ = colour;
  Record(CanvasOp::penColour, {colour});
}
void RecordingCanvas::SetPenWidth(int width) {
  penWidth_ = width;
  Record(CanvasOp::penWidth, {width});
}
void RecordingCanvas::SetBrushColour(int colour) {
  brushColour_ = colour;
  Record(CanvasOp::brushColour, {colour});
}
void RecordingCanvas::SetBrushStyle(BrushStyle style) {
  brushStyle_ = style;
  Record(CanvasOp::brushStyle, {style == BrushStyle::solid ? 1 : 0});
}
void RecordingCanvas::SetFontName(std::string_view name) {
  fontName_ = std::string(name);
  Record(CanvasOp::fontName, {}, fontName_);
}
void RecordingCanvas::SetFontSize(int points) {
  fontSize_ = points;
  Record(CanvasOp::fontSize, {points});
}
void RecordingCanvas::MoveTo(int x, int y) {
  // LineTo takes its start from here. Apart from these two methods nothing moves the pen, so a
  // Rectangle or TextOut between them leaves it in place.
  penX_ = x;
  penY_ = y;
  Record(CanvasOp::moveTo, {x, y});
}
void RecordingCanvas::LineTo(int x, int y) {
  // The start of the line is kept with the call, so a line can be read back alone.
  Record(CanvasOp::lineTo, {x, y, penX_, penY_});
  // Moved after recording, so lines chain: MoveTo(0, 0), LineTo(10, 0), LineTo(10, 5) record {10,
  // 0, 0, 0} and {10, 5, 10, 0}.
  penX_ = x;
  penY_ = y;
}
void RecordingCanvas::Rectangle(int x1, int y1, int x2, int y2) {
  Record(CanvasOp::rectangle, {x1, y1, x2, y2});
}
void RecordingCanvas::Ellipse(int x1, int y1, int x2, int y2) {
  Record(CanvasOp::ellipse, {x1, y1, x2, y2});
}
void RecordingCanvas::Polygon(std::span<const PixelPoint> points) {
  std::vector<int> args;
  args.reserve(points.size() * 2);
  for (const PixelPoint& p : points) {
    args.push_back(p.x);
    args.push_back(p.y);
  }
  Record(CanvasOp::polygon, std::move(args));
}
void RecordingCanvas::Image(int x1, int y1, int x2, int y2, int width, int height, std::span<const int> colours) {
  // Six numbers come before the pixels, so colour k is at args[6 + k].
  std::vector<int> args = {x1, y1, x2, y2, width, height};
  args.insert(args.end(), colours.begin(), colours.end());
  Record(CanvasOp::image, std::move(args));
}
void RecordingCanvas::TextOut(int x, int y, std::string_view text) {
  Record(CanvasOp::textOut, {x, y}, std::string(text));
}

void RecordingCanvas::SetLineWidthPoints(double points) {
  lineWidthPoints_ = points;
  // A width in points may be fractional, so it goes to values; args holds integers.
  Record(CanvasOp::lineWidthPoints, {}).values = {points};
}
void RecordingCanvas::SetLineDash(LineDash dash) {
  dash_ = dash;
  Record(CanvasOp::lineDash, {static_cast<int>(dash)});
}
namespace {
// Flattens the points to x, y pairs: point k is at 2k and 2k + 1.
std::vector<double> Coordinates(std::span<const CanvasPointF> points) {
  std::vector<double> v;
  v.reserve(points.size() * 2);
  for (const CanvasPointF& p : points) {
    v.push_back(p.x);
    v.push_back(p.y);
  }
  return v;
}
}  // namespace
void RecordingCanvas::Polyline(std::span<const CanvasPointF> points, bool closed) {
  CanvasCall& c = Record(CanvasOp::polyline, {});
  c.values = Coordinates(points);
  c.closed = closed;
}
void RecordingCanvas::Shape(std::span<const CanvasPointF> points, bool filled, bool outlined) {
  CanvasCall& c = Record(CanvasOp::shape, {});
  c.values = Coordinates(points);
  c.filled = filled;
  c.outlined = outlined;
}
void RecordingCanvas::Circle(CanvasPointF centre, double radius, bool filled, bool outlined) {
  CanvasCall& c = Record(CanvasOp::circle, {});
  c.values = {centre.x, centre.y, radius};
  c.filled = filled;
  c.outlined = outlined;
}
void RecordingCanvas::Marker(const MarkerShape& shape, CanvasPointF at) {
  CanvasCall& c = Record(CanvasOp::marker, {});
  c.values = {at.x, at.y};
  c.marker = shape;
}
void RecordingCanvas::TextRuns(CanvasPointF baseline, std::span<const TextRun> runs, double degrees) {
  // Joined as well as kept apart, so the text can be compared without going through the runs.
  std::string joined;
  for (const TextRun& r : runs) joined += r.text;
  CanvasCall& c = Record(CanvasOp::textRuns, {}, std::move(joined));
  c.values = {baseline.x, baseline.y, degrees};
  // Copies the runs, since a span does not own them and the log outlives the call.
  c.runs.assign(runs.begin(), runs.end());
}
// Widths add up, while ascent and descent keep the furthest reach of any run. "Si" at 12 points is
// 16 pixels: width 16, ascent 12, descent 4. A "2" at 8.4 points with rise -2.4 adds 5.6 to the
// width and reaches 6 below the baseline, so the result is 21.6, 12 and 6. Length counts bytes, so
// a character of several bytes is wider.
TextMetrics RecordingCanvas::MeasureRuns(std::span<const TextRun> runs) const {
  constexpr double kPixelsPerPoint = 96.0 / 72.0;
  TextMetrics m;
  for (const TextRun& r : runs) {
    const double size = r.sizePoints * kPixelsPerPoint;
    const double rise = r.risePoints * kPixelsPerPoint;
    m.width += static_cast<double>(r.text.size()) * size / 2;
    m.ascent = std::max(m.ascent, 0.75 * size + rise);
    m.descent = std::max(m.descent, 0.25 * size - rise);
  }
  return m;
}

int RecordingCanvas::TextWidth(std::string_view text) const {
  // The halving comes first and drops the remainder: three characters at size 11 give 15, not 16.
  return static_cast<int>(text.size()) * (fontSize_ / 2);
}
int RecordingCanvas::TextHeight(std::string_view) const { return fontSize_ + 4; }

std::vector<CanvasCall> RecordingCanvas::Drawn() const {
  std::vector<CanvasCall> out;
  for (const CanvasCall& c : calls_) {
    // The list names the calls to keep. What it does not name, image included, is left out, so a
    // new drawing operation has to be added here; Of finds any kind.
    switch (c.op) {
      case CanvasOp::lineTo: case CanvasOp::rectangle: case CanvasOp::ellipse:
      case CanvasOp::polygon: case CanvasOp::textOut: case CanvasOp::polyline:
      case CanvasOp::shape: case CanvasOp::circle: case CanvasOp::marker: case CanvasOp::textRuns:
        out.push_back(c);
        break;
      default:
        break;
    }
  }
  return out;
}

std::vector<CanvasCall> RecordingCanvas::Of(CanvasOp op) const {
  std::vector<CanvasCall> out;
  for (const CanvasCall& c : calls_)
    if (c.op == op) out.push_back(c);
  return out;
}

std::vector<RecordedLine> RecordingCanvas::Lines() const {
  std::vector<RecordedLine> out;
  for (const CanvasCall& c : calls_) {
    if (c.op != CanvasOp::lineTo) continue;
    // LineTo stores the end first and the start second, so the pairs are swapped here: args {10,
    // 5, 10, 0} become the line from 10, 0 to 10, 5. Polylines are not included.
    out.push_back({c.args[2], c.args[3], c.args[0], c.args[1], c.penColour, c.penWidth});
  }
  return out;
}

std::vector<RecordedText> RecordingCanvas::Texts() const {
  std::vector<RecordedText> out;
  for (const CanvasCall& c : calls_) {
    // Texts drawn by TextRuns have another op and do not appear here; Of(CanvasOp::textRuns) gives
    // them.
    if (c.op != CanvasOp::textOut) continue;
    out.push_back({c.args[0], c.args[1], c.text, c.fontName, c.fontSize, c.brushStyle});
  }
  return out;
}

}  // namespace geo
