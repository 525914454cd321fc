/*
 * Draws a diagram's background lines and field names in grey behind the data, and writes the key
 * that explains the field codes. FramePixels turns the underlay's shares of the frame into pixels
 * for either kind of diagram, and DrawUnderlay draws the lines first and the names over them.
 * DrawUnderlayKey works downwards from a given row and returns the row it reached. Text is
 * measured in the canvas's current font, so font and size must be set before any wrapping or
 * centring.
 */
#include "render/draw_underlay.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "plot/plot_state.h"
#include "plot/underlay.h"
#include "plot/word_wrap.h"
#include "render/canvas.h"
#include "render/draw_frame.h"

namespace geo {

namespace {

constexpr std::string_view kFontName = "Times New Roman";
constexpr int kNameFontSize = 7;   // field names on the diagram
constexpr int kTitleFontSize = 8;  // the diagram's name in the legend
constexpr int kKeyFontSize = 7;
constexpr int kDash = 6;  // pixels drawn, then left out, along an open line
constexpr int kGap = 4;

int RoundPixel(double v) { return static_cast<int>(std::nearbyint(v)); }

// Pixels of the shares of the frame: the X-Y frame, or the triangle's side.
struct FramePixels {
  double left = 0, bottom = 0, width = 0, height = 0;

  FramePixels(const PlotState& plot, bool triangle) {
    if (triangle) {
      left = plot.triLeft;
      // Subtracted from the screen height to give a row counted from the top, like frameBottom in
      // the other branch.
      bottom = static_cast<double>(plot.screenHeight) - plot.triBottom;
      // Vertical shares are also measured in side lengths, not in heights of the triangle.
      width = height = plot.triSide;
    } else {
      left = plot.frameLeft;
      bottom = plot.frameBottom;
      width = static_cast<double>(plot.frameRight) - plot.frameLeft;
      height = static_cast<double>(plot.frameBottom) - plot.frameTop;
    }
  }
  // As ProjectXY and ProjectTriangle round the points.
  int X(double share) const { return static_cast<int>(left) + RoundPixel(width * share); }
  // Shares count upwards but rows count downwards: with bottom 400 and height 300, a share of 0.5
  // gives row 250.
  int Y(double share) const { return static_cast<int>(bottom) - RoundPixel(height * share); }
};

void DashedLine(Canvas& canvas, int x1, int y1, int x2, int y2) {
  const double length = std::hypot(x2 - x1, y2 - y1);
  if (!(length > 0)) return;
  // Each dash is worked out from the start of the line, so rounding errors do not add up. A line
  // of length 25 gets dashes at 0 to 6, 10 to 16 and 20 to 25, the last cut at the end.
  for (double d = 0; d < length; d += kDash + kGap) {
    const double e = std::min(length, d + kDash);
    DrawLine(canvas, x1 + RoundPixel((x2 - x1) * d / length), y1 + RoundPixel((y2 - y1) * d / length),
             x1 + RoundPixel((x2 - x1) * e / length), y1 + RoundPixel((y2 - y1) * e / length));
  }
}

// Words joined into lines no wider than width; a word wider than that stands alone.
std::vector<std::string> Wrap(const Canvas& canvas, const std::string& text, int width) {
  return WrapWords(text, [&](const std::string& line, std::string_view) { return canvas.TextWidth(line) <= width; });
}

}  // namespace

void DrawUnderlay(const PlotState& plot, Canvas& canvas, const DiagramUnderlay& underlay, bool triangle) {
  const FramePixels frame(plot, triangle);
  canvas.SetPenColour(kUnderlayGrey);
  canvas.SetPenWidth(1);
  for (const UnderlayLine& l : underlay.lines) {
    const int x1 = frame.X(l.x1), y1 = frame.Y(l.y1), x2 = frame.X(l.x2), y2 = frame.Y(l.y2);
    if (l.dashed)
      DashedLine(canvas, x1, y1, x2, y2);
    else
      DrawLine(canvas, x1, y1, x2, y2);
  }

  canvas.SetFontName(kFontName);
  canvas.SetFontSize(kNameFontSize);
  canvas.SetBrushStyle(BrushStyle::clear);
  const int h = canvas.TextHeight("A");
  for (const UnderlayLabel& label : underlay.labels) {
    std::vector<std::string> lines = NameLines(label.name);
    int widest = 0;
    for (const std::string& line : lines) widest = std::max(widest, canvas.TextWidth(line));
    // The name is used only if its widest line and all its lines together fit the room given for
    // the label; otherwise the short code stands in its place.
    const bool fits = !lines.empty() && widest <= label.roomWidth * frame.width &&
                      h * static_cast<double>(lines.size()) <= label.roomHeight * frame.height;
    if (!fits) lines = {label.code};
    const int x = frame.X(label.x);
    // Centres the block on the label's point: three lines of height 11 start 33 / 2 = 16 pixels
    // above it.
    int y = frame.Y(label.y) - h * static_cast<int>(lines.size()) / 2;
    for (const std::string& line : lines) {
      canvas.TextOut(x - canvas.TextWidth(line) / 2, y, line);
      y += h;
    }
  }
  canvas.SetPenColour(kColourBlack);
}

int DrawUnderlayKey(Canvas& canvas, const DiagramUnderlay& underlay, int top, int width, int bottom) {
  constexpr int kLeft = 4;
  canvas.SetFontName(kFontName);
  canvas.SetBrushStyle(BrushStyle::clear);
  int y = top;
  // Writes one line and moves y below it, or returns false and leaves y alone when the line would
  // pass bottom.
  auto write = [&](int x, const std::string& text) {
    const int h = canvas.TextHeight("A");
    if (y + h > bottom) return false;
    canvas.TextOut(x, y, text);
    y += h;
    return true;
  };
  canvas.SetFontSize(kTitleFontSize);
  for (const std::string& line : Wrap(canvas, underlay.title, width - 2 * kLeft))
    if (!write(kLeft, line)) return y;
  y += 2;
  canvas.SetFontSize(kKeyFontSize);
  int codeWidth = 0;
  for (const UnderlayKeyEntry& e : underlay.key) codeWidth = std::max(codeWidth, canvas.TextWidth(e.code));
  // Names start in one column right of the widest code: a widest code of 20 pixels puts them at 4
  // + 20 + 4 = 28.
  const int nameX = kLeft + codeWidth + 4;
  for (const UnderlayKeyEntry& e : underlay.key) {
    const std::vector<std::string> lines = Wrap(canvas, e.name, width - nameX - 2);
    const int h = canvas.TextHeight("A");
    // The whole entry is checked before its code is drawn, so no entry is split at the bottom; an
    // entry without name lines still needs one row for its code.
    if (y + h * static_cast<int>(std::max<std::size_t>(1, lines.size())) > bottom) break;
    canvas.TextOut(kLeft, y, e.code);
    for (const std::string& line : lines) write(nameX, line);
    if (lines.empty()) y += h;
  }
  return y;
}

}  // namespace geo
