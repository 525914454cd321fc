// The fields of a classification diagram on the page: their outlines, open lines and
// names behind the symbols of a plot block, and their key on the legend page.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <vector>

#include "plot/word_wrap.h"
#include "ps/lib_ps.h"

namespace geo {

namespace {

// Font sizes in points, before the plot's scale.
constexpr int kNameSize = 5;
constexpr int kTitleSize = 8;
constexpr int kKeySize = 7;
// Hundredths of a millimetre in a point (1/72 inch).
constexpr double kMlPerPoint = 2540.0 / 72.0;

std::string Int(long long v) {
  char buf[24];
  const auto res = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, res.ptr);
}

std::int32_t Round(double v) {
  if (!std::isfinite(v)) return 0;
  return static_cast<std::int32_t>(std::nearbyint(std::clamp(v, -1.0e9, 1.0e9)));
}

void Line(PsWriter& w, std::string_view text) {
  if (!w.pageOpen) throw IoError("No PostScript page is open");
  w.page.append(text);
  w.page.append("\r\n");
  w.pageOnDisk = false;
}

std::string Quoted(std::string_view text) { return "(" + PsEscape(text) + ")"; }

// Advance widths of Times-Roman in thousandths of an em for the characters 32 to 126, from
// Adobe's font metrics (Times-Roman AFM, one of the 35 standard PostScript fonts); other
// characters count as 500. The page decides with them whether a name fits its field,
// since the writer cannot ask the printer.
constexpr short kTimesWidths[95] = {
    250, 333, 408, 500, 500, 833, 778, 180, 333, 333, 500, 564, 250, 333, 250, 278,  // space to /
    500, 500, 500, 500, 500, 500, 500, 500, 500, 500,                                // 0 to 9
    278, 278, 564, 564, 564, 444, 921,                                               // : to @
    722, 667, 667, 722, 611, 556, 722, 722, 333, 389, 722, 611, 889,                 // A to M
    722, 722, 556, 722, 667, 556, 611, 722, 722, 944, 722, 722, 611,                 // N to Z
    333, 278, 333, 469, 500, 333,                                                    // [ to `
    444, 500, 444, 500, 444, 333, 500, 500, 278, 278, 500, 278, 778,                 // a to m
    500, 500, 500, 500, 333, 389, 278, 500, 500, 722, 500, 500, 444,                 // n to z
    480, 200, 480, 541};                                                             // { to ~

// The width of text set in Times-Roman of size points, in hundredths of a millimetre.
double TextWidth(std::string_view text, int size) {
  double em = 0;
  for (char c : text) {
    const auto u = static_cast<unsigned char>(c);
    em += u >= 32 && u <= 126 ? kTimesWidths[u - 32] : 500;
  }
  return em / 1000 * size * kMlPerPoint;
}

// Words joined into lines no wider than width (hundredths of a millimetre).
std::vector<std::string> Wrap(std::string_view text, int size, double width) {
  return WrapWords(text, [&](const std::string& line, std::string_view) { return TextWidth(line, size) <= width; });
}

std::string Font(int size) { return "/Times-Roman findfont " + Int(size) + " scalefont setfont"; }

}  // namespace

void WriteUnderlay(PsWriter& w, const DiagramUnderlay& underlay, std::int32_t m, std::int32_t n,
                   const UnderlayPlace& place) {
  const double spanX = w.psSpanX, spanY = w.psSpanY;
  auto at = [&](double x, double y) { return Int(Round(x * spanX)) + " ml " + Int(Round(y * spanY)) + " ml "; };
  Line(w, "%%%%FIELDS " + w.plotName);
  Line(w, "gsave");
  Line(w, Int(m) + " mm " + Int(n) + " mm translate");
  WriteScale(w);
  Line(w, "0.3 sl 0.45 sg");
  for (const bool dashed : {false, true}) {
    if (dashed) Line(w, "[1.5 mm 1 mm] 0 setdash");
    for (const UnderlayLine& l : underlay.lines)
      if (l.dashed == dashed) Line(w, "newpath " + at(l.x1, l.y1) + "moveto " + at(l.x2, l.y2) + "lineto stroke");
  }
  Line(w, "[] 0 setdash 0 sg");
  Line(w, Font(kNameSize));
  const double lineHeight = 1.15 * kNameSize * kMlPerPoint;
  for (const UnderlayLabel& label : underlay.labels) {
    std::vector<std::string> lines = NameLines(label.name);
    double widest = 0;
    for (const std::string& line : lines) widest = std::max(widest, TextWidth(line, kNameSize));
    const bool fits = !lines.empty() && widest <= label.roomWidth * spanX &&
                      lineHeight * static_cast<double>(lines.size()) <= label.roomHeight * spanY;
    if (!fits) lines = {label.code};
    // The first baseline: the block of lines centred on the label point, its letters
    // standing about three quarters of the size above their baseline.
    double y = label.y * spanY + lineHeight * static_cast<double>(lines.size()) / 2 - 0.75 * kNameSize * kMlPerPoint;
    for (const std::string& line : lines) {
      Line(w, Int(Round(label.x * spanX)) + " ml " + Int(Round(y)) + " ml moveto " + Quoted(line) +
                  " dup stringwidth pop -2 div 0 rmoveto show");
      y -= lineHeight;
    }
  }
  if (!underlay.title.empty()) {
    // The diagram's name where the frame leaves room: over the right end of an X-Y
    // frame (the Y title stands at the left), over the left corner of a triangle (its
    // apex name stands in the middle), under the right corner of a triangle upside down.
    Line(w, Font(kTitleSize));
    if (place.triangle && place.down)
      Line(w, Int(Round(spanX)) + " ml 0 ml moveto " + Quoted(underlay.title) +
                  " dup stringwidth pop neg 0 rmoveto show");
    else if (place.triangle)
      Line(w, "0 " + Int(Round(kTriangleHeight * spanY + 300)) + " ml moveto " + Quoted(underlay.title) + " show");
    else
      Line(w, Int(Round(spanX)) + " ml " + Int(Round(spanY + 300)) + " ml moveto " + Quoted(underlay.title) +
                  " dup stringwidth pop neg 0 rmoveto show");
  }
  Line(w, "grestore");
  Line(w, "%%%%END FIELDS " + w.plotName);
}

void WriteUnderlayKey(PsWriter& w, std::int32_t x, std::int32_t y, std::int32_t width, const DiagramUnderlay& underlay) {
  const double room = 100.0 * width;
  Line(w, "%%%%FIELD NAMES " + w.plotName);
  Line(w, "gsave");
  Line(w, Int(x) + " mm " + Int(y) + " mm translate _colB");
  Line(w, Font(kTitleSize));
  long long row = 0;  // hundredths of a millimetre below the top
  for (const std::string& line : Wrap(underlay.title, kTitleSize, room)) {
    Line(w, "0 " + Int(-row) + " ml moveto " + Quoted(line) + " show");
    row += 400;
  }
  row += 150;
  Line(w, Font(kKeySize));
  double codeWidth = 0;
  for (const UnderlayKeyEntry& e : underlay.key) codeWidth = std::max(codeWidth, TextWidth(e.code, kKeySize));
  const long long nameX = Round(codeWidth) + 200;
  for (const UnderlayKeyEntry& e : underlay.key) {
    Line(w, "0 " + Int(-row) + " ml moveto " + Quoted(e.code) + " show");
    const std::vector<std::string> lines = Wrap(e.name, kKeySize, room - static_cast<double>(nameX));
    for (const std::string& line : lines) {
      Line(w, Int(nameX) + " ml " + Int(-row) + " ml moveto " + Quoted(line) + " show");
      row += 320;
    }
    if (lines.empty()) row += 320;
  }
  Line(w, "grestore");
  Line(w, "%%%%END FIELD NAMES " + w.plotName);
}

}  // namespace geo
